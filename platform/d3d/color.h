#pragma once
// A colour as the pixel programs compute it.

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

inline Color Lerp(Color from, Color to, float t) {
    return from * (1 - t) + to * t;
}

}  // namespace kav::d3d
