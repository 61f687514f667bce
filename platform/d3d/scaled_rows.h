#pragma once
// Rows of a texture drawn scaled onto the target through the pixel library's filters: each target
// pixel samples the texture where its texture coordinates fall (nearest texel, or bilinear between
// the four around), scaled by the vertex alpha, then copied or laid over the target pixel. The same
// sampling as the device's per-pixel stage; the library's filter weights have 7 bits and its sums are
// cut, so a channel may differ from it by up to four levels (two for nearest sampling).
#include <cstdint>
#include <memory>

#include "platform/d3d/surface.h"
#include "platform/d3d/types.h"

extern "C" {
union pixman_image;
}

namespace kav::d3d {

class ScaledRows {
  public:
    // `target` and `texture` are distinct 32-bit ARGB surfaces, both locked by the caller for as long
    // as this object draws. One addressing mode for both directions. An opaque target has every
    // pixel drawn given full alpha.
    ScaledRows(Surface& target, const Surface& texture, bool over, bool opaqueTarget, TextureFilter filter,
               TextureAddress address);
    ~ScaledRows();
    ScaledRows(const ScaledRows&) = delete;
    ScaledRows& operator=(const ScaledRows&) = delete;

    static bool Handles(const Surface& target, const Surface& texture);

    // Draws columns x0 .. x1 of target row y, where pixel x has the texture coordinates
    // (u0 + du * x, v), scaled by `alpha` (0..255).
    void Draw(int y, int x0, int x1, double u0, double du, double v, uint32_t alpha);

  private:
    struct Release {
        void operator()(pixman_image* image) const;
    };
    using Image = std::unique_ptr<pixman_image, Release>;

    // Owned by the drawing thread of one band of one DrawPrimitive call.
    Image target_;
    Image texture_;
    Image mask_;  // solid alpha; made again when the alpha changes
    uint32_t maskAlpha_ = 255;
    int textureWidth_;
    int textureHeight_;
    bool over_;
    bool opaqueTarget_;
    bool nearest_;
};

}  // namespace kav::d3d
