/*
 * Turns one row of a mask picture into a grey per pixel, and those greys into 8-bit weights at
 * progress t. Row calls Greys, which settles the texel columns (PlaceColumns), fetches the one or
 * two mask rows needed (LineOf) and mixes them into greys_ (MixRows), from which Row derives the
 * weights. Column places and sampled mask rows are kept between calls, so target rows falling
 * between the same mask rows need no new sampling. The order matters: kept mask rows are indexed
 * by the kept columns and are dropped whenever those are placed again.
 */
#include "platform/d3d/mask_weights.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d/pixel.h"
#include "platform/d3d/sampler.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kav::d3d {

namespace {

// Far outside the picture every address is its edge (or a repeat): held to a range an int takes.
constexpr float kFar = 1 << 24;

// The texel a point sample at coordinate c of a picture `size` texels across falls in.
int PointTexel(float c, int size) {
    // Clamped before the cast, since converting a float outside int's range is undefined.
    return static_cast<int>(Floor(std::clamp(c * static_cast<float>(size), -kFar, kFar)));
}

// The grey of a sample of red r and alpha a, as the mask transitions read it.
float Grey(float r, float a, bool darkFirst) {
    // Red is divided by alpha to undo premultiplication: red 64 at alpha 128 gives 0.5. Alpha 0
    // counts as grey 0 before the flip below, so a fully transparent sample ends as 0 with
    // darkFirst and 1 without.
    const float g = a > 0 ? std::clamp(r / a, 0.0f, 1.0f) : 0.0f;
    return darkFirst ? g : 1 - g;
}

// The soft form ramps from 255 at grey softT - kMaskEdge down to 0 at softT. Row passes softT = t
// * (1 + kMaskEdge), so the ramp starts wholly below the greys at t = 0 and has passed even grey 1
// at t = 1.
uint8_t Weight(float grey, float t, float softT, bool soft) {
    if (!soft) return grey < t ? 255 : 0;
    return static_cast<uint8_t>(ToByte((softT - grey) / kMaskEdge));
}

}  // namespace

// opaque_ is ORed into each texel read, so a format without alpha reads as alpha 255 whatever its
// top byte holds.
MaskWeights::MaskWeights(const Surface& mask, const LookSampling& sampling, bool darkFirst, bool soft)
    : mask_(mask),
      sampling_(sampling),
      darkFirst_(darkFirst),
      soft_(soft),
      opaque_(mask.format() == Format::X8R8G8B8 ? 0xFF000000u : 0u) {}

void MaskWeights::PlaceColumns(const TriangleSetup& setup, int y, int x0, int x1) {
    const bool fixed = setup.u.ay == 0;
    // With ay 0, u is the same on every target row, so equal a0 and ax mean equal column places. A
    // plane that changes with y is placed anew on each call.
    const bool samePlane =
        fixed && fixed_ && planeA0_ == setup.u.a0 && planeAx_ == setup.u.ax && first_ <= last_;
    if (samePlane && x0 >= first_ && x1 <= last_) return;
    // Columns of the same plane found before are found again, with the new ones beside them.
    const int from = samePlane ? std::min(x0, first_) : x0;
    // The kept range stays contiguous: holding 10..19 and asked for 40..50, it becomes 10..50, gap
    // included.
    const int to = samePlane ? std::max(x1, last_) : x1;
    first_ = from;
    last_ = to;
    fixed_ = fixed;
    planeA0_ = setup.u.a0;
    planeAx_ = setup.u.ax;
    const auto count = static_cast<size_t>(to - from + 1);
    left_.resize(count);
    right_.resize(count);
    weight_.resize(count);
    centre_.resize(count);
    const int w = mask_.width(), h = mask_.height();
    for (size_t j = 0; j < count; ++j) {
        const float u = setup.u.At(from + static_cast<int>(j), y);
        if (sampling_.linear) {
            const LinearPlace p = PlaceLinear(u, 0.0f, w, h);
            left_[j] = looks::Address(p.x, w, sampling_.addressU);
            right_[j] = looks::Address(p.x + 1, w, sampling_.addressU);
            weight_[j] = p.ax;
            // All bits or none rather than a bool, so that MixRows can use it directly as a lane
            // mask.
            centre_[j] = p.ax < kTexelCentre ? ~0u : 0u;
        } else {
            // Both sides on one texel at weight 0 make the mixed levels equal the texel's own.
            left_[j] = right_[j] = looks::Address(PointTexel(u, w), w, sampling_.addressU);
            weight_[j] = 0;
            centre_[j] = ~0u;
        }
    }
    // The lines were sampled for the former columns, so none may be matched by row number any
    // more; -1 marks them empty.
    for (Line& line : lines_)
        line.row = -1;
}

