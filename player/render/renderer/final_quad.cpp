/*
 * Computes the corners and vertices of the quad that shows the frame. The corners are turned first
 * and then passed in for the turned quad; the plain quad is built beside it with the same colour
 * and texture coordinates, so the caller can draw either.
 */
#include "player/render/renderer/final_quad.h"

#include <cmath>
#include <numbers>

namespace kav::render {

point_real calcrotatepoints(int angle, int left, int top, int width, int height) {
    const double theta = angle * std::numbers::pi / 180.0;
    const double s = std::sin(theta);
    const double c = std::cos(theta);
    const double hw = width / 2.0;
    const double hh = height / 2.0;
    const double cx = hw + left;
    const double cy = hh + top;
    const std::array<std::array<double, 2>, 4> offsets{{{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}};
    point_real out;
    for (size_t i = 0; i < offsets.size(); ++i) {
        const double dx = offsets[i][0];
        const double dy = offsets[i][1];
        // For a 100 x 50 rectangle at (0, 0) turned by 90 degrees, the top-left offset (-50, -25)
        // lands at (75, -25), about the centre (50, 25).
        out[i] = {static_cast<float>(cx + dx * c - dy * s), static_cast<float>(cy + dx * s + dy * c)};
    }
    return out;
}

FinalVertices makefinalvertices(const point_real& corners, int width, uint8_t alpha, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Half a texel is 0.005 at width 100; a zero size gives 0 instead of a division by zero.
    const float du = width > 0 ? 0.5f / w : 0.0f;
    const float dv = height > 0 ? 0.5f / h : 0.0f;
    const uint32_t colour = kav::d3d::Argb(alpha, 255, 255, 255);
    // Left corners take u = du, right ones du + 1; top corners v = dv, bottom ones dv + 1.
    const std::array<std::array<float, 2>, 4> uv{{{du, dv}, {du + 1, dv}, {du + 1, dv + 1}, {du, dv + 1}}};
    const std::array<TPointReal, 4> plain{{{0, 0}, {w, 0}, {w, h}, {0, h}}};
    FinalVertices v;
    for (size_t i = 0; i < 4; ++i) {
        v.rotated[i] = {corners[i].x, corners[i].y, 0.5f, 1.0f, colour, uv[i][0], uv[i][1]};
        v.normal[i] = {plain[i].x, plain[i].y, 0.5f, 1.0f, colour, uv[i][0], uv[i][1]};
    }
    return v;
}

}  // namespace kav::render
