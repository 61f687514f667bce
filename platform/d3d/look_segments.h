#pragma once
// The rows of a transition whose looks fall, along a row, into a few segments that each show one
// picture (or nothing) placed by a simple map of the column: an offset, a scale, or a height that
// narrows along the row. A plan, written beside the look function from the same geometry, tells the
// segments of a row; each boundary is then checked against the look function itself on the pixels
// either side of it (and moved by a pixel where its floats fall the other way), and each segment's
// picture and map against the look at its ends and its middle. So the look function runs a few times
// a row, and the device draws each segment as a whole (an offset copy, a scaled row), with the
// pixels the look function would choose; a row whose plan does not hold goes pixel by pixel.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <utility>

#include "platform/d3d/effect_look.h"
#include "platform/d3d/look_rows.h"
#include "platform/d3d/rasterizer.h"

namespace kav::d3d {

// a + b x.
struct Line {
    double a = 0;
    double b = 0;
    double At(double x) const { return a + b * x; }
    Line operator+(double k) const { return {a + k, b}; }
    Line operator*(double k) const { return {a * k, b * k}; }
    friend Line operator-(double k, const Line& l) { return {k - l.a, -l.b}; }
};

// Where column x of a segment samples its picture: (u(x), v(x) + bend / w(x)).
struct SegmentMap {
    Line u;
    Line v;
    double bend = 0;
    Line w{1, 0};
    double U(double x) const { return u.At(x); }
    double V(double x) const { return bend == 0 ? v.At(x) : v.At(x) + bend / w.At(x); }
    // One texel row along the whole segment.
    bool Level() const { return v.b == 0 && bend == 0; }
};

// What a segment shows.
struct SegmentLook {
    LookTexel::Kind kind = LookTexel::kNothing;  // kIncoming, kOutgoing or kNothing
    float shade = 1;
    SegmentMap map;
};

// Columns x0 .. x1 of a row showing one segment look.
struct LookSegment {
    int x0 = 0;
    int x1 = 0;
    SegmentLook look;
};

struct SegmentList {
    static constexpr int kCapacity = 8;
    std::array<LookSegment, kCapacity> at{};
    int count = 0;
};

// The row a plan splits: the pixel at column x has the coordinates (u(x), v).
struct PlanRow {
    Line u;
    double v = 0;
};

// A row's segments as planned, in column order: each holds the columns below its end (and at or past
// the previous segment's end).
class RowPlan {
  public:
    static constexpr double kRowEnd = std::numeric_limits<double>::infinity();

    // False when the plan holds too many segments.
    bool Add(double end, const SegmentLook& look) {
        if (count_ == SegmentList::kCapacity) return false;
        if (count_ > 0) end = std::max(end, pieces_[static_cast<size_t>(count_ - 1)].first);
        pieces_[static_cast<size_t>(count_++)] = {end, look};
        return true;
    }

    // Splits the columns where g(x) crosses each of `thresholds` (rising): look(k) where g is below
    // thresholds[k] and not below the one before, look(n) past the last; added in column order, so
    // where g falls along the row the last comes first.
    template <class LookFor>
    bool Split(const Line& g, std::initializer_list<double> thresholds, LookFor look) {
        const int n = static_cast<int>(thresholds.size());
        const double* th = thresholds.begin();
        if (g.b == 0 || !std::isfinite(g.b)) {
            int k = 0;
            while (k < n && !(g.a < th[k]))
                ++k;
            return Add(kRowEnd, look(k));
        }
        const auto column = [&](double value) { return (value - g.a) / g.b; };
        for (int i = 0; i <= n; ++i) {
            const int k = g.b > 0 ? i : n - i;
            const double end = i == n ? kRowEnd : column(th[g.b > 0 ? k : k - 1]);
            if (!Add(end, look(k))) return false;
        }
        return true;
    }

    int count() const { return count_; }
    const std::pair<double, SegmentLook>& operator[](int i) const { return pieces_[static_cast<size_t>(i)]; }

