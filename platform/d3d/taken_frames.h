#pragma once
// Finished frames handed on without a copy: a back buffer that need not keep its picture gives its
// pixels to an image, and takes in their place the pixels of an image handed on before that nobody
// holds any more (or new ones), so that presenting neither copies nor allocates frame after frame.
#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/d3d/pixel_bytes.h"

namespace kav::d3d {

class Surface;

class TakenFrames {
  public:
    // Makes the new pixels of `size` bytes that go round; an empty block when it cannot, after which
    // the process's own memory is used.
    using Allocate = std::function<PixelBytes(size_t size)>;

    TakenFrames();
    // Frames in memory from `allocate` (memory a display server reads as it is): once the back buffer's
    // own pixels have gone out, every frame handed on lies in such memory.
    explicit TakenFrames(Allocate allocate);

    // The pixels of `backBuffer` (X8R8G8B8 as RGB32, whose unused bytes stay as drawn; A8R8G8B8 as
    // premultiplied ARGB32) as an image, the back buffer left with pixels of no meaning; the caller holds
    // its lock. A null image, with the back buffer unchanged, for another format or a back buffer that
    // keeps a fill to be written.
    QImage Take(Surface& backBuffer);

  private:
    // Any thread: the presenter takes a buffer, the thread that drops the last copy of an image gives it
    // back.
    class Spares {
      public:
        explicit Spares(Allocate allocate) : allocate_(std::move(allocate)) {}
        // A buffer of `size` bytes: a spare, or a new one. Spares of another size (frames of a back
        // buffer made anew at another size) are let go.
        PixelBytes Take(size_t size);
        // Keeps `bytes` to be taken again; while an allocator makes the buffers, only its own.
        void Give(PixelBytes bytes);

      private:
        std::mutex mutex_;
        // Guarded by mutex_; the allocator is dropped once it fails.
        Allocate allocate_;
        std::vector<PixelBytes> spares_;
    };
    // The pixels under an image and where they go back to; the image's clean-up gets it as `info`.
    struct Held {
        PixelBytes bytes;
        std::shared_ptr<Spares> spares;
    };
    static void GiveBack(void* info);

    // Shared with the images over taken pixels, which may outlive this object.
    const std::shared_ptr<Spares> spares_;
};

}  // namespace kav::d3d
