#include "platform/d3d/mapped_row.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/d3d/fade_row.h"
#include "platform/d3d/pixel.h"

namespace kav::d3d {

namespace {

constexpr double kRunOne = 4294967296.0;  // 1 in 32.32 fixed point
// Places further out than this (in texels) go through the look function.
constexpr double kRunFar = 1 << 24;
// With nearest sampling, fractions of a texel this near an edge go through the look function: far
// more than the few float roundings by which the look function's place may differ from the map's.
constexpr uint32_t kRunEdge = 1u << 26;  // 1/64 texel

bool NearEdge(uint32_t fraction) {
    return fraction < kRunEdge || fraction > ~uint32_t{0} - kRunEdge;
}

// A place in texels split into its texel and the fraction past it (32 bits), without a library call.
struct Split {
    int texel;
    uint32_t fraction;
};

[[gnu::always_inline]] inline Split SplitPlace(double f) {
    constexpr double kBias = kRunFar;  // made positive, truncation is the floor
    const auto fixed = static_cast<int64_t>((std::clamp(f, -kRunFar, kRunFar) + kBias) * kRunOne);
    return Split{static_cast<int>((fixed >> 32) - static_cast<int64_t>(kBias)), static_cast<uint32_t>(fixed)};
}

// The 8-bit weight of the next texel, rounded; a rounded 256 moves to the next texel at 0.
[[gnu::always_inline]] inline uint32_t Weight(int& texel, uint32_t fraction) {
    auto weight = static_cast<uint32_t>((static_cast<uint64_t>(fraction) + (1u << 23)) >> 24);
    if (weight == 256) {
        ++texel;
        weight = 0;
    }
    return weight;
}

// A texel row and the one below it, and the weight of the one below.
struct RowPlace {
    const uint32_t* top;
    const uint32_t* bottom;
    uint32_t weight;
};

[[gnu::always_inline]] inline RowPlace LinearRow(const Surface& s, TextureAddress mode, double fy) {
    Split at = SplitPlace(fy);
    const uint32_t weight = Weight(at.texel, at.fraction);
    const int h = s.height();
    return RowPlace{s.Row(looks::Address(at.texel, h, mode)), s.Row(looks::Address(at.texel + 1, h, mode)),
                    weight};
}

// Texel x and the one right of it on a texel row, addressed.
[[gnu::always_inline]] inline void Pair(const uint32_t* r, int x, int w, TextureAddress mode, uint32_t& a,
                                        uint32_t& b) {
    if (static_cast<unsigned>(x) < static_cast<unsigned>(w - 1)) {
        a = r[x];
        b = r[x + 1];
    } else {
        a = r[looks::Address(x, w, mode)];
        b = r[looks::Address(x + 1, w, mode)];
    }
}

// The bilinear sample at texel x (weight wx) between two texel rows, addressed: the rows mixed
// first, then the columns, each as MixTexels rounds.
[[gnu::always_inline]] inline uint32_t Bilinear(const RowPlace& r, int x, uint32_t wx, int w,
                                                TextureAddress mode) {
#if defined(__SSE2__)
    if (static_cast<unsigned>(x) < static_cast<unsigned>(w - 1)) {
        // Both texel pairs in 16-bit lanes: each pair mixed down the rows, then across.
        const __m128i zero = _mm_setzero_si128();
        const __m128i top =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r.top + x)), zero);
        const __m128i bottom =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r.bottom + x)), zero);
        const __m128i round = _mm_set1_epi16(128);
        const __m128i down = _mm_srli_epi16(
            _mm_add_epi16(
                _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(256 - r.weight))),
                              _mm_mullo_epi16(bottom, _mm_set1_epi16(static_cast<short>(r.weight)))),
                round),
            8);
        const __m128i across =
            _mm_mullo_epi16(down, _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - wx)),
                                                     _mm_set1_epi16(static_cast<short>(wx))));
        const __m128i sum =
            _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(across, _mm_srli_si128(across, 8)), round), 8);
        return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, zero)));
    }
#endif
    uint32_t p00, p10, p01, p11;
    Pair(r.top, x, w, mode, p00, p10);
    Pair(r.bottom, x, w, mode, p01, p11);
    return looks::MixTexels(looks::MixTexels(p00, p01, r.weight), looks::MixTexels(p10, p11, r.weight), wx);
}

[[gnu::always_inline]] inline void Finish(const MappedRun& run, uint32_t c, uint32_t& target) {
    if (run.shade != 255) c = (ScalePixel(c, run.shade) & 0x00FFFFFFu) | (c & 0xFF000000u);
    run.layDown.Put(c, target);
}