// Returns the kept line for a mask row, or samples it over the line that does not hold `keep`.
// Going from rows 5 and 6 to 6 and 7, row 6 is found and 7 replaces 5. Kept levels are not read
// from the mask again.
const MaskWeights::Line& MaskWeights::LineOf(int row, int keep) {
    for (const Line& line : lines_) {
        if (line.row == row) return line;
    }
    Line& line = lines_[0].row == keep ? lines_[1] : lines_[0];
    const auto count = left_.size();
    line.red.resize(count);
    line.alpha.resize(count);
    line.mixedRed.resize(count);
    line.mixedAlpha.resize(count);
    const uint32_t* texels = mask_.Row(row);
    constexpr float k = 1.0f / 255.0f;
    size_t j = 0;
#if defined(__SSE2__)
    // Four columns at a time: their texels read one by one, their levels turned and mixed together, in
    // the same float steps as one column alone.
    const __m128i level = _mm_set1_epi32(0xFF);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(opaque_));
    const __m128 scale = _mm_set1_ps(k), one = _mm_set1_ps(1.0f);
    for (; j + 4 <= count; j += 4) {
        const __m128i p = _mm_or_si128(
            _mm_setr_epi32(static_cast<int>(texels[left_[j]]), static_cast<int>(texels[left_[j + 1]]),
                           static_cast<int>(texels[left_[j + 2]]), static_cast<int>(texels[left_[j + 3]])),
            opaque);
        const __m128i q = _mm_or_si128(
            _mm_setr_epi32(static_cast<int>(texels[right_[j]]), static_cast<int>(texels[right_[j + 1]]),
                           static_cast<int>(texels[right_[j + 2]]), static_cast<int>(texels[right_[j + 3]])),
            opaque);
        const auto red = [&](__m128i c) {
            return _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(c, 16), level)), scale);
        };
        const auto alpha = [&](__m128i c) {
            return _mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(c, 24)), scale);
        };
        const __m128 wx = _mm_loadu_ps(weight_.data() + j);
        const __m128 wl = _mm_sub_ps(one, wx);
        const __m128 r0 = red(p), a0 = alpha(p), r1 = red(q), a1 = alpha(q);
        _mm_storeu_ps(line.red.data() + j, r0);
        _mm_storeu_ps(line.alpha.data() + j, a0);
        // Premultiplied red and alpha are mixed separately and divided only later, so transparent
        // texels don't pull the grey: opaque full red halfway to a transparent black texel gives
        // 0.5 / 0.5 = 1, not 0.5.
        _mm_storeu_ps(line.mixedRed.data() + j, _mm_add_ps(_mm_mul_ps(r0, wl), _mm_mul_ps(r1, wx)));
        _mm_storeu_ps(line.mixedAlpha.data() + j, _mm_add_ps(_mm_mul_ps(a0, wl), _mm_mul_ps(a1, wx)));
    }
#endif
    for (; j < count; ++j) {
        const uint32_t p = texels[left_[j]] | opaque_;
        const uint32_t q = texels[right_[j]] | opaque_;
        const float r0 = static_cast<float>((p >> 16) & 0xFF) * k, a0 = static_cast<float>(p >> 24) * k;
        const float r1 = static_cast<float>((q >> 16) & 0xFF) * k, a1 = static_cast<float>(q >> 24) * k;
        const float wx = weight_[j];
        line.red[j] = r0;
        line.alpha[j] = a0;
        line.mixedRed[j] = r0 * (1 - wx) + r1 * wx;
        line.mixedAlpha[j] = a0 * (1 - wx) + a1 * wx;
    }
    line.row = row;
    return line;
}

void MaskWeights::MixRows(const Line& top, const Line& bottom, float ay, bool centre, int x0, int x1) {
    // The lines start at column first_, not x0: with first_ 10 and x0 14, reading starts at index
    // 4. PlaceColumns must already have covered x0 .. x1.
    const auto first = static_cast<size_t>(x0 - first_);
    const int count = x1 - x0 + 1;
    greys_.resize(static_cast<size_t>(count));
    const float* red = top.red.data() + first;
    const float* alpha = top.alpha.data() + first;
    const float* topRed = top.mixedRed.data() + first;
    const float* topAlpha = top.mixedAlpha.data() + first;
    const float* bottomRed = bottom.mixedRed.data() + first;
    const float* bottomAlpha = bottom.mixedAlpha.data() + first;
    const uint32_t* onCentre = centre_.data() + first;
    const float wy = ay, wt = 1 - ay;
    int i = 0;
#if defined(__SSE2__)
    const __m128 down = _mm_set1_ps(wy), up = _mm_set1_ps(wt);
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    // A pixel takes the unmixed texel only if both its row and its column lie on a centre, hence
    // the AND below.
    const __m128i rowCentre = _mm_set1_epi32(centre ? -1 : 0);
    for (; i + 4 <= count; i += 4) {
        __m128 r = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(topRed + i), up),
                              _mm_mul_ps(_mm_loadu_ps(bottomRed + i), down));
        __m128 a = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(topAlpha + i), up),
                              _mm_mul_ps(_mm_loadu_ps(bottomAlpha + i), down));
        // On a texel's centre the texel itself, unmixed.
        const __m128 direct = _mm_castsi128_ps(
            _mm_and_si128(rowCentre, _mm_loadu_si128(reinterpret_cast<const __m128i*>(onCentre + i))));
        r = _mm_or_ps(_mm_and_ps(direct, _mm_loadu_ps(red + i)), _mm_andnot_ps(direct, r));
        a = _mm_or_ps(_mm_and_ps(direct, _mm_loadu_ps(alpha + i)), _mm_andnot_ps(direct, a));
        __m128 g = _mm_min_ps(_mm_max_ps(_mm_div_ps(r, a), zero), one);
        // Where alpha is 0 the division gave infinity or NaN; the mask turns that lane into 0, as
        // Grey does, and it must come before the flip.
        g = _mm_and_ps(g, _mm_cmpgt_ps(a, zero));
        if (!darkFirst_) g = _mm_sub_ps(one, g);
        _mm_storeu_ps(greys_.data() + i, g);
    }
