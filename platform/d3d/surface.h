#pragma once
// A surface: one picture in device memory, guarded by its own lock so that any thread may draw
// into it while another thread draws with it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "platform/d3d/pixel_bytes.h"
#include "platform/d3d/types.h"

namespace kav::d3d {

class Surface;

// A locked rectangle of a surface: the surface's lock is held while this object lives.
class LockedRect {
  public:
    LockedRect() = default;
    LockedRect(std::unique_lock<std::mutex> lock, uint8_t* bits, int pitch)
        : lock_(std::move(lock)), bits_(bits), pitch_(pitch) {}

    // Null when the lock failed.
    uint8_t* bits() const { return bits_; }
    int pitch() const { return pitch_; }
    explicit operator bool() const { return bits_ != nullptr; }
    uint32_t* Row(int y) const {
        return reinterpret_cast<uint32_t*>(bits_ + static_cast<ptrdiff_t>(y) * pitch_);
    }
    void Unlock() {
        bits_ = nullptr;
        if (lock_.owns_lock()) lock_.unlock();
    }

  private:
    std::unique_lock<std::mutex> lock_;
    uint8_t* bits_ = nullptr;
    int pitch_ = 0;
};

// A surface's whole picture kept to be written when it is first needed, instead of at once: a video's
// newest picture, which a draw that lays the surface one to one onto another may write straight there.
class DeferredPicture {
  public:
    virtual ~DeferredPicture() = default;
    // Writes the picture into `rows`: the surface's width x height pixels in its format, `pitch` bytes
    // a row. Called under the lock of the surface that keeps the picture.
    virtual void Write(uint8_t* rows, int pitch) = 0;

    // Written straight into a draw's target once already, under the keeping surface's lock: a picture
    // drawn again is written into its surface instead, whose copy then costs less than converting it
    // once more.
    bool drawnStraight = false;
};

// Draws a device has taken and not drawn yet (draw_batch.h), which read or write surfaces.
class PendingDraws {
  public:
    virtual ~PendingDraws() = default;
    // Draws them now, on the calling thread.
    virtual void DrawPending() = 0;
};

class Surface {
  public:
    Surface(int width, int height, Format format, Pool pool, uint32_t usage, uint64_t generation);
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    Pool pool() const { return pool_; }
    uint32_t usage() const { return usage_; }
    // Bytes per row: 4 x width for ARGB formats, width for the luma plane of YV12.
    int pitch() const { return pitch_; }
    uint64_t generation() const { return generation_; }
    // A swap chain's back buffer, which the frame outputs read as it stands: a fill deferred in it is
    // written when the scene ends. Any other surface keeps its deferred fill until its pixels are next
    // read or written through the device, a lock or WriteDeferredFill, so that a clear nothing reads
    // (an area's surface that a whole picture replaces on the screen) is never written. Marked by the
    // swap chain before the surface is shared.
    void MarkBackBuffer() { backBuffer_ = true; }
    bool backBuffer() const { return backBuffer_; }

    // Locks the whole surface (rect null) or one rectangle of an ARGB surface. An empty LockedRect when
    // the rectangle is outside the surface.
    LockedRect Lock(const Rect* rect = nullptr);

    // The lock and the raw bytes, for the device's own drawing. Whoever reads or writes pixels under
    // the lock without Lock() writes a deferred fill first (WriteDeferredFill). On the thread that
    // recorded draws with this surface (MarkPending), those draws are drawn first, as by Lock().
    std::mutex& mutex() {
        DrawPendingFirst();
        return mutex_;
    }

