#pragma once
// Where a swap chain puts its finished frames: a window, or an image for tests and network output.
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>

#include <QImage>

#include "platform/d3d/taken_frames.h"

namespace kav::d3d {

class Surface;

// Calls work(band) for every band 0 .. count - 1, maybe on several threads at once, and returns when
// every call has returned.
using BandRunner = std::function<void(int count, const std::function<void(int band)>& work)>;

// The image format of a back buffer's frame: RGB32 for an opaque (X8R8G8B8) buffer, which a window
// lays down without blending, else premultiplied ARGB32.
QImage::Format FrameFormatOf(const Surface& backBuffer);

class Presenter {
  public:
    virtual ~Presenter() = default;
    // Shows the back buffer; called under the back buffer's lock.
    virtual void Present(const Surface& backBuffer) = 0;
    // The same, with the device's band threads at hand for copying the rows.
    virtual void Present(const Surface& backBuffer, const BandRunner& bands) {
        (void)bands;
        Present(backBuffer);
    }
    // The same for a back buffer that need not keep its picture: the presenter may take its pixels
    // instead of copying them (Surface::ExchangeBytes), as a swap chain that discards its back buffer
    // at every present. Copies unless a presenter takes.
    virtual void PresentDiscarding(Surface& backBuffer, const BandRunner& bands) {
        Present(backBuffer, bands);
    }
};

// Keeps the last presented frame. The copy is written into the image of the frame before when no
// reader holds that one any more, so that presenting allocates nothing frame after frame; a back buffer
// that need not keep its picture gives its pixels instead, as to the play window.
class ImagePresenter final : public Presenter {
  public:
    void Present(const Surface& backBuffer) override;
    void Present(const Surface& backBuffer, const BandRunner& bands) override;
    void PresentDiscarding(Surface& backBuffer, const BandRunner& bands) override;
    // The last frame (in FrameFormatOf the back buffer), null before the first present.
    QImage LastFrame() const;
    int PresentCount() const;

  private:
    mutable std::mutex mutex_;
    QImage frame_;   // guarded by mutex_
    int count_ = 0;  // guarded by mutex_
    TakenFrames taken_;
};

}  // namespace kav::d3d
