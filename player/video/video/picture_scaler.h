#pragma once
// Converts a planar 4:2:0 picture straight into a rectangle of a 32-bit texture surface: colour
// conversion and scaling in one vector pass, with no planar surface and no power-of-two work texture in
// between, written in place. A picture drawn at its own size has its colours converted by our own pass
// (yuv420_to_bgra.h), a picture scaled is scaled and converted by our own pass as well
// (scaled_yuv420_to_bgra.h); both write exactly the rectangle's pixels. What ours does not cover (a
// processor without its vector instructions, a picture shrunk across to less than about half) goes
// through the scaling library's bilinear pass; a rectangle of whole rows is written by it in place,
// part of each row through rows of its own.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d/surface.h"
#include "platform/d3d/types.h"
#include "player/video/video/fx_player.h"
#include "player/video/video/scaled_yuv420_to_bgra.h"

struct SwsContext;

namespace kav::playcontrol {

class PictureScaler {
  public:
    PictureScaler() = default;
    PictureScaler(const PictureScaler&) = delete;
    PictureScaler& operator=(const PictureScaler&) = delete;

    // Draws `source` (luma pixels of `picture`, its corner rounded down to whole chroma pixels) scaled
    // into `dest` of `target`, opaque. False when nothing was drawn (empty or outside rectangles, or no
    // scaler for the sizes).
    bool Draw(const TFXPicture& picture, const kav::d3d::Rect& source, kav::d3d::Surface& target,
              const kav::d3d::Rect& dest);

    // The same in two steps, for memory other than a surface's rectangle: readies the conversion of
    // `source` (not empty) to `width` x `height` pixels, false when the library has none for the sizes;
    // then converts `source` of a picture as readied into `rows`, `pitch` bytes a row.
    bool Prepare(const kav::d3d::Rect& source, int width, int height);
    void Convert(const TFXPicture& picture, const kav::d3d::Rect& source, uint8_t* rows, int pitch, int width,
                 int height);

  private:
    struct Free {
        void operator()(SwsContext* context) const;
    };
    // Owned by whoever converts with this scaler (the video's decoder thread under the texture's
    // object lock, or the holder of a kept picture's surface lock); kept between frames, made again
    // when the sizes change.
    std::unique_ptr<SwsContext, Free> context_;
    bool unscaled_ = false;      // as context_: the sizes readied are the picture's own
    bool scaled_ = false;        // as context_: our own pass draws the sizes readied
    ScaledYuv420ToBgra scaler_;  // as context_
    std::vector<uint32_t>
        scratch_;  // as context_: the library's rows of an inner rectangle before they go into the texture
};

}  // namespace kav::playcontrol
