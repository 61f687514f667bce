#pragma once
// What one pixel of a transition shows, as a few places ("taps") on its two pictures: each tap is the
// incoming or the outgoing picture at its own coordinates, or, in a look that mixes, both pictures at
// the tap's coordinates mixed by `mix`. The pixel is the mean of its taps, its colour channels then
// darkened by `shade`. A transition written as a look function, a callable of
// (const EffectValues&, float u, float v) -> Look<N>, gets its pixel program from it (Shown below) and
// its rows from the same function (look_rows.h), so both make every choice on the same floats.
#include <array>

#include "platform/d3d/color.h"
#include "platform/d3d/effect_library.h"

namespace kav::d3d {

struct Tap {
    bool incoming = true;  // "base_Tex", else "base_Texb" (unless the look mixes)
    float u = 0;
    float v = 0;
};

template <int kTaps>
struct Look {
    static constexpr int kCapacity = kTaps;
    std::array<Tap, kTaps> taps{};
    int count = 0;    // 0: nothing shows (transparent)
    float mix = -1;   // 0..1: every tap shows the outgoing picture x (1 - mix) + the incoming x mix
    float shade = 1;  // the colour channels, not the alpha, times this

    Look& Add(bool incoming, float u, float v) {
        taps[static_cast<size_t>(count++)] = Tap{incoming, u, v};
        return *this;
    }
};

// One picture at (u, v).
template <int kTaps = 1>
Look<kTaps> Showing(bool incoming, float u, float v) {
    Look<kTaps> look;
    look.Add(incoming, u, v);
    return look;
}

// The colour a look gives: the outgoing picture is opaque when "fUseAlphaTexb" is set.
template <int kTaps>
Color Shown(const PixelInput& in, const Look<kTaps>& look) {
    const auto picture = [&](bool incoming, float u, float v) {
        Color s = in.Sample(incoming ? Param::BaseTex : Param::BaseTexb, u, v);
        if (!incoming && in.values.useAlphaTexb) s.a = 1.0f;
        return s;
    };
    Color c;
    for (int i = 0; i < look.count && i < kTaps; ++i) {
        const Tap& tap = look.taps[static_cast<size_t>(i)];
        const Color s = look.mix >= 0
                            ? Lerp(picture(false, tap.u, tap.v), picture(true, tap.u, tap.v), look.mix)
                            : picture(tap.incoming, tap.u, tap.v);
        c = look.count == 1 ? s : c + s * (1.0f / static_cast<float>(look.count));
    }
    if (look.shade != 1) c = Color{c.r * look.shade, c.g * look.shade, c.b * look.shade, c.a};
    return c;
}

}  // namespace kav::d3d
