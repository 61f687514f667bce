// The rows of a continuous movement: the outgoing page shifted by any share of its extent, whole
// texels or not, the incoming page adjoining it. A row is cut into runs of one page each, every pixel
// placed on its page as the pixel program places it (movement_place.h); a run at a whole texel is a
// texel copy, one between texels a mix of two neighbouring texel columns (or rows) at one weight, as
// the linear filter samples there. The pixels at a page's ends, whose second texel is addressed
// (clamped or repeated), are runs of their own.
#include <algorithm>
#include <cmath>

#include "platform/d3d/effect_rows.h"
#include "platform/d3d/fade_row.h"
#include "platform/d3d/look_rows.h"
#include "platform/d3d/movement_place.h"
#include "platform/d3d/pixel.h"
#include "platform/d3d/sampler.h"

namespace kav::d3d {

namespace {

// The weight of the second texel, 0..256, of a sample that lies `ax` of the way towards it.
uint32_t WeightOf(float ax) {
    return ax < kTexelCentre ? 0u : static_cast<uint32_t>(ax * 256.0f + 0.5f);
}

}  // namespace

bool EffectRows::DrawMovement(int y, int x0, int x1, const TriangleSetup& setup) {
    const Texture* in = values_.texture(Param::BaseTexa);
    const Texture* out = values_.texture(Param::BaseTexb);
    if (in == nullptr || out == nullptr) return false;
    const Surface& a = in->surface();
    const Surface& b = out->surface();
    if (&a == &target_ || &b == &target_ || !IsArgb(a) || !IsArgb(b) || a.width() != b.width() ||
        a.height() != b.height() || b.width() <= 0 || b.height() <= 0) {
        return false;
    }
    const int w = b.width(), h = b.height();
    const auto step = TexelForTexel(setup, y, w, h);
    if (!step) return false;
    const float shift = MovementShift(values_);
    if (!std::isfinite(shift)) return false;
    // The colourful forms: each page's mask page, of the page's size, and the colour picture.
    const Surface* maskA = nullptr;
    const Surface* maskB = nullptr;
    if (form_.colourful) {
        maskA = MaskOf(Param::BaseTexc, a);
        maskB = MaskOf(Param::BaseTexd, b);
        if (maskA == nullptr || maskB == nullptr || !PlaceColour(y, x0, x1, setup)) return false;
    }
    const auto address = [](int i, int size, TextureAddress mode) { return looks::Address(i, size, mode); };

    // Every run of the row is found and checked before anything is drawn.
    int count = 0;
    const auto add = [&](const MovedRun& run) {
        if (count == kMovedRuns) return false;
        movedRuns_[count++] = run;
        return true;
    };
    if (!form_.horizontal) {
        // The whole row lies on one texel row of one page, or between two.
        const MovedCoordinate moved = MoveAlong(setup.v.At(x0, y), shift, form_.forward);
        int row = 0;
        uint32_t weight = 0;
        if (sampling_.linear) {
            const LinearPlace place = PlaceLinear(setup.u.At(x0, y), moved.along, w, h);
            row = place.y;
            weight = WeightOf(place.ay);
        } else {
            row = static_cast<int>(Floor(moved.along * static_cast<float>(h)));
        }
        if (weight >= 256) {
            ++row;
            weight = 0;
        }
        if (x0 + step->column < 0 || x1 + step->column >= w) return false;
        const int first = address(row, h, sampling_.addressV);
        const int second = weight == 0 ? first : address(row + 1, h, sampling_.addressV);
        add(MovedRun{x0, x1, moved.page != 0, step->column, first, step->column, second, weight});
    } else {
        if (step->row < 0 || step->row >= h) return false;
        const float v = setup.v.At(x0, y);
        // The page of a column; the pages follow one another along the row (-1, then 0, then 1).
        const auto pageAt = [&](int x) { return MoveAlong(setup.u.At(x, y), shift, form_.forward).page; };
        // The first column of x0 .. x1 + 1 whose page is `page` or a later one.
        const auto firstOf = [&](int page) {
            int lo = x0, hi = x1 + 1;
            while (lo < hi) {
                const int mid = lo + (hi - lo) / 2;
                if (pageAt(mid) >= page) {
                    hi = mid;
                } else {
                    lo = mid + 1;
                }
            }
            return lo;
        };
        const int starts[4] = {x0, firstOf(0), firstOf(1), x1 + 1};
        for (int p = 0; p < 3; ++p) {
            const int from = starts[p];
            const int to = starts[p + 1] - 1;
            if (from > to) continue;
            // Where the run's first pixel samples its page; the rest step one texel a pixel.
            const MovedCoordinate moved = MoveAlong(setup.u.At(from, y), shift, form_.forward);
            int texel = 0;
            uint32_t weight = 0;
            if (sampling_.linear) {
                const LinearPlace place = PlaceLinear(moved.along, v, w, h);
                texel = place.x;
                weight = WeightOf(place.ax);
            } else {
                texel = static_cast<int>(Floor(moved.along * static_cast<float>(w)));
            }
            if (weight >= 256) {
                ++texel;
                weight = 0;
            }
            const int column = texel - from;
            const bool incoming = p != 1;
            const int reach = weight == 0 ? 0 : 1;  // the second texel's column past the first
            // Columns whose texels all lie on the page; the one before and the one after them may
            // reach past its ends.
            const int inFrom = std::max(from, -column);
            const int inTo = std::min(to, w - 1 - reach - column);
            const auto addressed = [&](int x) {
                const int t0 = address(x + column, w, sampling_.addressU);
                const int t1 = address(x + column + reach, w, sampling_.addressU);
                return add(MovedRun{x, x, incoming, t0 - x, step->row, t1 - x, step->row, weight});
            };
            if (inFrom - from > 1 || to - inTo > 1) return false;
            for (int x = from; x <= to;) {
                if (x < inFrom || x > inTo) {
                    if (!addressed(x)) return false;
                    ++x;
                    continue;
                }
                if (!add(MovedRun{x, inTo, incoming, column, step->row, column + reach, step->row, weight}))
                    return false;
                x = inTo + 1;
            }
        }
    }

    for (int r = 0; r < count; ++r) {
        const MovedRun& run = movedRuns_[r];
        const Surface& page = run.incoming ? a : b;
        const bool mixed = run.weight != 0 && (run.column != run.secondColumn || run.row != run.secondRow);
        if (!mixed) {
            const Placed placed{&page, TexelStep{run.column, run.row}};
            if (form_.colourful) {
                DrawColoured(placed, run.incoming ? *maskA : *maskB, placed.step, y, run.x0, run.x1);
            } else {
                DrawPicture(placed, y, run.x0, run.x1, false);
            }
            continue;
        }
        const int n = run.x1 - run.x0 + 1;
        const uint32_t pageAlpha = page.format() == Format::X8R8G8B8 ? 0xFF000000u : 0u;
        const uint32_t* first = page.Row(run.row) + run.x0 + run.column;
        const uint32_t* second = page.Row(run.secondRow) + run.x0 + run.secondColumn;
        FlushCompositors();
        if (!form_.colourful) {
            FadeRow mix;
            mix.k = (run.weight * 255 + 128) >> 8;
            mix.alpha = alpha_;
            mix.incomingAlpha = pageAlpha;
            mix.outgoingAlpha = pageAlpha;
            mix.over = targetOp_ == RowOp::Over;
            mix.opaqueTarget = opaqueTarget_;
            DrawFadeRow(mix, second, first, target_.Row(y) + run.x0, n);
            continue;
        }
        // The page and its mask page sampled between their texels, then coloured.
        const Surface& mask = run.incoming ? *maskA : *maskB;
        const uint32_t maskAlpha = mask.format() == Format::X8R8G8B8 ? 0xFF000000u : 0u;
        const uint32_t* maskFirst = mask.Row(run.row) + run.x0 + run.column;
        const uint32_t* maskSecond = mask.Row(run.secondRow) + run.x0 + run.secondColumn;
        mixedPage_.resize(static_cast<size_t>(n));
        mixedMask_.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            mixedPage_[static_cast<size_t>(i)] =
                looks::MixTexels(first[i] | pageAlpha, second[i] | pageAlpha, run.weight);
            mixedMask_[static_cast<size_t>(i)] =
                looks::MixTexels(maskFirst[i] | maskAlpha, maskSecond[i] | maskAlpha, run.weight);
        }
        DrawColouredPixels(mixedPage_.data(), 0, mixedMask_.data(), 0, y, run.x0, run.x1);
    }
    return true;
}

}  // namespace kav::d3d
