#include "platform/d3d/presenter.h"

#include <cstring>

#include "platform/d3d/surface.h"

namespace kav::d3d {

void ImagePresenter::Present(const Surface& backBuffer) {
    QImage image(backBuffer.width(), backBuffer.height(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < backBuffer.height(); ++y) {
        std::memcpy(image.scanLine(y), backBuffer.Row(y), static_cast<size_t>(backBuffer.width()) * 4);
    }
    if (backBuffer.format() == Format::X8R8G8B8) image = image.convertToFormat(QImage::Format_RGB32);
    std::lock_guard lock(mutex_);
    frame_ = std::move(image);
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
