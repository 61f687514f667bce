#pragma once
// The transitions that distort both pictures alike while they mix them by the progress: a wave that
// shifts each row sideways, a ripple that runs out from the centre, and a blur towards the centre.
// Their looks are written once here, for their pixel programs (transition_effects.cpp) and for their
// whole-row paths (distortions.cpp), which make the same float choices.
#include <cmath>
#include <numbers>

#include "platform/d3d/effect_library.h"
#include "platform/d3d/effect_look.h"
#include "platform/d3d/effects/effect_math.h"

namespace kav::d3d::effects {

// Both pictures at (u, v), mixed by t.
inline Look<1> MixedAt(float u, float v, float t) {
    Look<1> look = Showing(true, u, v);
    look.mix = t;
    return look;
}

// The wave: every row shifted sideways by an amount that depends only on its v.
inline float WaveShift(float v, float t) {
    return 0.05f * std::sin(std::numbers::pi_v<float> * t) * std::sin(v * 25.0f + t * 10.0f);
}
inline constexpr auto WaveLook = [](const EffectValues&, float u, float v, float t) {
    return MixedAt(u + WaveShift(v, t), v, t);
};

// The ripple: a point at distance d from the centre is read from d + amplitude x sin(60 d - 20 t)
// along the same ray.
inline float RippleAmplitude(float t) {
    return 0.03f * std::sin(std::numbers::pi_v<float> * t);
}
inline constexpr auto RippleLook = [](const EffectValues&, float u, float v, float t) {
    const float d = Distance(u, v, 0.5f, 0.5f);
    const float amount = RippleAmplitude(t) * std::sin(d * 60.0f - t * 20.0f);
    const float k = d > 0 ? (d + amount) / d : 1.0f;
    return MixedAt(0.5f + (u - 0.5f) * k, 0.5f + (v - 0.5f) * k, t);
};

// The blur: the mean of kBlurSteps copies scaled about the centre by 1 .. 1 - strength x 7 / 8.
inline constexpr int kBlurSteps = 8;
inline float BlurStrength(float t) {
    return 0.15f * std::sin(std::numbers::pi_v<float> * t);
}
inline float BlurScale(float strength, int step) {
    return 1 - strength * static_cast<float>(step) / kBlurSteps;
}
inline constexpr auto BlurLook = [](const EffectValues&, float u, float v, float t) {
    const float strength = BlurStrength(t);
    Look<kBlurSteps> look;
    look.mix = t;
    for (int i = 0; i < kBlurSteps; ++i) {
        const float k = BlurScale(strength, i);
        look.Add(true, 0.5f + (u - 0.5f) * k, 0.5f + (v - 0.5f) * k);
    }
    return look;
};

// Gives "wave", "ripple" and "radialblur", registered from their looks, their whole-row paths.
void AddDistortionRows(EffectLibrary& library);

}  // namespace kav::d3d::effects