    // Draws that `recorder` recorded with this surface and that `draws` still holds: until ClearPending,
    // a lock of the surface on that thread draws them first, so that the thread sees its own draws and
    // no draw of it reads pixels written after it. Another thread's lock draws nothing: its pixels meet
    // the draws' under the surface's lock, in either order, as those of draws made by another thread.
    void MarkPending(std::weak_ptr<PendingDraws> draws, std::thread::id recorder);
    void ClearPending();
    std::span<uint8_t> bytes() { return data_; }
    std::span<const uint8_t> bytes() const { return data_; }
    uint32_t* Row(int y) {
        return reinterpret_cast<uint32_t*>(data_.data() + static_cast<size_t>(y) * pitch_);
    }
    const uint32_t* Row(int y) const {
        return reinterpret_cast<const uint32_t*>(data_.data() + static_cast<size_t>(y) * pitch_);
    }

    // Trades the pixels for `bytes`, which must be as many (else nothing changes and the answer is
    // false); the caller holds the lock and has written any kept fill. For a presenter that hands the
    // finished frame on without copying it and leaves a picture of no meaning in its place.
    bool ExchangeBytes(PixelBytes& bytes);
    // Trades the pixels with `other`, a surface of the same size and format (else nothing changes and
    // the answer is false); the caller holds both locks. A fill kept in `other` is written first; the
    // fill kept here is dropped, every pixel being replaced.
    bool ExchangeBytesWith(Surface& other);

    // A fill of one rectangle with one stored pixel that the device has not written yet: it is written
    // by the next draw into the surface together with that draw's rows, or else when the pixels are
    // next read or written. A draw that writes every pixel of a rectangle inside it takes that
    // rectangle out instead (TakeFilledRect), so that the kept fill may come to lie in several
    // rectangles of the one pixel. All four with the surface's lock held.
    struct DeferredFill {
        Rect rect;
        uint32_t pixel = 0;
    };
    // Keeps `fill` (a rectangle inside the surface) to be written later; a fill kept before is written
    // first unless the new one covers it.
    void DeferFill(const DeferredFill& fill);
    // Hands the kept fill, as rectangles that do not overlap, to a caller that writes it; none is kept
    // afterwards.
    std::vector<DeferredFill> TakeDeferredFill();
    // Writes the kept picture and fill, if any, now.
    void WriteDeferredFill();
    // When every pixel of `rect` still holds the kept fill's pixel, unwritten: takes `rect` out of the
    // fill and answers the pixel, for a caller that then writes every pixel of `rect` itself. Else
    // nothing changes.
    std::optional<uint32_t> TakeFilledRect(const Rect& rect);

    // Keeps `picture` (of an ARGB surface) to be written in place of every pixel when the pixels are
    // next read or written, as a kept fill is (WriteDeferredFill); a kept fill or picture is dropped.
    // The lock held. A draw that copies the whole surface one to one writes the picture where it draws
    // (deferredPicture), the surface keeping it.
    void DeferPicture(std::shared_ptr<DeferredPicture> picture);
    DeferredPicture* deferredPicture() const { return picture_.get(); }
    // Whether a kept picture was never drawn straight yet; takes the lock itself, without drawing
    // pending draws first.
    bool KeepsPictureUndrawn();

  private:
    void DrawPendingFirst() {
        if (hasPending_.load(std::memory_order_acquire)) DrawPendingHere();
    }
    void DrawPendingHere();

    int width_;
    int height_;
    Format format_;
    Pool pool_;
    uint32_t usage_;
    uint64_t generation_;
    bool backBuffer_ = false;
    int pitch_;
    std::mutex mutex_;
    // Guarded by mutex_.
    PixelBytes data_;
    // The kept fill: rectangles that do not overlap, all of fillPixel_; written after the kept picture.
    std::vector<Rect> fillRects_;
    uint32_t fillPixel_ = 0;
    std::shared_ptr<DeferredPicture> picture_;
    // Guarded by pendingMutex_ (hasPending_ raised and lowered with it, read without it): the pending
    // draws with this surface and the thread that recorded them.
    std::mutex pendingMutex_;
    std::weak_ptr<PendingDraws> pending_;
    std::thread::id pendingThread_;
    std::atomic<bool> hasPending_{false};
};

}  // namespace kav::d3d
