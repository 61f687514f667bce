/*
 * Keeps pages as encoded pictures and hands out textures decoded on demand. Page and PrepareNext
 * share the encoded picture under the lock, decode with the lock released, then lock again and
 * store the texture only if the slot still holds that same picture. Both stamp the slot from one
 * use counter, which Trim reads to drop the oldest decoded pages.
 */
#include "player/layers/sequence/page_store.h"

#include <algorithm>

namespace kav::layers {

PageStore::PageStore(size_t decoded) : decoded_(std::max<size_t>(decoded, 1)) {}

void PageStore::Reset(size_t count) {
    std::lock_guard guard(mutex_);
    slots_.assign(count, Slot{});
    uses_ = 0;
    lastAsked_ = 0;
}

void PageStore::Grow(size_t count) {
    std::lock_guard guard(mutex_);
    if (count > slots_.size()) slots_.resize(count);
}

size_t PageStore::Count() const {
    std::lock_guard guard(mutex_);
    return slots_.size();
}

void PageStore::SetEncoded(size_t i, QByteArray encoded) {
    std::lock_guard guard(mutex_);
    if (i >= slots_.size()) return;
    Slot& slot = slots_[i];
    // An empty picture is stored as null, so Page returns null for it without calling decode.
    slot.encoded = encoded.isEmpty() ? nullptr : std::make_shared<const QByteArray>(std::move(encoded));
    slot.texture.reset();
    slot.pinned = false;
}

void PageStore::SetTexture(size_t i, TexturePtr texture) {
    std::lock_guard guard(mutex_);
    if (i >= slots_.size()) return;
    Slot& slot = slots_[i];
    // A decode still running for the old picture then finds a different pointer in the slot and
    // cannot replace this texture.
    slot.encoded.reset();
    slot.texture = std::move(texture);
    slot.pinned = true;
}

TexturePtr PageStore::Page(size_t i, const Decode& decode) {
    std::shared_ptr<const QByteArray> encoded;
    {
        std::lock_guard guard(mutex_);
        if (i >= slots_.size()) return nullptr;
        lastAsked_ = i;
        Slot& slot = slots_[i];
        slot.used = ++uses_;
        if (slot.texture || !slot.encoded) return slot.texture;
        // The shared pointer keeps the bytes alive during the decode, so their address cannot be
        // reused and comparing pointers later is reliable.
        encoded = slot.encoded;
    }
    TexturePtr texture = decode ? decode(*encoded) : nullptr;
    std::lock_guard guard(mutex_);
    // The page may have been decoded meanwhile, or the store refilled.
    if (i >= slots_.size() || slots_[i].encoded != encoded) return texture;
    Slot& slot = slots_[i];
    if (!slot.texture) slot.texture = std::move(texture);
    // A picture that cannot be read is not read again at every frame.
    if (!slot.texture) slot.encoded.reset();
    Trim(i);
    return slot.texture;
}

void PageStore::PrepareNext(const Decode& decode) {
    std::shared_ptr<const QByteArray> encoded;
    size_t next = 0;
    {
        std::lock_guard guard(mutex_);
        if (slots_.empty()) return;
        // Wraps at the end: with 5 pages and page 4 asked for last, page 0 is next.
        next = (lastAsked_ + 1) % slots_.size();
        const Slot& slot = slots_[next];
        if (slot.texture || !slot.encoded) return;
        encoded = slot.encoded;
    }
    TexturePtr texture = decode ? decode(*encoded) : nullptr;
    std::lock_guard guard(mutex_);
    if (next >= slots_.size() || slots_[next].encoded != encoded || slots_[next].texture) return;
    // Counts as the most recent use, so that trimming keeps it for the draw.
    slots_[next].texture = std::move(texture);
    slots_[next].used = ++uses_;
    Trim(next);
}

size_t PageStore::DecodedCount() const {
    std::lock_guard guard(mutex_);
    return static_cast<size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.texture && !s.pinned; }));
}

void PageStore::Trim(size_t keep) {
    for (;;) {
        size_t count = 0;
        Slot* oldest = nullptr;
        for (size_t i = 0; i < slots_.size(); ++i) {
            Slot& s = slots_[i];
            if (!s.texture || s.pinned) continue;
            ++count;
            if (i != keep && (oldest == nullptr || s.used < oldest->used)) oldest = &s;
        }
        // With a limit of 3 and decoded pages last used at 5, 8, 9 and 10, the page used at 5 goes
        // and the next pass returns here.
        if (count <= decoded_ || oldest == nullptr) return;
        oldest->texture.reset();
    }
}

}  // namespace kav::layers
