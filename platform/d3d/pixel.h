#pragma once
// Conversions between stored pixels (premultiplied 0xAARRGGBB) and colours.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/d3d/color.h"
#include "platform/d3d/surface.h"
#include "platform/d3d/types.h"

namespace kav::d3d {

inline Color Unpack(uint32_t p) {
    constexpr float k = 1.0f / 255.0f;
    return {static_cast<float>((p >> 16) & 0xFF) * k, static_cast<float>((p >> 8) & 0xFF) * k,
            static_cast<float>(p & 0xFF) * k, static_cast<float>(p >> 24) * k};
}

// 0..1 to 0..255, rounded to the nearest level (a half to even). Adding and taking away 2^23 rounds a
// float in 0..255 to a whole number exactly as nearbyint does, without a library call.
inline uint32_t ToByte(float x) {
    constexpr float kRound = 8388608.0f;
    const float v = std::clamp(x, 0.0f, 1.0f) * 255.0f;
    return static_cast<uint32_t>((v + kRound) - kRound);
}

inline uint32_t Pack(Color c) {
    return Argb(ToByte(c.a), ToByte(c.r), ToByte(c.g), ToByte(c.b));
}

// Every channel of a pixel times k / 255, rounded; two channels at a time.
inline uint32_t ScalePixel(uint32_t p, uint32_t k) {
    uint32_t rb = (p & 0x00FF00FFu) * k + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((p >> 8) & 0x00FF00FFu) * k + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

// Every channel of a times (255 - k) plus the same channel of b times k, / 255 rounded; k is 0..255.
inline uint32_t MixPixels(uint32_t a, uint32_t b, uint32_t k) {
    uint32_t rb = (a & 0x00FF00FFu) * (255 - k) + (b & 0x00FF00FFu) * k + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((a >> 8) & 0x00FF00FFu) * (255 - k) + ((b >> 8) & 0x00FF00FFu) * k + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

// Byte by byte a + b, each byte held at 255.
inline uint32_t AddSaturated(uint32_t a, uint32_t b) {
    uint32_t rb = (a & 0x00FF00FFu) + (b & 0x00FF00FFu);
    rb |= 0x01000100u - ((rb >> 8) & 0x00010001u);
    uint32_t ag = ((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu);
    ag |= 0x01000100u - ((ag >> 8) & 0x00010001u);
    return (rb & 0x00FF00FFu) | ((ag & 0x00FF00FFu) << 8);
}

// A pixel laid over another whose channels may pass its alpha by a rounding: each channel held at 255.
inline uint32_t OverSaturated(uint32_t src, uint32_t dst) {
    const uint32_t sa = src >> 24;
    if (sa == 255) return src;
    return AddSaturated(src, ScalePixel(dst, 255 - sa));
}

// A premultiplied pixel laid over another: no channel can pass 255.
inline uint32_t OverPixel(uint32_t src, uint32_t dst) {
    const uint32_t sa = src >> 24;
    if (sa == 255) return src;
    if (sa == 0 && src == 0) return dst;
    return src + ScalePixel(dst, 255 - sa);
}

// Fills a rectangle (inside the surface) of a 32-bit surface with one stored pixel, with vector
// stores; the caller holds the surface's lock.
void FillPixels(Surface& surface, const Rect& rect, uint32_t pixel);
// Copies `count` pixels giving each full alpha, with vector code.
void CopyOpaque(const uint32_t* in, uint32_t* out, size_t count);
// The same copy written past the caches, the stores finished before it returns: for passes of at
// least kStreamedBytes, whose pixels outgrow a processor's own cache before anything reads them again.
// There it spares the memory bus the read of every line before it is written, the dearest part of a
// copy when several threads copy at once.
void CopyOpaqueStreamed(const uint32_t* in, uint32_t* out, size_t count);
inline constexpr size_t kStreamedBytes = 256 * 1024;
// Copies `rows` rows of `count` pixels each giving every pixel full alpha, the rows `inPitch` and
// `outPitch` bytes apart; written past the caches when the rows hold at least kStreamedBytes.
void CopyOpaqueRows(const uint8_t* in, ptrdiff_t inPitch, uint8_t* out, ptrdiff_t outPitch, size_t count,
                    int rows);

// A straight 0xAARRGGBB colour as stored premultiplied.
uint32_t PremultiplyArgb(uint32_t straight);
// A stored premultiplied pixel back to straight 0xAARRGGBB (rounded).
uint32_t UnpremultiplyArgb(uint32_t premultiplied);

}  // namespace kav::d3d
