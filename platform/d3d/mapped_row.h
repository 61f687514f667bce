#pragma once
// A run of a target row drawn from one picture placed by a segment's map (look_segments.h): each
// column's texel and 8-bit weights stepped in fixed point along the run, sampled and laid down as the
// look rows sample and lay down a resolved texel, without a look function or a resolved texel per
// pixel. With nearest sampling a column whose place falls within a hair of a texel edge, where the
// look function's floats may take either texel, takes its colour from the look function instead.
#include <cstdint>
#include <vector>

#include "platform/d3d/look_rows.h"
#include "platform/d3d/look_segments.h"

namespace kav::d3d {

// The colour the look function gives a column (premultiplied, shaded, before the effect's alpha).
class ExactColumns {
  public:
    virtual ~ExactColumns() = default;
    virtual uint32_t Colour(int x) const = 0;
};

// How a pixel's colour meets the target.
struct LayDown {
    uint32_t alpha = 255;  // the effect's alpha
    bool over = false;
    bool opaqueTarget = false;

    [[gnu::always_inline]] void Put(uint32_t c, uint32_t& target) const {
        if (alpha != 255) c = ScalePixel(c, alpha);
        target = (over ? OverSaturated(c, target) : c) | (opaqueTarget ? 0xFF000000u : 0u);
    }
};

struct MappedRun {
    LookPicture picture;
    LookSampling sampling;
    SegmentMap map;
    uint32_t shade = 255;  // the colour channels times shade / 255
    LayDown layDown;
};

// The colour a resolved texel stands for, shaded (transparent for kNothing).
inline uint32_t LookColour(const LookPicture (&pictures)[2], const LookSampling& sampling,
                           const LookTexel& look) {
    if (look.kind == LookTexel::kColour) return look.colour;
    if (look.kind == LookTexel::kNothing) return 0;
    const uint32_t c = looks::Sample(pictures[look.kind], sampling, look);
    return look.shade == 255 ? c : (ScalePixel(c, look.shade) & 0x00FFFFFFu) | (c & 0xFF000000u);
}

// Draws columns x0 .. x1 of `row` (the target row's first pixel); `scratch` is the caller's, kept
// between runs.
void DrawMappedRun(const MappedRun& run, uint32_t* row, int x0, int x1, const ExactColumns& exact,
                   std::vector<uint32_t>& scratch);

}  // namespace kav::d3d
