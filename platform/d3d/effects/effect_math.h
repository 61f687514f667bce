#pragma once
// Small helpers shared by the pixel programs.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/d3d/effect_library.h"

namespace kav::d3d::effects {

inline float Clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}
inline float Fract(float x) {
    return x - Floor(x);
}

// The same value as std::hypot gives for floats (the squares and their sum are exact in double),
// without its call: the circle tests run on every pixel of a row.
inline float Distance(float u, float v, float cu, float cv) {
    const double du = u - cu, dv = v - cv;
    return static_cast<float>(std::sqrt(du * du + dv * dv));
}

// Transition progress 0..1 from the percent value.
inline float Progress01(const PixelInput& in) {
    return Clamp01(in.values.progress / 100.0f);
}

// The outgoing picture; taken as opaque when it is a video frame.
inline Color Outgoing(const PixelInput& in, float u, float v) {
    Color c = in.Sample(Param::BaseTexb, u, v);
    if (in.values.useAlphaTexb) c.a = 1.0f;
    return c;
}
inline Color Outgoing(const PixelInput& in) {
    return Outgoing(in, in.u, in.v);
}
inline Color Incoming(const PixelInput& in, float u, float v) {
    return in.Sample(Param::BaseTex, u, v);
}
inline Color Incoming(const PixelInput& in) {
    return Incoming(in, in.u, in.v);
}

// The effect's output at the effect's opacity.
inline Color Out(const PixelInput& in, Color c) {
    return c * in.values.alpha;
}

// A deterministic value 0..1 for an integer.
inline float Hash01(int i) {
    uint32_t x = static_cast<uint32_t>(i) * 2654435761u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    return static_cast<float>(x & 0xFFFF) / 65535.0f;
}

}  // namespace kav::d3d::effects