// out[i] = MixTexels(a[i], b[i], w), four at a time.
void MixRows(const uint32_t* a, const uint32_t* b, uint32_t w, uint32_t* out, int count) {
    int i = 0;
#if defined(__SSE2__)
    // Each channel in a 16-bit lane: a x (256 - w) + b x w + 128 stays below 2^16.
    const __m128i wa = _mm_set1_epi16(static_cast<short>(256 - w));
    const __m128i wb = _mm_set1_epi16(static_cast<short>(w));
    const __m128i round = _mm_set1_epi16(128);
    const __m128i zero = _mm_setzero_si128();
    const auto mix = [&](__m128i p, __m128i q) {
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(p, wa), _mm_mullo_epi16(q, wb)), round), 8);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i lo = mix(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero));
        const __m128i hi = mix(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i)
        out[i] = looks::MixTexels(a[i], b[i], w);
}

// out[i] = texels[k] mixed with texels[k + 1] at the weight of place pos + i x step (32.32 texels,
// k its texel), as MixTexels rounds; every pair read lies in texels[0 .. count - 1].
void ResampleRow(const uint32_t* texels, int64_t pos, int64_t step, uint32_t* out, int n) {
    int i = 0;
#if defined(__SSE2__)
    // Each pixel's two texels interleaved channel by channel in 16-bit lanes, weighed by one
    // multiply-add: a x (256 - w) + b x w in a 32-bit lane a channel.
    const __m128i zero = _mm_setzero_si128();
    const __m128i round = _mm_set1_epi32(128);
    const auto mixed = [&](int64_t at) {
        int k = static_cast<int>(at >> 32);
        const uint32_t w = Weight(k, static_cast<uint32_t>(at));
        const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + k));
        const __m128i pair = _mm_unpacklo_epi8(_mm_unpacklo_epi8(x, _mm_srli_epi64(x, 32)), zero);
        const __m128i weights = _mm_set1_epi32(static_cast<int>((w << 16) | (256 - w)));
        return _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(pair, weights), round), 8);
    };
    for (; i + 4 <= n; i += 4, pos += 4 * step) {
        const __m128i lo = _mm_packs_epi32(mixed(pos), mixed(pos + step));
        const __m128i hi = _mm_packs_epi32(mixed(pos + 2 * step), mixed(pos + 3 * step));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i, pos += step) {
        int k = static_cast<int>(pos >> 32);
        const uint32_t w = Weight(k, static_cast<uint32_t>(pos));
        out[i] = looks::MixTexels(texels[k], texels[k + 1], w);
    }
}

// Shades `n` colours (premultiplied, read with the picture's forced alpha) and lays them onto the
// target. At full alpha, four opaque colours are stored as they stand (laid over, they cover the
// target); the rest go through the fade's lay-down, which rounds as LayDown does.
void LayRow(const MappedRun& run, uint32_t* colours, uint32_t* target, int n) {
    if (run.shade != 255) {
        for (int i = 0; i < n; ++i)
            colours[i] = (ScalePixel(colours[i], run.shade) & 0x00FFFFFFu) | (colours[i] & 0xFF000000u);
    }
    FadeRow lay;
    lay.k = 255;  // the incoming colours alone, as they stand
    lay.alpha = run.layDown.alpha;
    lay.incomingAlpha = lay.outgoingAlpha = run.picture.forceAlpha;
    lay.over = run.layDown.over;
    lay.opaqueTarget = run.layDown.opaqueTarget;
    int i = 0;
#if defined(__SSE2__)
    if (lay.alpha == 255) {
        const __m128i force = _mm_set1_epi32(static_cast<int>(lay.incomingAlpha));
        const __m128i opaque = _mm_set1_epi32(lay.opaqueTarget ? static_cast<int>(0xFF000000u) : 0);
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        for (; i + 4 <= n; i += 4) {
            const __m128i c =
                _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(colours + i)), force);
            if (lay.over && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(c, alpha), alpha)) != 0xFFFF) {
                DrawFadeRow(lay, colours + i, colours + i, target + i, 4);
                continue;
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_or_si128(c, opaque));
        }
    }
#endif
    if (i < n) DrawFadeRow(lay, colours + i, colours + i, target + i, n - i);
}

