#pragma once
// One row of a cross-fade drawn in a single pass: the outgoing picture times (255 - k), plus the
// incoming one times k (channels saturate), the mix times the effect's alpha, then copied or laid over
// the target. Byte for byte what the pixel library gives for those three steps (a masked copy into a
// scratch row, a masked add onto it, a masked copy or over onto the target), with the library's
// rounding (x * k / 255 to nearest) and saturating sums, four pixels at a time.
#include <cstdint>

namespace kav::d3d {

struct FadeRow {
    uint32_t k = 0;              // weight of the incoming picture, 0..255
    uint32_t alpha = 255;        // the effect's alpha, 0..255
    uint32_t incomingAlpha = 0;  // 0xFF000000 to read the incoming picture as opaque, else 0
    uint32_t outgoingAlpha = 0;  // the same for the outgoing picture
    bool over = false;           // laid over the target, else copied onto it
    bool opaqueTarget = false;   // every pixel drawn is given full alpha
};

// Draws `count` pixels: `target[i]` from `incoming[i]` and `outgoing[i]`.
void DrawFadeRow(const FadeRow& fade, const uint32_t* incoming, const uint32_t* outgoing, uint32_t* target,
                 int count);
// The same with a weight of its own for each pixel: `weights[i]` in place of fade.k.
void DrawFadeRow(const FadeRow& fade, const uint8_t* weights, const uint32_t* incoming,
                 const uint32_t* outgoing, uint32_t* target, int count);

}  // namespace kav::d3d
