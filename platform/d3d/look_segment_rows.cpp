// The rows of a transition drawn as the segments of its looks (look_segments.h): a segment that steps
// one texel a pixel is an offset copy (or a mix of two neighbouring texel rows or columns at one
// weight), any other a mapped run.
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/d3d/effect_rows.h"
#include "platform/d3d/mapped_row.h"

namespace kav::d3d {

namespace {

// Places further out than this (in texels) are left to the mapped run.
constexpr double kOffsetFar = 1 << 24;
// A segment's step may stray from one texel by this much over its length.
constexpr double kStepStray = 1.0 / 1024;
// With nearest sampling, a place this near a texel edge is left to the mapped run, which asks the
// look function.
constexpr double kNearestEdge = 1.0 / 64;

// The first texel of a segment that steps one texel a pixel along one texel row, at one pair of
// weights all along.
std::optional<LookTexel> OffsetRun(const LookSegment& s, const Surface& picture,
                                   const LookSampling& sampling) {
    const SegmentMap& map = s.look.map;
    if (s.look.shade != 1 || !map.Level()) return std::nullopt;
    const double w = picture.width(), h = picture.height();
    if (std::abs(map.u.b * w - 1) * (s.x1 - s.x0 + 1) > kStepStray) return std::nullopt;
    const double half = sampling.linear ? 0.5 : 0.0;
    const double fx = map.U(s.x0) * w - half, fy = map.V(s.x0) * h - half;
    if (!(std::abs(fx) < kOffsetFar && std::abs(fy) < kOffsetFar)) return std::nullopt;
    double x = std::floor(fx), y = std::floor(fy);
    LookTexel t;
    t.kind = s.look.kind;
    if (sampling.linear) {
        const auto weight = [](double fraction, double& at) {
            auto k = std::lround(fraction * 256);
            if (k == 256) {
                at += 1;
                k = 0;
            }
            return static_cast<uint16_t>(k);
        };
        t.wx = weight(fx - x, x);
        t.wy = weight(fy - y, y);
    } else {
        const auto nearEdge = [](double fraction) {
            return fraction < kNearestEdge || fraction > 1 - kNearestEdge;
        };
        if (nearEdge(fx - x) || nearEdge(fy - y)) return std::nullopt;
    }
    t.x = static_cast<int32_t>(x);
    t.y = static_cast<int32_t>(y);
    return t;
}

// A column's colour from the look function, as the look rows give it.
class ExactLooks final : public ExactColumns {
  public:
    ExactLooks(const RowLooks& looks, const LookRowArgs& row) : looks_(looks), row_(row) {}

    uint32_t Colour(int x) const override {
        LookTexel t;
        LookRowArgs one = row_;
        one.x0 = one.x1 = x;
        looks_.Resolve(one, &t);
        return LookColour(row_.pictures, row_.sampling, t);
    }

  private:
    const RowLooks& looks_;
    const LookRowArgs& row_;
};

}  // namespace

bool EffectRows::DrawSegments(int y, int x0, int x1, const TriangleSetup& setup) {
    const Surface& in = *lookPictures_[0].surface;
    const Surface& out = *lookPictures_[1].surface;
    const SegmentRowArgs row{
        values_, setup, y, x0, x1, {in.width(), out.width()}, {in.height(), out.height()}};
    if (!form_.segments->Split(row, segments_)) return false;
    for (int i = 0; i < segments_.count; ++i)
        DrawSegment(segments_.at[static_cast<size_t>(i)], y, setup);
    return true;
}

void EffectRows::DrawSegment(const LookSegment& segment, int y, const TriangleSetup& setup) {
    uint32_t* row = target_.Row(y);
    const bool over = targetOp_ == RowOp::Over;
    if (segment.look.kind == LookTexel::kNothing) {
        // Transparent: laid over, the target stays (given full alpha on an opaque target).
        const uint32_t opaque = opaqueTarget_ ? 0xFF000000u : 0u;
        for (int x = segment.x0; x <= segment.x1; ++x)
            row[x] = (over ? row[x] : 0u) | opaque;
        return;
    }
    const LookPicture& picture = lookPictures_[segment.look.kind];
    if (const auto first = OffsetRun(segment, *picture.surface, sampling_);
        first && DrawLookRun(&*first, y, segment.x0, segment.x1)) {
        return;
    }
    const LookRowArgs looks{values_, setup, lookPictures_, sampling_, y, segment.x0, segment.x1};
    const ExactLooks exact(*form_.looks, looks);
    const MappedRun run{picture, sampling_, segment.look.map, ToByte(segment.look.shade),
                        LayDown{alpha_, over, opaqueTarget_}};
    DrawMappedRun(run, row, segment.x0, segment.x1, exact, mapped_);
}

}  // namespace kav::d3d
