#include "platform/d3d/presenter.h"

#include "platform/d3d/frame_copy.h"
#include "platform/d3d/surface.h"

namespace kav::d3d {

QImage::Format FrameFormatOf(const Surface& backBuffer) {
    return backBuffer.format() == Format::X8R8G8B8 ? QImage::Format_RGB32
                                                   : QImage::Format_ARGB32_Premultiplied;
}

void ImagePresenter::Present(const Surface& backBuffer) {
    Present(backBuffer, [](int count, const std::function<void(int)>& work) {
        for (int band = 0; band < count; ++band)
            work(band);
    });
}

void ImagePresenter::Present(const Surface& backBuffer, const BandRunner& bands) {
    // An X8R8G8B8 back buffer becomes an RGB32 image with its alpha bytes set to full, as Qt wants.
    const QImage::Format format = FrameFormatOf(backBuffer);
    std::lock_guard lock(mutex_);
    // The frame before is written over only while no reader holds it.
    if (frame_.width() != backBuffer.width() || frame_.height() != backBuffer.height() ||
        frame_.format() != format || !frame_.isDetached()) {
        frame_ = QImage(backBuffer.width(), backBuffer.height(), format);
    }
    // Detached above: no copy.
    CopyFrameInBands(backBuffer, frame_.bits(), frame_.bytesPerLine(), bands);
    ++count_;
}

void ImagePresenter::PresentDiscarding(Surface& backBuffer, const BandRunner& bands) {
    QImage frame = taken_.Take(backBuffer);
    if (frame.isNull()) {
        Present(static_cast<const Surface&>(backBuffer), bands);
        return;
    }
    std::lock_guard lock(mutex_);
    frame_ = std::move(frame);
    ++count_;
}

QImage ImagePresenter::LastFrame() const {
    std::lock_guard lock(mutex_);
    return frame_;
}

int ImagePresenter::PresentCount() const {
    std::lock_guard lock(mutex_);
    return count_;
}

}  // namespace kav::d3d
