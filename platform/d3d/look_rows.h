#pragma once
// The rows of a transition written as a look function (effect_look.h). The look function runs on
// every pixel with the coordinates the pixel program gets, so the rows choose the pictures, the
// places and the weights exactly as the program does; only the sampling and the lay-down are done
// in integer arithmetic: each tap is turned into the texel it starts at and its two 8-bit weights
// (LookTexel), which the device draws as runs of texel copies, as rows mixed from two neighbouring
// texel rows or columns at one weight, or pixel by pixel (effect_rows.cpp). The picture comes out
// within two levels per channel of the pixel program's.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/d3d/effect_look.h"
#include "platform/d3d/pixel.h"
#include "platform/d3d/rasterizer.h"
#include "platform/d3d/sampler.h"
#include "platform/d3d/surface.h"
#include "platform/d3d/types.h"

namespace kav::d3d {

// One picture of a transition as the rows read it: a 32-bit ARGB surface, locked by the caller.
struct LookPicture {
    const Surface* surface = nullptr;
    uint32_t forceAlpha = 0;  // 0xFF000000 when read as opaque
};

// How the pictures are sampled: the sampler's filter and addressing.
struct LookSampling {
    bool linear = true;
    TextureAddress addressU = TextureAddress::Clamp;
    TextureAddress addressV = TextureAddress::Clamp;
};

// One pixel of a row resolved from its look.
struct LookTexel {
    enum Kind : int8_t { kIncoming = 0, kOutgoing = 1, kNothing = 2, kColour = 3 };
    int32_t x = 0;  // kIncoming, kOutgoing: the texel left above the sample (before addressing)
    int32_t y = 0;
    uint16_t wx = 0;  // weights of the texel to the right and of the one below, 0..256
    uint16_t wy = 0;
    Kind kind = kNothing;
    uint8_t shade = 255;  // the colour channels times shade / 255
    uint32_t colour = 0;  // kColour: the pixel, premultiplied
};

namespace looks {

// Two channels at a time (bits 0-7 and 16-23) of a and b mixed: a x (256 - w) + b x w, / 256 rounded.
[[gnu::always_inline]] inline uint32_t MixTexels(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t rb =
        (((a & 0x00FF00FFu) * (256 - w) + (b & 0x00FF00FFu) * w + 0x00800080u) >> 8) & 0x00FF00FFu;
    const uint32_t ag =
        ((((a >> 8) & 0x00FF00FFu) * (256 - w) + ((b >> 8) & 0x00FF00FFu) * w + 0x00800080u)) & 0xFF00FF00u;
    return rb | ag;
}

[[gnu::always_inline]] inline int Address(int i, int size, TextureAddress mode) {
    if (mode == TextureAddress::Clamp) return std::clamp(i, 0, size - 1);
    const int m = i % size;
    return m < 0 ? m + size : m;
}

// Where a sample at (u, v) starts, as the sampler finds it.
[[gnu::always_inline]] inline void Place(const Surface& s, const LookSampling& sampling, float u, float v,
                                         LookTexel& out) {
    if (!sampling.linear) {
        out.x = static_cast<int>(Floor(u * static_cast<float>(s.width())));
        out.y = static_cast<int>(Floor(v * static_cast<float>(s.height())));
        out.wx = out.wy = 0;
        return;
    }
    const LinearPlace p = PlaceLinear(u, v, s.width(), s.height());
    out.x = p.x;
    out.y = p.y;
    if (p.ax < kTexelCentre && p.ay < kTexelCentre) {
        out.wx = out.wy = 0;
    } else {
        out.wx = static_cast<uint16_t>(p.ax * 256.0f + 0.5f);
        out.wy = static_cast<uint16_t>(p.ay * 256.0f + 0.5f);
    }
}

// The sample a resolved texel stands for, premultiplied.
[[gnu::always_inline]] inline uint32_t Sample(const LookPicture& p, const LookSampling& sampling,
                                              const LookTexel& t) {
    const Surface& s = *p.surface;
    const int w = s.width(), h = s.height();
    uint32_t p00, p10, p01, p11;
    if (t.x >= 0 && t.y >= 0 && t.x + 1 < w && t.y + 1 < h) {
        const uint32_t* top = s.Row(t.y) + t.x;
        const uint32_t* bottom = s.Row(t.y + 1) + t.x;
        p00 = top[0];
        p10 = top[1];
        p01 = bottom[0];
        p11 = bottom[1];
    } else {
        const int x0 = Address(t.x, w, sampling.addressU), x1 = Address(t.x + 1, w, sampling.addressU);
        const int y0 = Address(t.y, h, sampling.addressV), y1 = Address(t.y + 1, h, sampling.addressV);
        p00 = s.Row(y0)[x0];
        p10 = s.Row(y0)[x1];
        p01 = s.Row(y1)[x0];
        p11 = s.Row(y1)[x1];
    }
    uint32_t c = p00;
    if (t.wx != 0 || t.wy != 0) c = MixTexels(MixTexels(p00, p10, t.wx), MixTexels(p01, p11, t.wx), t.wy);
    return c | p.forceAlpha;
}

}  // namespace looks

// What a row of looks is resolved from.
struct LookRowArgs {
    const EffectValues& values;
    const TriangleSetup& setup;
    const LookPicture (&pictures)[2];  // incoming, outgoing
    const LookSampling& sampling;
    int y;
    int x0;
    int x1;
};

class RowLooks {
  public:
    virtual ~RowLooks() = default;
    // Resolves columns x0 .. x1: out[x - x0] for each.
    virtual void Resolve(const LookRowArgs& row, LookTexel* out) const = 0;
};

// `LookFn` is a callable of (const EffectValues&, float u, float v) -> Look<N>; the row loop calls it
// inline with the coordinates the pixel loop interpolates.
template <class LookFn>
class RowLooksOf final : public RowLooks {
  public:
    explicit RowLooksOf(LookFn look) : look_(std::move(look)) {}

