/*
 * Serves GIF frames as textures from a window of at most four, decoding forward and starting the
 * animation over when an earlier frame is wanted. Reset fills the window in one pass, Frame
 * answers a draw, and PrepareAhead makes the next frames before they are asked for. decodeLock_
 * covers the reader and may be held for a whole decode; lock_ covers the kept textures and is held
 * briefly, so a kept frame is served while another is being decoded. Where both are held,
 * decodeLock_ is taken first; the reverse order could deadlock.
 */
#include "player/layers/gif/gif_frame_window.h"

#include <algorithm>

namespace kav::layers {

bool GifFrameWindow::Reset(std::unique_ptr<GifFrameReader> reader, Make make) {
    // Clear locks decodeLock_ itself and a std::mutex cannot be locked twice by one thread, so
    // this call must stay ahead of the guard below.
    Clear();
    if (!reader || reader->FrameCount() == 0) return false;
    std::lock_guard decoding(decodeLock_);
    reader_ = std::move(reader);
    make_ = std::move(make);
    const size_t count = reader_->FrameCount();
    {
        std::lock_guard guard(lock_);
        // Published before decoding starts: a Frame call in the meantime passes the range check
        // and then waits on decodeLock_ until the pass is over.
        count_ = count;
    }
    // One pass: the first frames to be shown, then the last one, whose picture the area keeps when
    // the animation has ended.
    std::vector<Kept> first;
    TexturePtr last;
    QImage frame;
    for (size_t i = 0; i < count; ++i) {
        // Of 10 frames, 0 to 3 and 9 become textures and 4 to 8 are only skipped over; of 4 or
        // fewer, each becomes one.
        const bool wanted = i < kKeptFrames || i + 1 == count;
        if (!(wanted ? reader_->NextDecoded(frame) : reader_->Skip())) break;
        if (!wanted) continue;
        lastGood_ = make_ ? make_(frame) : nullptr;
        if (i < kKeptFrames) first.push_back({i, lastGood_});
        if (i + 1 == count) last = lastGood_;
    }
    if (first.empty()) {
        reader_.reset();
        std::lock_guard guard(lock_);
        count_ = 0;
        return false;
    }
    std::lock_guard guard(lock_);
    kept_ = std::move(first);
    // A damaged animation ends on the last frame that could be read.
    last_ = last ? last : lastGood_;
    return true;
}

void GifFrameWindow::Clear() {
    std::lock_guard decoding(decodeLock_);
    reader_.reset();
    make_ = nullptr;
    lastGood_.reset();
    std::lock_guard guard(lock_);
    count_ = 0;
    lastAsked_ = 0;
    kept_.clear();
    last_.reset();
}

size_t GifFrameWindow::Count() const {
    std::lock_guard guard(lock_);
    return count_;
}

TexturePtr GifFrameWindow::Last() const {
    std::lock_guard guard(lock_);
    return last_;
}

bool GifFrameWindow::Find(size_t i, TexturePtr& texture) const {
    for (const Kept& k : kept_) {
        if (k.index == i) {
            texture = k.texture;
            return true;
        }
    }
    return false;
}

TexturePtr GifFrameWindow::Frame(size_t i) {
    {
        std::lock_guard guard(lock_);
        if (i >= count_) return nullptr;
        // Noted for kept frames too, because PrepareAhead and Keep both measure from it.
        lastAsked_ = i;
        TexturePtr texture;
        if (Find(i, texture)) return texture;
    }
    std::lock_guard decoding(decodeLock_);
    return Decode(i);
}

void GifFrameWindow::PrepareAhead() {
    // One kept place belongs to the frame being shown, which leaves three: with 10 frames and 8
    // last asked for, these are 9, 0 and 1. The locks are released between frames so that a draw
    // can get in, and lastAsked_ is read anew each time.
    for (size_t ahead = 1; ahead < kKeptFrames; ++ahead) {
        size_t next = 0;
        {
            std::lock_guard guard(lock_);
            if (count_ <= kKeptFrames) return;  // all kept since the reset
            next = (lastAsked_ + ahead) % count_;
            TexturePtr texture;
            if (Find(next, texture)) continue;
        }
        std::lock_guard decoding(decodeLock_);
        Decode(next);
    }
}

TexturePtr GifFrameWindow::Decode(size_t i) {
    {
        // Made meanwhile by another thread, or the window cleared.
        std::lock_guard guard(lock_);
        TexturePtr texture;
        if (Find(i, texture)) return texture;
        if (!reader_ || i >= count_) return nullptr;
    }
    // The reader only moves forward. After a full Reset pass it stands at the end, so the first
    // request for frame 4 of 10 starts over and skips 0 to 3.
    if (reader_->NextIndex() > i) reader_->Restart();
    QImage frame;
    TexturePtr texture = lastGood_;
    while (reader_->NextIndex() < i)
        if (!reader_->Skip()) break;
    if (reader_->NextIndex() == i && reader_->NextDecoded(frame)) {
        texture = make_ ? make_(frame) : nullptr;
        lastGood_ = texture;
    }
    // count_ is still above i, and so not zero when Keep divides by it: Clear needs decodeLock_,
    // which the caller holds.
    std::lock_guard guard(lock_);
    Keep(i, texture);
    return texture;
}

void GifFrameWindow::Keep(size_t i, TexturePtr texture) {
    kept_.push_back({i, std::move(texture)});
    // How far a frame lies ahead of the one last asked for, going round the animation.
    const auto ahead = [this](size_t index) { return (index + count_ - lastAsked_ % count_) % count_; };
    // With 10 frames and 4 last asked for, adding 7 to 3, 4, 5 and 6 gives the distances 3 for the
    // new one and 9, 0, 1, 2 for the others, so frame 3, already shown, is dropped.
    while (kept_.size() > kKeptFrames) {
        auto farthest = std::max_element(kept_.begin(), kept_.end(), [&](const Kept& a, const Kept& b) {
            return ahead(a.index) < ahead(b.index);
        });
        kept_.erase(farthest);
    }
}

size_t GifFrameWindow::KeptCount() const {
    std::lock_guard guard(lock_);
    return kept_.size();
}

size_t GifFrameWindow::DecodedFrames() const {
    std::lock_guard guard(decodeLock_);
    return reader_ ? reader_->DecodedFrames() : 0;
}

}  // namespace kav::layers
