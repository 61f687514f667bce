#pragma once
// Texture sampling with the device's sampler states. Defined here, in full, so that the pixel
// programs compiled into row loops sample without a call.
#include <algorithm>
#include <cmath>

#include "platform/d3d/color.h"
#include "platform/d3d/pixel.h"
#include "platform/d3d/texture.h"
#include "platform/d3d/types.h"

namespace kav::d3d {

namespace detail {

// Four channels (r, g, b, a) in one vector register. Element-wise arithmetic rounds each channel
// exactly as the same operation on one float does, so these give the bytes of Unpack and Lerp.
using Channels = float __attribute__((vector_size(16)));

[[gnu::always_inline]] inline Channels UnpackChannels(uint32_t p) {
    constexpr float k = 1.0f / 255.0f;
    const Channels c = {static_cast<float>((p >> 16) & 0xFF), static_cast<float>((p >> 8) & 0xFF),
                        static_cast<float>(p & 0xFF), static_cast<float>(p >> 24)};
    return c * k;
}

[[gnu::always_inline]] inline Channels LerpChannels(Channels from, Channels to, float t) {
    return from * (1 - t) + to * t;
}

}  // namespace detail

// Where a bilinear sample at (u, v) of a w x h picture starts: the texel left above the sample point
// and how far the point lies towards the next texel to the right and below (0 .. 1).
struct LinearPlace {
    int x;
    int y;
    float ax;
    float ay;
};

[[gnu::always_inline]] inline LinearPlace PlaceLinear(float u, float v, int w, int h) {
    // Far outside the picture every address is its edge (or a repeat): held to a range an int takes.
    constexpr float kFar = 1 << 24;
    const float fx = std::clamp(u * static_cast<float>(w), -kFar, kFar) - 0.5f;
    const float fy = std::clamp(v * static_cast<float>(h), -kFar, kFar) - 0.5f;
    const float x0 = Floor(fx);
    const float y0 = Floor(fy);
    return LinearPlace{static_cast<int>(x0), static_cast<int>(y0), fx - x0, fy - y0};
}

// Texel centres hit this nearly need no mixing.
inline constexpr float kTexelCentre = 1e-4f;

// Samples with the given filter and addressing; opaque alpha for X8R8G8B8 textures, transparent
// black for a missing texture. Inlined into the compiled pixel programs.
class Sampler {
  public:
    Sampler(TextureFilter filter, TextureAddress addressU, TextureAddress addressV)
        : filter_(filter), addressU_(addressU), addressV_(addressV) {}

    [[gnu::always_inline]] Color Sample(const Texture* texture, float u, float v) const {
        if (texture == nullptr || texture->format() == Format::YV12) return {};
        const Surface& s = texture->surface();
        const int w = s.width();
        const int h = s.height();
        if (w <= 0 || h <= 0) return {};
        const uint32_t opaque = s.format() == Format::X8R8G8B8 ? 0xFF000000u : 0u;
        const float tx = u * static_cast<float>(w);
        const float ty = v * static_cast<float>(h);
        if (filter_ != TextureFilter::Linear) {
            return Fetch(s, static_cast<int>(Floor(tx)), static_cast<int>(Floor(ty)), opaque);
        }
        const auto [x0, y0, ax, ay] = PlaceLinear(u, v, w, h);
        if (ax < kTexelCentre && ay < kTexelCentre) return Fetch(s, x0, y0, opaque);
        uint32_t p00, p10, p01, p11;
        if (x0 >= 0 && y0 >= 0 && x0 + 1 < w && y0 + 1 < h) {
            // All four texels inside: no addressing.
            const uint32_t* top = s.Row(y0) + x0;
            const uint32_t* bottom = s.Row(y0 + 1) + x0;
            p00 = top[0];
            p10 = top[1];
            p01 = bottom[0];
            p11 = bottom[1];
        } else {
            p00 = Texel(s, x0, y0);
            p10 = Texel(s, x0 + 1, y0);
            p01 = Texel(s, x0, y0 + 1);
            p11 = Texel(s, x0 + 1, y0 + 1);
        }
        using detail::LerpChannels;
        using detail::UnpackChannels;
        const detail::Channels c =
            LerpChannels(LerpChannels(UnpackChannels(p00 | opaque), UnpackChannels(p10 | opaque), ax),
                         LerpChannels(UnpackChannels(p01 | opaque), UnpackChannels(p11 | opaque), ax), ay);
        return Color{c[0], c[1], c[2], c[3]};
    }

  private:
    static int Address(int i, int size, TextureAddress mode) {
        if (mode == TextureAddress::Clamp) return std::clamp(i, 0, size - 1);
        const int m = i % size;
        return m < 0 ? m + size : m;
    }

    uint32_t Texel(const Surface& s, int x, int y) const {
        return s.Row(Address(y, s.height(), addressV_))[Address(x, s.width(), addressU_)];
    }
    Color Fetch(const Surface& s, int x, int y, uint32_t opaque) const {
        return Unpack(Texel(s, x, y) | opaque);
    }

    TextureFilter filter_;
    TextureAddress addressU_;
    TextureAddress addressV_;
};

}  // namespace kav::d3d
