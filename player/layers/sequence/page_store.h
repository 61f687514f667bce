#pragma once
// PageStore: the pages of a page pack as their encoded pictures, decoded into textures only when a
// page is shown, with a few decoded pages kept. A long text area of a hundred full-screen pages then
// holds a hundred small encoded pictures instead of a hundred decoded ones.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <QByteArray>

#include "player/layers/core/layer_types.h"

namespace kav::layers {

class PageStore {
  public:
    // Turns a page's encoded picture into its texture (null when it cannot be read).
    using Decode = std::function<TexturePtr(const QByteArray& encoded)>;

    // `decoded` pages are kept decoded at most (at least one).
    explicit PageStore(size_t decoded = kDecodedPages);

    // Empties the store and makes `count` empty pages.
    void Reset(size_t count);
    // Adds empty pages up to `count`, keeping those there.
    void Grow(size_t count);
    void Clear() { Reset(0); }
    size_t Count() const;

    // The encoded picture of page i, decoded when it is asked for.
    void SetEncoded(size_t i, QByteArray encoded);
    // A page made as a texture (an error page, a stretched picture): kept decoded for good.
    void SetTexture(size_t i, TexturePtr texture);

    // The texture of page i: from the kept pages, or decoded now; null for a page out of range or
    // without a picture. Any thread; a page is decoded outside the store's lock.
    TexturePtr Page(size_t i, const Decode& decode);
    // Decodes the page after the one last asked for, so that the draw finds it ready.
    void PrepareNext(const Decode& decode);
    // Pages decoded at the moment.
    size_t DecodedCount() const;

    static constexpr size_t kDecodedPages = 3;

  private:
    struct Slot {
        std::shared_ptr<const QByteArray> encoded;
        TexturePtr texture;
        bool pinned = false;  // made as a texture: never dropped
        uint64_t used = 0;    // the use count when last asked for
    };

    // Drops the least recently used decoded pages beyond the limit, never `keep`. Under mutex_.
    void Trim(size_t keep);

    const size_t decoded_;
    mutable std::mutex mutex_;  // every field below
    std::vector<Slot> slots_;
    uint64_t uses_ = 0;
    size_t lastAsked_ = 0;
};

}  // namespace kav::layers
