/*
 * Holds one picture's bytes and puts off work on them until the pixels are needed. A clear or a
 * whole picture is only noted down, the fill rectangles lying on top of the picture, and
 * WriteDeferredFill settles both in that order. Lock has this thread's recorded draws drawn, then
 * takes the mutex, then settles what is kept. The methods that defer, take or exchange take no
 * lock themselves, so their caller must hold it.
 */
#include "platform/d3d/surface.h"

#include <algorithm>

namespace kav::d3d {

Surface::Surface(int width, int height, Format format, Pool pool, uint32_t usage, uint64_t generation)
    : width_(width), height_(height), format_(format), pool_(pool), usage_(usage), generation_(generation) {
    if (format_ == Format::YV12) {
        pitch_ = width_;
        // For 64 x 48 this is 3072 bytes of luma and two planes of 768 bytes, 4608 in all.
        data_ = PixelBytes(static_cast<size_t>(pitch_) * height_ +
                           2 * (static_cast<size_t>(pitch_ / 2) * (height_ / 2)));
    } else {
        pitch_ = width_ * 4;
        data_ = PixelBytes(static_cast<size_t>(pitch_) * height_);
        // Rows lie back to back: opaque black in one fill.
        if (format_ == Format::X8R8G8B8)
            std::fill_n(Row(0), static_cast<size_t>(width_) * height_, 0xFF000000u);
    }
}

namespace {

// Rectangles a kept fill may be cut into before a further cut writes it instead: a few areas laid
// side by side cut it into a few.
constexpr size_t kMostFillRects = 32;

bool Contains(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

void Surface::DeferFill(const DeferredFill& fill) {
    // The new fill hides a kept picture only if it spans the whole surface, and a kept rectangle
    // only if it contains it. A kept 100 x 100 fill is written now when a 50 x 50 one comes inside
    // it, or its outer part would be lost.
    bool covered = !picture_ || Contains(fill.rect, Rect{0, 0, width_, height_});
    for (const Rect& kept : fillRects_)
        covered = covered && Contains(fill.rect, kept);
    if (!covered) WriteDeferredFill();
    picture_.reset();
    fillRects_.assign(1, fill.rect);
    fillPixel_ = fill.pixel;
}

std::vector<Surface::DeferredFill> Surface::TakeDeferredFill() {
    // The caller writes the fill only: the picture beneath it is written here.
    if (const auto picture = std::move(picture_)) picture->Write(data_.data(), pitch_);
    std::vector<DeferredFill> fills;
    fills.reserve(fillRects_.size());
    for (const Rect& r : fillRects_)
        fills.push_back(DeferredFill{r, fillPixel_});
    fillRects_.clear();
    return fills;
}

void Surface::WriteDeferredFill() {
    for (const DeferredFill& fill : TakeDeferredFill()) {
        for (int y = fill.rect.top; y < fill.rect.bottom; ++y)
            std::fill(Row(y) + fill.rect.left, Row(y) + fill.rect.right, fill.pixel);
    }
}

std::optional<uint32_t> Surface::TakeFilledRect(const Rect& rect) {
    // A kept picture would later be written over the caller's pixels, so nothing is taken while
    // there is one.
    if (rect.Empty() || picture_) return std::nullopt;
    const auto kept =
        std::find_if(fillRects_.begin(), fillRects_.end(), [&](const Rect& r) { return Contains(r, rect); });
    if (kept == fillRects_.end()) return std::nullopt;
    // What is left of the kept rectangle: the rows above and below `rect` across its whole width, and
    // the columns beside `rect` on its rows.
    const Rect k = *kept;
    // Cutting 20,30 to 60,70 out of 0,0 to 100,100 leaves 3000 pixels above, 3000 below, 800 on
    // the left and 1600 on the right.
    const Rect parts[4] = {
        Rect{k.left, k.top, k.right, rect.top}, Rect{k.left, rect.bottom, k.right, k.bottom},
        Rect{k.left, rect.top, rect.left, rect.bottom}, Rect{rect.right, rect.top, k.right, rect.bottom}};
    size_t left = 0;
    for (const Rect& part : parts)
        left += part.Empty() ? 0 : 1;
    // Checked before anything changes, so that a refusal leaves the fill whole: with 30 rectangles
    // kept, a cut that leaves four parts would make 33.
    if (fillRects_.size() - 1 + left > kMostFillRects) return std::nullopt;
    fillRects_.erase(kept);
    for (const Rect& part : parts) {
        if (!part.Empty()) fillRects_.push_back(part);
    }
    return fillPixel_;
}

LockedRect Surface::Lock(const Rect* rect) {
    // Comes before the mutex is taken, as those draws may lock this surface themselves and one
    // thread cannot take the mutex twice.
    DrawPendingFirst();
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

bool Surface::KeepsPictureUndrawn() {
    std::lock_guard lock(mutex_);
    return picture_ && !picture_->drawnStraight;
}

void Surface::MarkPending(std::weak_ptr<PendingDraws> draws, std::thread::id recorder) {
    std::lock_guard lock(pendingMutex_);
    pending_ = std::move(draws);
    pendingThread_ = recorder;
    hasPending_.store(true, std::memory_order_release);
}

void Surface::ClearPending() {
    std::lock_guard lock(pendingMutex_);
    pending_.reset();
    pendingThread_ = {};
    hasPending_.store(false, std::memory_order_release);
}

void Surface::DrawPendingHere() {
    std::shared_ptr<PendingDraws> draws;
    {
        std::lock_guard lock(pendingMutex_);
        if (pendingThread_ != std::this_thread::get_id()) return;
        draws = pending_.lock();
    }
    // Called with pendingMutex_ free, since drawing may lock or clear this surface; the shared
    // pointer keeps the draws alive meanwhile.
    if (draws) draws->DrawPending();
}

void Surface::DeferPicture(std::shared_ptr<DeferredPicture> picture) {
    fillRects_.clear();
    picture_ = std::move(picture);
}

bool Surface::ExchangeBytes(PixelBytes& bytes) {
    // With a fill or picture still kept, the bytes handed out would lack it and those taken in
    // would later be overwritten by it.
    if (bytes.size() != data_.size() || !fillRects_.empty() || picture_) return false;
    data_.swap(bytes);
    return true;
}

bool Surface::ExchangeBytesWith(Surface& other) {
    if (&other == this || other.width_ != width_ || other.height_ != height_ || other.format_ != format_ ||
        other.pitch_ != pitch_ || other.data_.size() != data_.size()) {
        return false;
    }
    other.WriteDeferredFill();
    // Left in place, these would later be written over the pixels that come from the other
    // surface.
    fillRects_.clear();
    picture_.reset();
    data_.swap(other.data_);
    return true;
}

}  // namespace kav::d3d
