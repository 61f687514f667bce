#include "platform/d3d/surface.h"

#include <algorithm>

namespace kav::d3d {

Surface::Surface(int width, int height, Format format, Pool pool, uint32_t usage, uint64_t generation)
    : width_(width), height_(height), format_(format), pool_(pool), usage_(usage), generation_(generation) {
    if (format_ == Format::YV12) {
        pitch_ = width_;
        data_.assign(
            static_cast<size_t>(pitch_) * height_ + 2 * (static_cast<size_t>(pitch_ / 2) * (height_ / 2)), 0);
    } else {
        pitch_ = width_ * 4;
        data_.assign(static_cast<size_t>(pitch_) * height_, 0);
        // Rows lie back to back: opaque black in one fill.
        if (format_ == Format::X8R8G8B8)
            std::fill_n(Row(0), static_cast<size_t>(width_) * height_, 0xFF000000u);
    }
}

LockedRect Surface::Lock(const Rect* rect) {
    std::unique_lock lock(mutex_);
    if (rect == nullptr) return LockedRect(std::move(lock), data_.data(), pitch_);
    if (format_ == Format::YV12 || rect->left < 0 || rect->top < 0 || rect->right > width_ ||
        rect->bottom > height_ || rect->Empty()) {
        return {};
    }
    return LockedRect(std::move(lock),
                      data_.data() + static_cast<size_t>(rect->top) * pitch_ + rect->left * 4, pitch_);
}

}  // namespace kav::d3d