// One texel row pair along the run. Where the run reads a stretch of texels no longer than a few
// times its own, the two rows are mixed at their one weight first; the columns are then mixed at
// each pixel's weight into a row of colours (both by vector code), which is laid down in one pass.
// Pixels whose texels need addressing go one by one.
void DrawLevel(const MappedRun& run, uint32_t* row, int x0, int x1, int64_t pos, int64_t step,
               std::vector<uint32_t>& scratch) {
    const Surface& s = *run.picture.surface;
    const int w = s.width();
    const TextureAddress mode = run.sampling.addressU;
    const RowPlace r = LinearRow(s, run.sampling.addressV, run.map.V(x0) * s.height() - 0.5);
    const int n = x1 - x0 + 1;
    const int64_t end = pos + step * (x1 - x0);
    // Texels lo .. hi hold every pair the run reads inside the picture.
    const int lo = std::max(0, static_cast<int>(std::min(pos, end) >> 32));
    const int hi = std::min(w - 1, static_cast<int>(std::max(pos, end) >> 32) + 2);
    int count = hi - lo + 1;
    bool mix = r.weight != 0;
    if (count < 2 || (mix && count > 4 * n + 16)) {
        count = 0;  // every pixel one by one
    }
    if (scratch.size() < static_cast<size_t>(count + n)) scratch.resize(static_cast<size_t>(count + n));
    uint32_t* line = scratch.data() + count;
    const uint32_t* texels = r.top + lo;
    if (mix && count != 0) {
        MixRows(r.top + lo, r.bottom + lo, r.weight, scratch.data(), count);
        texels = scratch.data();
    }
    // The pixels whose pair lies inside lo .. hi: from `first` to `last`, as the places run monotonic.
    const auto inside = [&](int64_t at) {
        int k = static_cast<int>(at >> 32);
        Weight(k, static_cast<uint32_t>(at));
        return k >= lo && k + 1 <= hi;
    };
    int first = 0, last = n - 1;
    if (count == 0) {
        first = n;
    } else {
        while (first < n && !inside(pos + step * first))
            ++first;
        while (last >= first && !inside(pos + step * last))
            --last;
    }
    const auto one = [&](int i) {
        int xi = static_cast<int>((pos + step * i) >> 32);
        const uint32_t wx = Weight(xi, static_cast<uint32_t>(pos + step * i));
        line[i] = Bilinear(r, xi, wx, w, mode);
    };
    for (int i = 0; i < first; ++i)
        one(i);
    if (last >= first) {
        const int64_t at = pos + step * first - (static_cast<int64_t>(lo) << 32);
        if (step == int64_t{1} << 32) {
            // One texel a pixel: one weight all along.
            int k = static_cast<int>(at >> 32);
            const uint32_t wx = Weight(k, static_cast<uint32_t>(at));
            MixRows(texels + k, texels + k + 1, wx, line + first, last - first + 1);
        } else {
            ResampleRow(texels, at, step, line + first, last - first + 1);
        }
    }
    for (int i = std::max(first, last + 1); i < n; ++i)
        one(i);
    LayRow(run, line, row + x0, n);
}

