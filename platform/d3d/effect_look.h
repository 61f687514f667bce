#pragma once
// What one pixel of a transition shows, as a few samples of its two pictures: each sample ("tap") is
// one picture at its own coordinates with a weight, and the pixel is the weighted sum of its taps,
// its colour channels then darkened by `shade`. A transition written as a look function, a callable
// of (const EffectValues&, float u, float v) -> Look<N>, gets its pixel program from it (Shown below)
// and its rows from the same function (look_rows.h), so both make every choice on the same floats.
#include <array>

#include "platform/d3d/color.h"
#include "platform/d3d/effect_library.h"

namespace kav::d3d {

struct Tap {
    bool incoming = true;  // "base_Tex", else "base_Texb"
    float u = 0;
    float v = 0;
    float weight = 1;
};

template <int kTaps>
struct Look {
    static constexpr int kCapacity = kTaps;
    std::array<Tap, kTaps> taps{};
    int count = 0;    // 0: nothing shows (transparent)
    float shade = 1;  // the colour channels, not the alpha, times this

    Look& Add(bool incoming, float u, float v, float weight = 1) {
        taps[static_cast<size_t>(count++)] = Tap{incoming, u, v, weight};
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

// The colour a look gives: taps of the outgoing picture are opaque when "fUseAlphaTexb" is set.
template <int kTaps>
Color Shown(const PixelInput& in, const Look<kTaps>& look) {
    Color c;
    for (int i = 0; i < look.count && i < kTaps; ++i) {
        const Tap& tap = look.taps[static_cast<size_t>(i)];
        Color s = in.Sample(tap.incoming ? Param::BaseTex : Param::BaseTexb, tap.u, tap.v);
        if (!tap.incoming && in.values.useAlphaTexb) s.a = 1.0f;
        c = i == 0 ? s * tap.weight : c + s * tap.weight;
    }
    if (look.shade != 1) c = Color{c.r * look.shade, c.g * look.shade, c.b * look.shade, c.a};
    return c;
}

}  // namespace kav::d3d
