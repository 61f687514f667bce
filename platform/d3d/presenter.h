#pragma once
// Where a swap chain puts its finished frames: a window, or an image for tests and network output.
#include <cstdint>
#include <mutex>
#include <span>

#include <QImage>

namespace kav::d3d {

class Surface;

class Presenter {
  public:
    virtual ~Presenter() = default;
    // Shows the back buffer; called under the back buffer's lock.
    virtual void Present(const Surface& backBuffer) = 0;
};

// Keeps a copy of the last presented frame. The copy is written into the image of the frame before
// when no reader holds that one any more, so that presenting allocates nothing frame after frame.
class ImagePresenter final : public Presenter {
  public:
    void Present(const Surface& backBuffer) override;
    // The last frame (premultiplied ARGB32), null before the first present.
    QImage LastFrame() const;
    int PresentCount() const;

  private:
    mutable std::mutex mutex_;
    QImage frame_;
    int count_ = 0;
};

}  // namespace kav::d3d