    [[gnu::flatten]] void Resolve(const LookRowArgs& row, LookTexel* out) const override {
        for (int x = row.x0; x <= row.x1; ++x) {
            const auto look = look_(row.values, row.setup.u.At(x, row.y), row.setup.v.At(x, row.y));
            LookTexel& t = out[x - row.x0];
            t.shade = 255;
            if (look.count == 0) {
                t.kind = LookTexel::kNothing;
            } else if (look.count == 1 && look.mix < 0) {
                const Tap& tap = look.taps[0];
                t.kind = tap.incoming ? LookTexel::kIncoming : LookTexel::kOutgoing;
                looks::Place(*row.pictures[t.kind].surface, row.sampling, tap.u, tap.v, t);
                if (look.shade != 1) t.shade = static_cast<uint8_t>(ToByte(look.shade));
            } else {
                t.kind = LookTexel::kColour;
                t.colour = Mixed(row, look);
            }
        }
    }

  private:
    // Several taps, or both pictures mixed: each tap sampled in integers, the taps' mean in two
    // channels a word.
    template <class L>
    static uint32_t Mixed(const LookRowArgs& row, const L& look) {
        const LookPicture& in = row.pictures[0];
        const LookPicture& out = row.pictures[1];
        // Both pictures are read at the same places when they are of one size.
        const bool alike =
            in.surface->width() == out.surface->width() && in.surface->height() == out.surface->height();
        const uint32_t mix = look.mix >= 0 ? ToByte(look.mix) : 0;
        uint32_t rb = 0, ag = 0;
        for (int i = 0; i < look.count && i < L::kCapacity; ++i) {
            const Tap& tap = look.taps[static_cast<size_t>(i)];
            uint32_t p = 0;
            LookTexel t;
            if (look.mix < 0) {
                const LookPicture& picture = tap.incoming ? in : out;
                looks::Place(*picture.surface, row.sampling, tap.u, tap.v, t);
                p = looks::Sample(picture, row.sampling, t);
            } else {
                looks::Place(*out.surface, row.sampling, tap.u, tap.v, t);
                const uint32_t o = looks::Sample(out, row.sampling, t);
                if (!alike) looks::Place(*in.surface, row.sampling, tap.u, tap.v, t);
                p = MixPixels(o, looks::Sample(in, row.sampling, t), mix);
            }
            rb += p & 0x00FF00FFu;
            ag += (p >> 8) & 0x00FF00FFu;
        }
        uint32_t c = rb | (ag << 8);
        if (look.count > 1) {
            // The mean of each channel, rounded (a tap count of up to 256 keeps each sum in its half).
            const auto n = static_cast<uint32_t>(look.count);
            const auto mean = [n](uint32_t sum) { return (sum + n / 2) / n; };
            c = (mean(ag >> 16) << 24) | (mean(rb >> 16) << 16) | (mean(ag & 0xFFFFu) << 8) |
                mean(rb & 0xFFFFu);
        }
        if (look.shade != 1) c = (ScalePixel(c, ToByte(look.shade)) & 0x00FFFFFFu) | (c & 0xFF000000u);
        return c;
    }

    LookFn look_;
};

template <class LookFn>
std::shared_ptr<const RowLooks> MakeRowLooks(LookFn look) {
    return std::make_shared<const RowLooksOf<LookFn>>(std::move(look));
}

}  // namespace kav::d3d
