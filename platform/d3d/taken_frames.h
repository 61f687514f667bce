#pragma once
// Finished frames handed on without a copy: a back buffer that need not keep its picture gives its
// pixels to an image, and takes in their place the pixels of an image handed on before that nobody
// holds any more (or new ones), so that presenting neither copies nor allocates frame after frame.
#include <QImage>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace kav::d3d {

class Surface;

class TakenFrames {
  public:
    TakenFrames();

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
        // A buffer of `size` bytes: a spare, or a new one. Spares of another size (frames of a back
        // buffer made anew at another size) are let go.
        std::vector<uint8_t> Take(size_t size);
        void Give(std::vector<uint8_t> bytes);

      private:
        std::mutex mutex_;
        std::vector<std::vector<uint8_t>> spares_;  // guarded by mutex_
    };
    // The pixels under an image and where they go back to; the image's clean-up gets it as `info`.
    struct Held {
        std::vector<uint8_t> bytes;
        std::shared_ptr<Spares> spares;
    };
    static void GiveBack(void* info);

    // Shared with the images over taken pixels, which may outlive this object.
    const std::shared_ptr<Spares> spares_;
};

}  // namespace kav::d3d
