#pragma once
// GifFrameWindow: the frames of a playing GIF made into textures only when they are about to be
// shown, a few at a time. An animation of ten thousand frames then holds a handful of frame
// textures, not ten thousand; one of at most kKeptFrames frames is made once and kept.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <QImage>

#include "player/layers/core/layer_types.h"
#include "player/layers/gif/gif_frames.h"

namespace kav::layers {

class GifFrameWindow {
  public:
    // Turns a decoded frame (the whole picture as the decoder gives it, transparent where the GIF
    // is) into the texture shown for it.
    using Make = std::function<TexturePtr(const QImage& frame)>;

    static constexpr size_t kKeptFrames = 4;

    // Takes the reader of an animation within the limits and makes frame 0 and the last frame
    // (reading through the animation once). False, and the window empty, when frame 0 cannot be read.
    bool Reset(std::unique_ptr<GifFrameReader> reader, Make make);
    void Clear();
    size_t Count() const;

    // The texture of frame i: from the kept frames, or decoded now. A frame that cannot be decoded
    // shows the last one that could. Null out of range. Any thread.
    TexturePtr Frame(size_t i);
    // The last frame, made when the window was reset.
    TexturePtr Last() const;
    // Makes the frames after the one last asked for, so that the draws find them ready.
    void PrepareAhead();

    // Frame textures held at the moment (the last frame not counted).
    size_t KeptCount() const;
    // Frames decoded since the reset, skipped ones included.
    size_t DecodedFrames() const;

  private:
    struct Kept {
        size_t index;
        TexturePtr texture;
    };

    // Reads up to frame i and makes its texture. Under decodeLock_ only.
    TexturePtr Decode(size_t i);
    // The kept texture of frame i; false when it is not kept. Under lock_.
    bool Find(size_t i, TexturePtr& texture) const;
    // Keeps frame i, dropping the frames farthest ahead of the one last asked for. Under lock_.
    void Keep(size_t i, TexturePtr texture);

    // The reader and what it made, one decode at a time.
    mutable std::mutex decodeLock_;
    std::unique_ptr<GifFrameReader> reader_;
    Make make_;
    TexturePtr lastGood_;  // the last frame decoded, shown for frames that cannot be

    mutable std::mutex lock_;  // every field below
    size_t count_ = 0;
    size_t lastAsked_ = 0;
    std::vector<Kept> kept_;
    TexturePtr last_;
};

}  // namespace kav::layers
