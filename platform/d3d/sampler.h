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

// Samples with the given filter and addressing; opaque alpha for X8R8G8B8 textures, transparent
// black for a missing texture.
class Sampler {
  public:
    Sampler(TextureFilter filter, TextureAddress addressU, TextureAddress addressV)
        : filter_(filter), addressU_(addressU), addressV_(addressV) {}

    Color Sample(const Texture* texture, float u, float v) const {
        if (texture == nullptr || texture->format() == Format::YV12) return {};
        const Surface& s = texture->surface();
        const int w = s.width();
        const int h = s.height();
        if (w <= 0 || h <= 0) return {};
        const uint32_t opaque = s.format() == Format::X8R8G8B8 ? 0xFF000000u : 0u;
        const float tx = u * static_cast<float>(w);
        const float ty = v * static_cast<float>(h);
        if (filter_ != TextureFilter::Linear) {
            return Fetch(s, static_cast<int>(std::floor(tx)), static_cast<int>(std::floor(ty)), opaque);
        }
        const float fx = tx - 0.5f;
        const float fy = ty - 0.5f;
        const float x0f = std::floor(fx);
        const float y0f = std::floor(fy);
        const float ax = fx - x0f;
        const float ay = fy - y0f;
        const int x0 = static_cast<int>(x0f);
        const int y0 = static_cast<int>(y0f);
        // Texel centres hit exactly need no mixing.
        if (ax < 1e-4f && ay < 1e-4f) return Fetch(s, x0, y0, opaque);
        Color c00, c10, c01, c11;
        if (x0 >= 0 && y0 >= 0 && x0 + 1 < w && y0 + 1 < h) {
            // All four texels inside: no addressing.
            const uint32_t* top = s.Row(y0) + x0;
            const uint32_t* bottom = s.Row(y0 + 1) + x0;
            c00 = Unpack(top[0] | opaque);
            c10 = Unpack(top[1] | opaque);
            c01 = Unpack(bottom[0] | opaque);
            c11 = Unpack(bottom[1] | opaque);
        } else {
            c00 = Fetch(s, x0, y0, opaque);
            c10 = Fetch(s, x0 + 1, y0, opaque);
            c01 = Fetch(s, x0, y0 + 1, opaque);
            c11 = Fetch(s, x0 + 1, y0 + 1, opaque);
        }
        return Lerp(Lerp(c00, c10, ax), Lerp(c01, c11, ax), ay);
    }

  private:
    static int Address(int i, int size, TextureAddress mode) {
        if (mode == TextureAddress::Clamp) return std::clamp(i, 0, size - 1);
        const int m = i % size;
        return m < 0 ? m + size : m;
    }

    Color Fetch(const Surface& s, int x, int y, uint32_t opaque) const {
        return Unpack(s.Row(Address(y, s.height(), addressV_))[Address(x, s.width(), addressU_)] | opaque);
    }

    TextureFilter filter_;
    TextureAddress addressU_;
    TextureAddress addressV_;
};

}  // namespace kav::d3d
