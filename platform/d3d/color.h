#pragma once
// A colour as the pixel programs compute it, and the arithmetic they share.

namespace kav::d3d {

// A colour with premultiplied alpha, channels 0..1.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    friend Color operator*(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
    friend Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
};

// std::floor without the library call that the baseline instruction set needs for it: the same value
// for every float (whole numbers, and values too large to hold a fraction, are their own floor).
[[gnu::always_inline]] inline float Floor(float x) {
    constexpr float kWhole = 8388608.0f;  // 2^23: from here on every float is whole
    if (!(x > -kWhole && x < kWhole)) return x;
    const float t = static_cast<float>(static_cast<int>(x));
    if (t == x) return x;  // keeps the sign of a zero
    return t > x ? t - 1 : t;
}

inline Color Lerp(Color from, Color to, float t) {
    return from * (1 - t) + to * t;
}

}  // namespace kav::d3d
