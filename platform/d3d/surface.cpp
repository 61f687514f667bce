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

void Surface::DeferFill(const DeferredFill& fill) {
    if (deferredFill_) {
        const Rect& kept = deferredFill_->rect;
        const Rect& now = fill.rect;
        const bool covered = now.left <= kept.left && now.top <= kept.top && now.right >= kept.right &&
                             now.bottom >= kept.bottom;
        if (!covered) WriteDeferredFill();
    }
    deferredFill_ = fill;
}

std::optional<Surface::DeferredFill> Surface::TakeDeferredFill() {
    std::optional<DeferredFill> fill;
    fill.swap(deferredFill_);
    return fill;
}

void Surface::WriteDeferredFill() {
    if (!deferredFill_) return;
    const DeferredFill fill = *deferredFill_;
    deferredFill_.reset();
    for (int y = fill.rect.top; y < fill.rect.bottom; ++y)
        std::fill(Row(y) + fill.rect.left, Row(y) + fill.rect.right, fill.pixel);
}

LockedRect Surface::Lock(const Rect* rect) {
    std::unique_lock lock(mutex_);
    WriteDeferredFill();
    if (rect == nullptr) return LockedRect(std::move(lock), data_.data(), pitch_);
    if (format_ == Format::YV12 || rect->left < 0 || rect->top < 0 || rect->right > width_ ||
        rect->bottom > height_ || rect->Empty()) {
        return {};
    }
    return LockedRect(std::move(lock),
                      data_.data() + static_cast<size_t>(rect->top) * pitch_ + rect->left * 4, pitch_);
}

}  // namespace kav::d3d