  private:
    std::array<std::pair<double, SegmentLook>, SegmentList::kCapacity> pieces_{};
    int count_ = 0;
};

// The picture of `kind` at the pixel's own place along the row.
inline SegmentLook InPlace(LookTexel::Kind kind, const PlanRow& row) {
    return SegmentLook{kind, 1, SegmentMap{row.u, Line{row.v, 0}}};
}

// What a row is split from.
struct SegmentRowArgs {
    const EffectValues& values;
    const TriangleSetup& setup;
    int y;
    int x0;
    int x1;
    int width[2];  // of the incoming and the outgoing picture
    int height[2];
};

class RowSegments {
  public:
    virtual ~RowSegments() = default;
    // Columns x0 .. x1 of row y as segments in column order, every column in one, each checked
    // against the look function; false where the row does not split so.
    virtual bool Split(const SegmentRowArgs& row, SegmentList& out) const = 0;
};

// `LookFn` is the transition's whole look function, a callable of (const EffectValues&, float u,
// float v) -> Look<N>; `PlanFn` a callable of (const EffectValues&, const PlanRow&, float t, RowPlan&)
// -> bool that plans a row for 0 < t < 1 (at the ends one picture shows in place).
template <class LookFn, class PlanFn>
class RowSegmentsOf final : public RowSegments {
  public:
    RowSegmentsOf(LookFn look, PlanFn plan) : look_(std::move(look)), plan_(std::move(plan)) {}

    bool Split(const SegmentRowArgs& row, SegmentList& out) const override {
        const TriangleSetup& setup = row.setup;
        // The pixels of a row share one v.
        if (std::abs(setup.v.ax) > 1e-9 || row.x1 < row.x0) return false;
        const PlanRow line{Line{setup.u.a0 + setup.u.ay * row.y, setup.u.ax},
                           setup.v.a0 + setup.v.ay * row.y};
        const float t = std::clamp(row.values.progress / 100.0f, 0.0f, 1.0f);
        RowPlan plan;
        if (t <= 0 || t >= 1) {
            plan.Add(RowPlan::kRowEnd, InPlace(t <= 0 ? LookTexel::kOutgoing : LookTexel::kIncoming, line));
        } else if (!plan_(row.values, line, t, plan)) {
            return false;
        }
        // Whole columns: a segment holds the columns below its end.
        out.count = 0;
        int start = row.x0;
        for (int i = 0; i < plan.count(); ++i) {
            const double end = i + 1 == plan.count() ? RowPlan::kRowEnd : plan[i].first;
            if (std::isnan(end)) return false;
            const int next = static_cast<int>(std::clamp(std::ceil(end), double(start), double(row.x1) + 1));
            if (next > start)
                out.at[static_cast<size_t>(out.count++)] = LookSegment{start, next - 1, plan[i].second};
            start = next;
        }
        // Each boundary where the look function puts it, each segment checked at its ends and middle.
        for (int i = 0; i + 1 < out.count; ++i) {
            LookSegment& left = out.at[static_cast<size_t>(i)];
            LookSegment& right = out.at[static_cast<size_t>(i + 1)];
            int b = right.x0;
            for (int moves = 0; moves < kMoves; ++moves) {
                if (b < right.x1 && Shows(row, left.look, b) && !Shows(row, right.look, b)) {
                    ++b;
                } else if (b - 1 > left.x0 && Shows(row, right.look, b - 1) &&
                           !Shows(row, left.look, b - 1)) {
                    --b;
                } else {
                    break;
                }
            }
            left.x1 = b - 1;
            right.x0 = b;
        }
        for (int i = 0; i < out.count; ++i) {
            const LookSegment& s = out.at[static_cast<size_t>(i)];
            if (s.x1 < s.x0 || !Shows(row, s.look, s.x0) || !Shows(row, s.look, s.x1) ||
                !Shows(row, s.look, (s.x0 + s.x1) / 2)) {
                return false;
            }
        }
        return true;
    }

  private:
    // How far a boundary may move from its plan, in pixels.
    static constexpr int kMoves = 3;
    // How far the look function's tap may lie from the segment's map, in texels.
    static constexpr double kTexels = 1.0 / 16;

    // Whether the look function shows `look` at column x of the row.
    bool Shows(const SegmentRowArgs& row, const SegmentLook& look, int x) const {
        const auto l = look_(row.values, row.setup.u.At(x, row.y), row.setup.v.At(x, row.y));
        if (l.count == 0 || look.kind == LookTexel::kNothing)
            return l.count == 0 && look.kind == LookTexel::kNothing;
        if (l.count != 1 || l.mix >= 0 || l.shade != look.shade) return false;
        const Tap& tap = l.taps[0];
        const int kind = tap.incoming ? LookTexel::kIncoming : LookTexel::kOutgoing;
        if (kind != look.kind) return false;
        return std::abs(tap.u - look.map.U(x)) * row.width[kind] <= kTexels &&
               std::abs(tap.v - look.map.V(x)) * row.height[kind] <= kTexels;
    }

    LookFn look_;
    PlanFn plan_;
};

template <class LookFn, class PlanFn>
std::shared_ptr<const RowSegments> MakeRowSegments(LookFn look, PlanFn plan) {
    return std::make_shared<const RowSegmentsOf<LookFn, PlanFn>>(std::move(look), std::move(plan));
}

}  // namespace kav::d3d
