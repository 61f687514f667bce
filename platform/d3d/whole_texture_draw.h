#pragma once
// A quad that lays a whole opaque texture one to one onto the target at full alpha: every texel once,
// each pixel of the rectangle a texel as it stands. Such a draw may take the texture's kept picture
// straight into the target (DeferredPicture) instead of writing it into the texture and copying it.
#include <cmath>
#include <optional>

#include "platform/d3d/pixel.h"
#include "platform/d3d/rasterizer.h"
#include "platform/d3d/surface.h"

namespace kav::d3d {

// The rectangle of `target` that `quad` covers with the whole of `texture` (X8R8G8B8), texel for texel
// and at full alpha; none for any other quad.
inline std::optional<Rect> WholeTextureOneToOne(const RectangleQuad& quad, const Surface& target,
                                                const Surface& texture) {
    const int width = texture.width();
    const int height = texture.height();
    if (texture.format() != Format::X8R8G8B8 || !quad.setup.flatColour || ToByte(quad.setup.flat.a) != 255)
        return std::nullopt;
    // Cut by the target's edges, the rectangle would hold fewer texels than the texture.
    const Rect covered = CoveredPixels(quad, target);
    if (covered.Width() != width || covered.Height() != height) return std::nullopt;
    const auto step = TexelForTexel(quad.setup, covered.top, width, height);
    if (!step || step->column + covered.left != 0 || step->row != 0 ||
        std::abs(quad.setup.v.ay * height - 1) > 1e-6) {
        return std::nullopt;
    }
    return covered;
}

}  // namespace kav::d3d
