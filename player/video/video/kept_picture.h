#pragma once
// A decoded picture of a flat video kept for its texture instead of converted at once: the texture's
// pixels are written from it only when something reads them, and a draw that lays the whole texture
// one to one onto the frame converts the picture straight there. Holds the decoder's planes where
// their owner lets it, else keeps a copy of them, since the decoder reuses its own.
#include <cstdint>
#include <vector>

#include "platform/d3d/surface.h"
#include "player/video/video/fx_player.h"
#include "player/video/video/picture_scaler.h"

namespace kav::playcontrol {

class KeptPicture final : public kav::d3d::DeferredPicture {
  public:
    // Copies `picture` (width x height luma pixels) to be converted later: its `source` scaled to the
    // whole of a texture of textureWidth x textureHeight. False, with nothing kept, when there is no
    // conversion for the sizes. Under the lock of the texture's surface, which then keeps this.
    bool Keep(const TFXPicture& picture, int width, int height, const kav::d3d::Rect& source,
              int textureWidth, int textureHeight);
    void Write(uint8_t* rows, int pitch) override;
    // Whether a picture is kept (Keep succeeded, no Release since); Release lets its planes go.
    bool holding() const { return holding_; }
    void Release();

  private:
    // Guarded by the lock of the surface that keeps this picture.
    PictureScaler scaler_;
    // The planes: the decoder's own while their owner is held, else a copy of them.
    TFXPicture picture_;
    bool holding_ = false;
    std::vector<uint8_t> copies_[3];
    kav::d3d::Rect source_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace kav::playcontrol
