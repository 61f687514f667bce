#pragma once
// Vertices, creation records and small value rules shared by the drawable layers.
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/d3d/device.h"

namespace kav::layers {

using DevicePtr = std::shared_ptr<kav::d3d::Device>;
using TexturePtr = std::shared_ptr<kav::d3d::Texture>;
using VertexBufferPtr = std::shared_ptr<kav::d3d::VertexBuffer>;

// A GDI colour value that means "no colour key".
inline constexpr int32_t kNoColorKey = 0x1FFFFFFF;

// Pre-transformed, coloured, textured vertex (vertex format 0x144, 28 bytes).
struct TBmpVertex {
    float x;
    float y;
    float z;
    float rhw;
    uint32_t color;
    float u;
    float v;
};
static_assert(sizeof(TBmpVertex) == 28);

// Pre-transformed, coloured vertex (vertex format 0x44, 20 bytes).
struct TFrameVertex {
    float x;
    float y;
    float z;
    float rhw;
    uint32_t color;
};
static_assert(sizeof(TFrameVertex) == 20);

using TQuadVertices = std::array<TBmpVertex, 4>;

// Creation record of the page-sequence layers: rectangle as left, top, right and bottom edges.
struct sBmplistStreamInfo {
    DevicePtr d3dd;
    int32_t x = 0;
    int32_t y = 0;
    int32_t cx = 0;
    int32_t cy = 0;
    int32_t transprent_clr = kNoColorKey;
    int32_t rotate = 0;
    float calpha = 1.0f;
};

// Creation record of the static picture layer.
struct sBmpstaticStreamInfo {
    DevicePtr d3dd;
    int32_t x = 0;
    int32_t y = 0;
    int32_t cx = 0;
    int32_t cy = 0;
    int32_t transprent_clr = kNoColorKey;
    float calpha = 1.0f;
};

// Creation record of the border layer; `calpha` is 0..255.
struct sFrameInfo {
    DevicePtr d3dd;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t cx = 0;
    int32_t cy = 0;
    int32_t calpha = 255;
    int32_t clr = 0;
    int32_t border = 0;
};

// Creation record of the rectangle layer; `calpha` is in percent.
struct sRectangleInfo {
    DevicePtr d3dd;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t cx = 0;
    int32_t cy = 0;
    int32_t calpha = 100;
    int32_t clr = 0;
};

// Rounds to the nearest integer, halves to the even neighbour.
inline int32_t RoundHalfEven(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}

// A value written with two decimals and read back.
inline double RoundTwoDecimals(double v) {
    return std::round(v * 100.0) / 100.0;
}

// ARGB of a GDI colour value (red in the low byte) with the given alpha.
inline uint32_t GdiColorToArgb(int32_t gdi, uint32_t alpha) {
    const auto c = static_cast<uint32_t>(gdi);
    return kav::d3d::Argb(alpha, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The colour key of a layer: 0 (none) for kNoColorKey, else the opaque ARGB of the GDI colour.
inline uint32_t ColorKeyOf(int32_t transprent_clr) {
    return transprent_clr == kNoColorKey ? 0u : GdiColorToArgb(transprent_clr, 0xFF);
}

}  // namespace kav::layers