// A texel row pair for each pixel (the door's narrowing height), into a row of colours laid down in
// one pass. Where four pixels in a row all lie between the first and the last texel row, their rows
// and weights are worked out together in floats (within a thousandth of a texel of the doubles). The
// texel rows slant across the picture, so the texels the next target row reads (a row or so further
// down) are fetched ahead.
void DrawSloped(const MappedRun& run, uint32_t* row, int x0, int x1, int64_t pos, int64_t step,
                std::vector<uint32_t>& scratch) {
    const Surface& s = *run.picture.surface;
    const int w = s.width(), h = s.height();
    const int n = x1 - x0 + 1;
    if (scratch.size() < static_cast<size_t>(n)) scratch.resize(static_cast<size_t>(n));
    uint32_t* line = scratch.data();
    const auto one = [&](int i) {
        const RowPlace r = LinearRow(s, run.sampling.addressV, run.map.V(x0 + i) * h - 0.5);
        int xi = static_cast<int>(pos >> 32);
        const uint32_t wx = Weight(xi, static_cast<uint32_t>(pos));
        line[i] = Bilinear(r, xi, wx, w, run.sampling.addressU);
        pos += step;
    };
    int i = 0;
#if defined(__SSE2__)
    const SegmentMap& map = run.map;
    const __m128 lanes = _mm_setr_ps(0, 1, 2, 3);
    const __m128 wStep = _mm_set1_ps(static_cast<float>(map.w.b));
    const __m128 vStep = _mm_set1_ps(static_cast<float>(map.v.b * h));
    const __m128 bend = _mm_set1_ps(static_cast<float>(map.bend * h));
    const __m128 first = _mm_setzero_ps();
    // Two rows short of the last, so that the rows fetched ahead lie inside the picture too.
    const __m128 last = _mm_set1_ps(static_cast<float>(h - 3));
    const uint32_t* texels = s.Row(0);
    const ptrdiff_t pitch = s.pitch() / 4;
    alignas(16) int32_t rows[4];
    alignas(16) int32_t weights[4];
    for (; i + 4 <= n; i += 4) {
        const int x = x0 + i;
        const __m128 width =
            _mm_add_ps(_mm_set1_ps(static_cast<float>(map.w.At(x))), _mm_mul_ps(lanes, wStep));
        const __m128 fy = _mm_add_ps(_mm_set1_ps(static_cast<float>(map.v.At(x) * h - 0.5)),
                                     _mm_add_ps(_mm_mul_ps(lanes, vStep), _mm_div_ps(bend, width)));
        if (_mm_movemask_ps(_mm_and_ps(_mm_cmpge_ps(fy, first), _mm_cmplt_ps(fy, last))) != 0xF) {
            for (int k = 0; k < 4; ++k)
                one(i + k);
            continue;
        }
        // Positive, so truncation is the floor; a weight of 256 is the row below.
        const __m128i y = _mm_cvttps_epi32(fy);
        const __m128 fraction = _mm_sub_ps(fy, _mm_cvtepi32_ps(y));
        _mm_store_si128(reinterpret_cast<__m128i*>(rows), y);
        _mm_store_si128(
            reinterpret_cast<__m128i*>(weights),
            _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(fraction, _mm_set1_ps(256)), _mm_set1_ps(0.5f))));
        for (int k = 0; k < 4; ++k, pos += step) {
            const uint32_t* top = texels + rows[k] * pitch;
            int xi = static_cast<int>(pos >> 32);
            const uint32_t wx = Weight(xi, static_cast<uint32_t>(pos));
            if (static_cast<unsigned>(xi) < static_cast<unsigned>(w))
                _mm_prefetch(reinterpret_cast<const char*>(top + 2 * pitch + xi), _MM_HINT_T0);
            line[i + k] = Bilinear(RowPlace{top, top + pitch, static_cast<uint32_t>(weights[k])}, xi, wx, w,
                                   run.sampling.addressU);
        }
    }
#endif
    for (; i < n; ++i)
        one(i);
    LayRow(run, line, row + x0, n);
}

void DrawNearest(const MappedRun& run, uint32_t* row, int x0, int x1, int64_t pos, int64_t step,
                 const ExactColumns& exact) {
    const Surface& s = *run.picture.surface;
    const int w = s.width(), h = s.height();
    for (int x = x0; x <= x1; ++x, pos += step) {
        const Split y = SplitPlace(run.map.V(x) * h);
        if (NearEdge(static_cast<uint32_t>(pos)) || NearEdge(y.fraction)) {
            run.layDown.Put(exact.Colour(x), row[x]);
            continue;
        }
        const uint32_t* r = s.Row(looks::Address(y.texel, h, run.sampling.addressV));
        Finish(
            run,
            r[looks::Address(static_cast<int>(pos >> 32), w, run.sampling.addressU)] | run.picture.forceAlpha,
            row[x]);
    }
}

}  // namespace

void DrawMappedRun(const MappedRun& run, uint32_t* row, int x0, int x1, const ExactColumns& exact,
                   std::vector<uint32_t>& scratch) {
    if (x1 < x0) return;
    const int w = run.picture.surface->width();
    const double half = run.sampling.linear ? 0.5 : 0.0;
    const double first = run.map.U(x0) * w - half;
    const double last = run.map.U(x1) * w - half;
    if (!(std::abs(first) < kRunFar && std::abs(last) < kRunFar)) {
        for (int x = x0; x <= x1; ++x)
            run.layDown.Put(exact.Colour(x), row[x]);
        return;
    }
    const auto pos = static_cast<int64_t>(std::llround(first * kRunOne));
    const auto step = static_cast<int64_t>(std::llround(run.map.u.b * w * kRunOne));
    if (!run.sampling.linear) {
        DrawNearest(run, row, x0, x1, pos, step, exact);
    } else if (run.map.Level()) {
        DrawLevel(run, row, x0, x1, pos, step, scratch);
    } else {
        DrawSloped(run, row, x0, x1, pos, step, scratch);
    }
}

}  // namespace kav::d3d
