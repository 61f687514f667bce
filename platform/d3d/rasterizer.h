#pragma once
// Triangle set-up and pixel coverage of the software device. Pixel centres lie on whole
// coordinates; a pixel on an edge belongs to the triangle whose inside lies below or to the right of
// it, so that two triangles sharing an edge never both draw a pixel and a quad from (x0, y0) to
// (x1, y1) covers exactly the columns x0 .. x1 - 1 and rows y0 .. y1 - 1.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/d3d/effect_library.h"
#include "platform/d3d/pixel.h"
#include "platform/d3d/surface.h"

namespace kav::d3d {

struct RasterVertex {
    float x = 0;
    float y = 0;
    float z = 0;
    float rhw = 1;
    uint32_t diffuse = 0xFFFFFFFFu;
    float u = 0;
    float v = 0;
};

enum class BlendMode { Replace, Over, Add };

// Interpolation of the vertex attributes over one triangle.
struct Interpolant {
    double a0 = 0;
    double ax = 0;
    double ay = 0;
    float At(double x, double y) const { return static_cast<float>(a0 + ax * x + ay * y); }
};

namespace detail {

inline Interpolant Plane(const RasterVertex& p0, const RasterVertex& p1, const RasterVertex& p2, float f0,
                         float f1, float f2) {
    const double x1 = p1.x - p0.x, y1 = p1.y - p0.y, x2 = p2.x - p0.x, y2 = p2.y - p0.y;
    const double det = x1 * y2 - x2 * y1;
    const double d1 = f1 - f0, d2 = f2 - f0;
    Interpolant i;
    i.ax = (d1 * y2 - d2 * y1) / det;
    i.ay = (x1 * d2 - x2 * d1) / det;
    i.a0 = f0 - i.ax * p0.x - i.ay * p0.y;
    return i;
}

inline float Channel(uint32_t c, int shift) {
    return static_cast<float>((c >> shift) & 0xFF) / 255.0f;
}

[[gnu::always_inline]] inline void BlendInto(uint32_t& dst, Color c, BlendMode mode, bool opaqueTarget) {
    Color out = c;
    if (mode == BlendMode::Over) {
        out = c + Unpack(dst) * (1.0f - c.a);
    } else if (mode == BlendMode::Add) {
        out = c + Unpack(dst);
    }
    uint32_t p = Pack(out);
    if (opaqueTarget) p |= 0xFF000000u;
    dst = p;
}

}  // namespace detail

// The attribute planes of one triangle.
struct TriangleSetup {
    Interpolant u;
    Interpolant v;
    Interpolant colour[4];  // a, r, g, b of the straight diffuse colour, 0..1
    bool flatColour = false;
    Color flat;  // straight diffuse colour when flatColour
    Color DiffuseAt(int x, int y) const {
        return flatColour
                   ? flat
                   : Color{colour[1].At(x, y), colour[2].At(x, y), colour[3].At(x, y), colour[0].At(x, y)};
    }
};

// The attribute planes of the triangle p0 p1 p2 (of any winding, not degenerate).
inline TriangleSetup SetUpTriangle(const RasterVertex& p0, const RasterVertex& p1, const RasterVertex& p2) {
    TriangleSetup setup;
    setup.u = detail::Plane(p0, p1, p2, p0.u, p1.u, p2.u);
    setup.v = detail::Plane(p0, p1, p2, p0.v, p1.v, p2.v);
    const int shifts[4] = {24, 16, 8, 0};
    for (int k = 0; k < 4; ++k) {
        setup.colour[k] =
            detail::Plane(p0, p1, p2, detail::Channel(p0.diffuse, shifts[k]),
                          detail::Channel(p1.diffuse, shifts[k]), detail::Channel(p2.diffuse, shifts[k]));
    }
    setup.flatColour = p0.diffuse == p1.diffuse && p1.diffuse == p2.diffuse;
    setup.flat = Color{detail::Channel(p0.diffuse, 16), detail::Channel(p0.diffuse, 8),
                       detail::Channel(p0.diffuse, 0), detail::Channel(p0.diffuse, 24)};
    return setup;
}

// Where a row of a triangle meets a texture of `width` x `height` texels when its coordinates step
// exactly one texel per pixel along the row and stay on one texel row: pixel x of row y shows texel
// column x + column of texel row `row`.
struct TexelStep {
    int column = 0;
    int row = 0;
};

inline std::optional<TexelStep> TexelForTexel(const TriangleSetup& setup, int y, int width, int height) {
    const double tw = width, th = height;
    const double ox = setup.u.a0 * tw - 0.5, oy = setup.v.At(0, y) * th - 0.5;
    const bool exact = std::abs(setup.u.ax * tw - 1) < 1e-6 && std::abs(setup.v.ax) < 1e-9 &&
                       std::abs(setup.u.ay) < 1e-9 && std::abs(ox - std::nearbyint(ox)) < 1e-3 &&
                       std::abs(oy - std::nearbyint(oy)) < 1e-3;
    if (!exact) return std::nullopt;
    return TexelStep{static_cast<int>(std::nearbyint(ox)), static_cast<int>(std::nearbyint(oy))};
}

// Calls `span(y, x0, x1, setup)` for every row of `target` from `bandTop` to before `bandBottom` that
// the triangle covers, with the covered columns x0 .. x1 (inclusive).
template <class Span>
void RasterizeTriangle(const Surface& target, RasterVertex p0, RasterVertex p1, RasterVertex p2, Span&& span,
                       int bandTop = 0, int bandBottom = std::numeric_limits<int>::max()) {
    const double area = (static_cast<double>(p1.x) - p0.x) * (static_cast<double>(p2.y) - p0.y) -
                        (static_cast<double>(p1.y) - p0.y) * (static_cast<double>(p2.x) - p0.x);
    if (area == 0 || !std::isfinite(area)) return;
    if (area < 0) std::swap(p1, p2);
    const RasterVertex* v[3] = {&p0, &p1, &p2};
    const TriangleSetup setup = SetUpTriangle(p0, p1, p2);

    const double minY = std::min({p0.y, p1.y, p2.y});
    const double maxY = std::max({p0.y, p1.y, p2.y});
    if (!(minY < bandBottom && maxY >= bandTop)) return;
    const int yStart = std::max({0, bandTop, static_cast<int>(std::ceil(minY))});
    const int yEnd = std::min({target.height() - 1, bandBottom - 1, static_cast<int>(std::floor(maxY))});

    for (int y = yStart; y <= yEnd; ++y) {
        double xLow = 0;
        double xHigh = target.width() - 1;
        bool empty = false;
        for (int e = 0; e < 3 && !empty; ++e) {
            const RasterVertex& a = *v[e];
            const RasterVertex& b = *v[(e + 1) % 3];
            const double dx = static_cast<double>(b.x) - a.x;
            const double dy = static_cast<double>(b.y) - a.y;
            // Inside when dx * (y - a.y) - dy * (x - a.x) > 0; a pixel on the edge counts when the
            // inward normal (-dy, dx) points down, or right on a horizontal normal.
            const bool inclusive = dx > 0 || (dx == 0 && -dy > 0);
            const double c = dx * (y - a.y);
            if (dy == 0) {
                if (c < 0 || (c == 0 && !inclusive)) empty = true;
                continue;
            }
            const double t = a.x + c / dy;  // where the edge crosses this row
            if (dy < 0) {
                xLow = std::max(xLow, inclusive ? std::ceil(t) : std::floor(t) + 1);
            } else {
                xHigh = std::min(xHigh, inclusive ? std::floor(t) : std::ceil(t) - 1);
            }
        }
        if (empty || xLow > xHigh) continue;
        span(y, static_cast<int>(xLow), static_cast<int>(xHigh), setup);
    }
}

namespace detail {

inline bool SamePlane(const Interpolant& a, const Interpolant& b) {
    constexpr double kTolerance = 1e-9;
    return std::abs(a.a0 - b.a0) <= kTolerance && std::abs(a.ax - b.ax) <= kTolerance &&
           std::abs(a.ay - b.ay) <= kTolerance;
}

}  // namespace detail

// Two triangles that halve an axis-aligned rectangle along a diagonal and share their attribute
// planes: the rectangle's bounds and the planes.
struct RectangleQuad {
    TriangleSetup setup;
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};

// The rectangle that the triangles a and b halve, when they do so and share their attribute planes.
inline std::optional<RectangleQuad> MatchRectangle(const RasterVertex& a0, const RasterVertex& a1,
                                                   const RasterVertex& a2, const RasterVertex& b0,
                                                   const RasterVertex& b1, const RasterVertex& b2) {
    const RasterVertex* all[6] = {&a0, &a1, &a2, &b0, &b1, &b2};
    double left = a0.x, right = a0.x, top = a0.y, bottom = a0.y;
    for (const RasterVertex* p : all) {
        if (!std::isfinite(p->x) || !std::isfinite(p->y)) return std::nullopt;
        left = std::min<double>(left, p->x);
        right = std::max<double>(right, p->x);
        top = std::min<double>(top, p->y);
        bottom = std::max<double>(bottom, p->y);
    }
    if (!(left < right && top < bottom)) return std::nullopt;
    // Each corner as two bits: right side, bottom side.
    auto corner = [&](const RasterVertex& p) {
        const bool atLeft = p.x == left, atRight = p.x == right, atTop = p.y == top, atBottom = p.y == bottom;
        if (!(atLeft || atRight) || !(atTop || atBottom)) return -1;
        return (atRight ? 1 : 0) | (atBottom ? 2 : 0);
    };
    auto corners = [&](const RasterVertex& p, const RasterVertex& q, const RasterVertex& r) {
        const int c[3] = {corner(p), corner(q), corner(r)};
        if (c[0] < 0 || c[1] < 0 || c[2] < 0 || c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) return 0;
        return (1 << c[0]) | (1 << c[1]) | (1 << c[2]);
    };
    const int first = corners(a0, a1, a2);
    const int second = corners(b0, b1, b2);
    // Together all four corners, and the two they share lie on a diagonal (corners 0 and 3, or 1 and 2).
    const int shared = first & second;
    if (first == 0 || second == 0 || (first | second) != 0xF || (shared != 0x9 && shared != 0x6))
        return std::nullopt;
    const TriangleSetup setup = SetUpTriangle(a0, a1, a2);
    const TriangleSetup other = SetUpTriangle(b0, b1, b2);
    if (setup.flatColour != other.flatColour || !detail::SamePlane(setup.u, other.u) ||
        !detail::SamePlane(setup.v, other.v)) {
        return std::nullopt;
    }
    for (int k = 0; k < 4; ++k) {
        if (!detail::SamePlane(setup.colour[k], other.colour[k])) return std::nullopt;
    }
    if (setup.flatColour && a0.diffuse != b0.diffuse) return std::nullopt;
    return RectangleQuad{setup, left, right, top, bottom};
}

// The pixels of `target` that the rectangle covers, by the edge rule above: columns ceil(left) ..
// ceil(right) - 1 and rows ceil(top) .. ceil(bottom) - 1, within the target (perhaps empty).
inline Rect CoveredPixels(const RectangleQuad& quad, const Surface& target) {
    const auto edge = [](double at, int low, int high) {
        return static_cast<int>(
            std::clamp(std::ceil(at), static_cast<double>(low), static_cast<double>(high)));
    };
    return Rect{edge(quad.left, 0, target.width()), edge(quad.top, 0, target.height()),
                edge(quad.right, 0, target.width()), edge(quad.bottom, 0, target.height())};
}

// Two triangles that halve an axis-aligned rectangle along a diagonal and share their attribute
// planes cover exactly the pixels of the rectangle (CoveredPixels). Calls `span(y, x0, x1, setup)`
// once for each such row from `bandTop` to before `bandBottom`, and answers true; false, with nothing
// called, for any other pair of triangles.
template <class Span>
bool RasterizeRectangle(const Surface& target, const RasterVertex& a0, const RasterVertex& a1,
                        const RasterVertex& a2, const RasterVertex& b0, const RasterVertex& b1,
                        const RasterVertex& b2, Span&& span, int bandTop = 0,
                        int bandBottom = std::numeric_limits<int>::max()) {
    const std::optional<RectangleQuad> quad = MatchRectangle(a0, a1, a2, b0, b1, b2);
    if (!quad) return false;
    const Rect pixels = CoveredPixels(*quad, target);
    const int yFirst = std::max(pixels.top, bandTop);
    const int yEnd = std::min(pixels.bottom, bandBottom);
    if (pixels.left >= pixels.right) return true;
    for (int y = yFirst; y < yEnd; ++y)
        span(y, pixels.left, pixels.right - 1, quad->setup);
    return true;
}

}  // namespace kav::d3d