#endif
    for (; i < count; ++i) {
        const bool direct = centre && onCentre[i] != 0;
        const float r = direct ? red[i] : topRed[i] * wt + bottomRed[i] * wy;
        const float a = direct ? alpha[i] : topAlpha[i] * wt + bottomAlpha[i] * wy;
        greys_[static_cast<size_t>(i)] = Grey(r, a, darkFirst_);
    }
}

// Returns false, with `greys` untouched, when v varies along the row or the range is empty.
// Otherwise `greys` needs room for x1 - x0 + 1 floats, or may be null to leave the result in
// greys_ alone.
bool MaskWeights::Greys(const TriangleSetup& setup, int y, int x0, int x1, float* greys) {
    // Along the row the mask's vertical coordinate must stay put: one or two mask rows serve it.
    if (setup.v.ax != 0 || x1 < x0) return false;
    PlaceColumns(setup, y, x0, x1);
    const int h = mask_.height();
    const float v = setup.v.At(x0, y);
    int top = 0, bottom = 0;
    float ay = 0;
    bool centre = true;
    if (sampling_.linear) {
        const LinearPlace p = PlaceLinear(0.0f, v, mask_.width(), h);
        top = looks::Address(p.y, h, sampling_.addressV);
        bottom = looks::Address(p.y + 1, h, sampling_.addressV);
        ay = p.ay;
        centre = p.ay < kTexelCentre;
    } else {
        // One row serves as both; ay stays 0 and centre true, so MixRows takes the texels as they
        // are.
        top = bottom = looks::Address(PointTexel(v, h), h, sampling_.addressV);
    }
    const Line& upper = LineOf(top, bottom);
    // Naming `top` as the row to keep stops this call from overwriting the line `upper` refers to.
    const Line& lower = LineOf(bottom, top);
    MixRows(upper, lower, ay, centre, x0, x1);
    if (greys != nullptr) std::memcpy(greys, greys_.data(), greys_.size() * sizeof(float));
    return true;
}

bool MaskWeights::Row(const TriangleSetup& setup, int y, int x0, int x1, float t, uint8_t* weights) {
    if (!Greys(setup, y, x0, x1, nullptr)) return false;
    const int count = x1 - x0 + 1;
    const float* greys = greys_.data();
    const float softT = t * (1 + kMaskEdge);
    int i = 0;
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const __m128 progress = _mm_set1_ps(t), softProgress = _mm_set1_ps(softT);
    const __m128 edge = _mm_set1_ps(kMaskEdge), levels = _mm_set1_ps(255.0f), round = _mm_set1_ps(8388608.0f);
    const __m128i level = _mm_set1_epi32(255);
    for (; i + 4 <= count; i += 4) {
        const __m128 g = _mm_loadu_ps(greys + i);
        __m128i k;
        if (!soft_) {
            k = _mm_and_si128(_mm_castps_si128(_mm_cmplt_ps(g, progress)), level);
        } else {
            // ToByte, four at a time: held to 0 .. 1, times 255, rounded to a whole level.
            const __m128 s = _mm_min_ps(_mm_max_ps(_mm_div_ps(_mm_sub_ps(softProgress, g), edge), zero), one);
            // Floats from 2^23 up have no fraction bits, so adding 2^23 rounds to a whole number
            // and subtracting it brings that back: 127.6 becomes 8388736, then 128. The truncating
            // conversion then loses nothing.
            k = _mm_cvttps_epi32(_mm_sub_ps(_mm_add_ps(_mm_mul_ps(s, levels), round), round));
        }
        k = _mm_packs_epi32(k, k);
        const int four = _mm_cvtsi128_si32(_mm_packus_epi16(k, k));
        // Exactly four bytes are written, at any alignment, so the output is not overrun.
        std::memcpy(weights + i, &four, 4);
    }
#endif
    for (; i < count; ++i)
        weights[i] = Weight(greys[i], t, softT, soft_);
    return true;
}

}  // namespace kav::d3d
