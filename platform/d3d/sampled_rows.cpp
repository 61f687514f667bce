#include "platform/d3d/sampled_rows.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <string_view>

#include "platform/d3d/pixel.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define KAV_WIDE_SAMPLED_ROWS 1
#endif

namespace kav::d3d {

namespace {

using looks::Address;
using looks::MixTexels;

// The two rows of each picture a texel row between them is mixed from.
struct TexelRows {
    const uint32_t* in0;
    const uint32_t* in1;
    const uint32_t* out0;
    const uint32_t* out1;
};

// The rows of both pictures at texel row y and the one below it (addressed; y's own where wy is 0).
TexelRows RowsAt(const MixedPictures& p, int y, uint32_t wy) {
    const Surface& in = *p.incoming.surface;
    const Surface& og = *p.outgoing.surface;
    const int h = in.height();
    const int r0 = Address(y, h, p.addressV), r1 = wy == 0 ? r0 : Address(y + 1, h, p.addressV);
    return {in.Row(r0), in.Row(r1), og.Row(r0), og.Row(r1)};
}

// The texel of both pictures at column c of their rows, as MixColumns gives it.
uint32_t MixedColumn(const MixedPictures& p, const TexelRows& r, int c, uint32_t wy) {
    const uint32_t i = MixTexels(r.in0[c] | p.incoming.forceAlpha, r.in1[c] | p.incoming.forceAlpha, wy);
    const uint32_t o = MixTexels(r.out0[c] | p.outgoing.forceAlpha, r.out1[c] | p.outgoing.forceAlpha, wy);
    return MixPixels(o, i, p.k);
}

// Both pictures between columns a0 and a1 of their rows, as MixShifted gives them.
uint32_t ShiftedPixel(const MixedPictures& p, const TexelRows& r, int a0, int a1, uint32_t wx, uint32_t wy) {
    const auto [in0, in1, out0, out1] = r;
    const uint32_t ia = p.incoming.forceAlpha, oa = p.outgoing.forceAlpha;
    const uint32_t i =
        MixTexels(MixTexels(in0[a0] | ia, in1[a0] | ia, wy), MixTexels(in0[a1] | ia, in1[a1] | ia, wy), wx);
    const uint32_t o = MixTexels(MixTexels(out0[a0] | oa, out1[a0] | oa, wy),
                                 MixTexels(out0[a1] | oa, out1[a1] | oa, wy), wx);
    return MixPixels(o, i, p.k);
}

// The place's fraction rounded to 1/256 texel: bits 8 and up are the texel, bits 0-7 the weight.
int64_t Place256(int64_t at) {
    return (at + (int64_t{1} << 23)) >> 24;
}

#if KAV_WIDE_SAMPLED_ROWS

// Every 16-bit lane of a x (256 - w) + b x w, / 256 rounded, for lanes holding bytes and weights w given
// as w x 128 (Weights128): a + (b - a) x w / 256 rounded as MixTexels rounds it (a weight of 256 comes
// out as b exactly).
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Mix256(__m256i a, __m256i b, __m256i w128) {
    return _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_sub_epi16(b, a), w128));
}

// Weights 0..256 in 32-bit lanes as Mix256 takes them: times 128, 256 held just below 32768.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Weights128(__m256i w) {
    return _mm256_min_epi32(_mm256_slli_epi32(w, 7), _mm256_set1_epi32(32767));
}

// The weight k (0..255) of a mix by k / 255 as Mix256 takes it, in every 16-bit lane: a mix rounded as
// MixPixels rounds it but where a x (255 - k) + b x k lies within 1/256 of a half level (then a level
// off).
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i MixWeight(uint32_t k) {
    return _mm256_set1_epi16(static_cast<int16_t>(std::min((k * 32768 + 127) / 255, 32767u)));
}

// Per-pixel weights (one 32-bit lane each, as Mix256 takes them) spread over the four 16-bit channel lanes of
// their pixel, for the pixels that unpacking the low (pixels 0, 1, 4, 5) or the high bytes (2, 3, 6, 7)
// gives.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i SpreadLow(__m256i w) {
    const __m256i order = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, 0, 1, 0, 1, 0, 1,
                                           0, 1, 4, 5, 4, 5, 4, 5, 4, 5);
    return _mm256_shuffle_epi8(w, order);
}
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i SpreadHigh(__m256i w) {
    const __m256i order = _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13, 8, 9, 8, 9,
                                           8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13);
    return _mm256_shuffle_epi8(w, order);
}

// Eight pixels, each given `alpha`.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i LoadOr(const uint32_t* at, __m256i alpha) {
    return _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), alpha);
}

// Whether any lane of first is below 0 or any of second above last.
[[gnu::target("avx2"), gnu::always_inline]] inline bool Outside(__m256i first, __m256i second, __m256i last) {
    const __m256i below = _mm256_cmpgt_epi32(_mm256_setzero_si256(), first);
    return _mm256_movemask_epi8(_mm256_or_si256(below, _mm256_cmpgt_epi32(second, last))) != 0;
}

// Places before texel 0 moved to texel 0 at weight 0, places from texel `beforeLast` + 1 on moved to
// `beforeLast` at weight 256: the same sample of a clamped picture, from a pair of texels inside it.
[[gnu::target("avx2"), gnu::always_inline]] inline void EdgeInside(__m256i& texel, __m256i& weight,
                                                                   __m256i beforeLast) {
    const __m256i before = _mm256_cmpgt_epi32(_mm256_setzero_si256(), texel);
    const __m256i after = _mm256_cmpgt_epi32(texel, beforeLast);
    texel = _mm256_min_epi32(_mm256_max_epi32(texel, _mm256_setzero_si256()), beforeLast);
    weight = _mm256_andnot_si256(before, weight);
    weight = _mm256_blendv_epi8(weight, _mm256_set1_epi32(256), after);
}

// The two texels at a, then the two at b.
[[gnu::target("avx2"), gnu::always_inline]] inline __m128i Pair(const uint32_t* a, const uint32_t* b) {
    const __m128d low = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)));
    return _mm_castpd_si128(_mm_loadh_pd(low, reinterpret_cast<const double*>(b)));
}

// 16-bit lanes holding the left and the right texel of two pixels (after unpacking), mixed from top to
// bottom by weightY, then from left to right by weightX (each as Mix256 takes it): each pixel's result in
// the low four lanes of its half.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Across(__m256i top, __m256i bottom,
                                                                  __m256i weightY, __m256i weightX) {
    const __m256i columns = Mix256(top, bottom, weightY);
    return Mix256(columns, _mm256_bsrli_epi128(columns, 8), weightX);
}

// Four pixels' pairs of neighbouring texels from `bits` at texel offsets a, b, c, d, each given `alpha`:
// the pairs of a and b in the low half, of c and d in the high half.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Pairs(const uint32_t* bits, const int32_t* at,
                                                                 __m256i alpha) {
    return _mm256_or_si256(
        _mm256_set_m128i(Pair(bits + at[2], bits + at[3]), Pair(bits + at[0], bits + at[1])), alpha);
}

// Four pixels read bilinearly from the pairs of their top and bottom texels (as Pairs gives them) by
// their weights wx and wy (0..256 in 32-bit lanes 0, 1, 4 and 5), in 16-bit lanes: the pixels in order.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Bilinear4(__m256i top, __m256i bottom, __m256i wx,
                                                                     __m256i wy) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i firstY = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1,
                                            0, 1, 0, 1, 0, 1, 0, 1, 0, 1);
    const __m256i secondY = _mm256_setr_epi8(4, 5, 4, 5, 4, 5, 4, 5, 4, 5, 4, 5, 4, 5, 4, 5, 4, 5, 4, 5, 4, 5,
                                             4, 5, 4, 5, 4, 5, 4, 5, 4, 5);
    const __m256i x = Weights128(wx), y = Weights128(wy);
    const __m256i first = Across(_mm256_unpacklo_epi8(top, zero), _mm256_unpacklo_epi8(bottom, zero),
                                 _mm256_shuffle_epi8(y, firstY), _mm256_shuffle_epi8(x, firstY));
    const __m256i second = Across(_mm256_unpackhi_epi8(top, zero), _mm256_unpackhi_epi8(bottom, zero),
                                  _mm256_shuffle_epi8(y, secondY), _mm256_shuffle_epi8(x, secondY));
    return _mm256_unpacklo_epi64(first, second);
}

[[gnu::target("avx2")]] void MixColumnsWide(const MixedPictures& p, const uint32_t* in0, const uint32_t* in1,
                                            const uint32_t* out0, const uint32_t* out1, uint32_t wy,
                                            int count, uint32_t* out) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i w = _mm256_set1_epi16(static_cast<int16_t>(std::min(wy * 128, 32767u)));
    const __m256i k = MixWeight(p.k);
    const __m256i inAlpha = _mm256_set1_epi32(static_cast<int>(p.incoming.forceAlpha));
    const __m256i outAlpha = _mm256_set1_epi32(static_cast<int>(p.outgoing.forceAlpha));
    for (int i = 0; i + 8 <= count; i += 8) {
        const __m256i a0 = LoadOr(in0 + i, inAlpha), b0 = LoadOr(out0 + i, outAlpha);
        __m256i lo, hi;
        if (wy == 0) {
            lo = Mix256(_mm256_unpacklo_epi8(b0, zero), _mm256_unpacklo_epi8(a0, zero), k);
            hi = Mix256(_mm256_unpackhi_epi8(b0, zero), _mm256_unpackhi_epi8(a0, zero), k);
        } else {
            const __m256i a1 = LoadOr(in1 + i, inAlpha), b1 = LoadOr(out1 + i, outAlpha);
            const __m256i inLo = Mix256(_mm256_unpacklo_epi8(a0, zero), _mm256_unpacklo_epi8(a1, zero), w);
            const __m256i inHi = Mix256(_mm256_unpackhi_epi8(a0, zero), _mm256_unpackhi_epi8(a1, zero), w);
            const __m256i outLo = Mix256(_mm256_unpacklo_epi8(b0, zero), _mm256_unpacklo_epi8(b1, zero), w);
            const __m256i outHi = Mix256(_mm256_unpackhi_epi8(b0, zero), _mm256_unpackhi_epi8(b1, zero), w);
            lo = Mix256(outLo, inLo, k);
            hi = Mix256(outHi, inHi, k);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
    }
}

// Eight pixels of one picture read between the columns at r0 and r0 + 1 by `across`, mixed first from
// r0 down to r1 by `down` where `vertical` (each weight as Mix256 takes it), in 16-bit lanes: the low and
// the high halves.
[[gnu::target("avx2"), gnu::always_inline]] inline void Shifted8(const uint32_t* r0, const uint32_t* r1,
                                                                 bool vertical, __m256i across, __m256i down,
                                                                 __m256i alpha, __m256i& lo, __m256i& hi) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i left = LoadOr(r0, alpha), right = LoadOr(r0 + 1, alpha);
    __m256i leftLo = _mm256_unpacklo_epi8(left, zero), leftHi = _mm256_unpackhi_epi8(left, zero);
    __m256i rightLo = _mm256_unpacklo_epi8(right, zero), rightHi = _mm256_unpackhi_epi8(right, zero);
    if (vertical) {
        const __m256i belowLeft = LoadOr(r1, alpha), belowRight = LoadOr(r1 + 1, alpha);
        leftLo = Mix256(leftLo, _mm256_unpacklo_epi8(belowLeft, zero), down);
        leftHi = Mix256(leftHi, _mm256_unpackhi_epi8(belowLeft, zero), down);
        rightLo = Mix256(rightLo, _mm256_unpacklo_epi8(belowRight, zero), down);
        rightHi = Mix256(rightHi, _mm256_unpackhi_epi8(belowRight, zero), down);
    }
    lo = Mix256(leftLo, rightLo, across);
    hi = Mix256(leftHi, rightHi, across);
}

// count >= 8 pixels of MixShifted whose columns lie inside the rows given, eight at a time (the last
// block drawn again over the pixels before it where count is not a multiple of eight).
[[gnu::target("avx2")]] void MixShiftedWide(const MixedPictures& p, const uint32_t* in0, const uint32_t* in1,
                                            const uint32_t* out0, const uint32_t* out1, uint32_t wx,
                                            uint32_t wy, int count, uint32_t* out) {
    const __m256i across = _mm256_set1_epi16(static_cast<int16_t>(std::min(wx * 128, 32767u)));
    const __m256i down = _mm256_set1_epi16(static_cast<int16_t>(std::min(wy * 128, 32767u)));
    const __m256i k = MixWeight(p.k);
    const __m256i inAlpha = _mm256_set1_epi32(static_cast<int>(p.incoming.forceAlpha));
    const __m256i outAlpha = _mm256_set1_epi32(static_cast<int>(p.outgoing.forceAlpha));
    const bool vertical = wy != 0;
    for (int i = 0;; i += 8) {
        i = std::min(i, count - 8);
        __m256i inLo, inHi, outLo, outHi;
        Shifted8(in0 + i, in1 + i, vertical, across, down, inAlpha, inLo, inHi);
        Shifted8(out0 + i, out1 + i, vertical, across, down, outAlpha, outLo, outHi);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_packus_epi16(Mix256(outLo, inLo, k), Mix256(outHi, inHi, k)));
        if (i + 8 >= count) break;
    }
}

// 0 <= step <= one texel: the eight places of a block lie within eight texels of the first.
// The offsets of a block's eight places from its first, in 1/2^24 texel, for a step of 0 .. 1 texel in
// 32.32 (the bits below 1/2^24 dropped: they move a place by less than 1/2^21 texel).
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Offsets8(int64_t step) {
    return _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7),
                              _mm256_set1_epi32(static_cast<int32_t>(step >> 8)));
}

// Eight pixels of `row` read from the place `first` (32.32, half a 1/256 texel added) on by the offsets
// of Offsets8, in 16-bit lanes: pixels 0, 1, 4, 5 in lo, 2, 3, 6, 7 in hi.
[[gnu::target("avx2"), gnu::always_inline]] inline void Resample8(const uint32_t* row, int64_t first,
                                                                  __m256i offsets, __m256i& lo, __m256i& hi) {
    const __m256i zero = _mm256_setzero_si256();
    const auto texel = static_cast<int32_t>(first >> 32);
    // The places from the texel in 1/2^24 texel: the column in bits 24 and up (0..7), the weight in 16-23.
    const __m256i places =
        _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(first) >> 8)), offsets);
    const __m256i columns = _mm256_srli_epi32(places, 24);
    const __m256i w = Weights128(_mm256_and_si256(_mm256_srli_epi32(places, 16), _mm256_set1_epi32(0xFF)));
    const __m256i left = _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + texel)), columns);
    const __m256i right = _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + texel + 1)), columns);
    lo = Mix256(_mm256_unpacklo_epi8(left, zero), _mm256_unpacklo_epi8(right, zero), SpreadLow(w));
    hi = Mix256(_mm256_unpackhi_epi8(left, zero), _mm256_unpackhi_epi8(right, zero), SpreadHigh(w));
}

// 0 <= step <= one texel: the eight places of a block lie within eight texels of the first.
[[gnu::target("avx2")]] void ResampleRowWide(const uint32_t* row, int64_t at, int64_t step, int count,
                                             uint32_t* out) {
    const __m256i offsets = Offsets8(step);
    for (int i = 0; i + 8 <= count; i += 8) {
        __m256i lo, hi;
        Resample8(row, at + i * step + (int64_t{1} << 23), offsets, lo, hi);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
    }
}

// ResampleRowWide adding each pixel's channels to `sums` as AddChannels adds them.
[[gnu::target("avx2")]] void ResampleAddingWide(const uint32_t* row, int64_t at, int64_t step, int count,
                                                uint16_t* sums) {
    const __m256i offsets = Offsets8(step);
    for (int i = 0; i + 8 <= count; i += 8) {
        __m256i lo, hi;
        Resample8(row, at + i * step + (int64_t{1} << 23), offsets, lo, hi);
        auto* first = reinterpret_cast<__m256i*>(sums + 4 * i);
        auto* second = reinterpret_cast<__m256i*>(sums + 4 * i + 16);
        _mm256_storeu_si256(
            first, _mm256_add_epi16(_mm256_loadu_si256(first), _mm256_permute2x128_si256(lo, hi, 0x20)));
        _mm256_storeu_si256(
            second, _mm256_add_epi16(_mm256_loadu_si256(second), _mm256_permute2x128_si256(lo, hi, 0x31)));
    }
}

// Mixes both pictures at places until the first block of eight that reads texels outside them; `done`
// tells how many pixels it drew.
[[gnu::target("avx2")]] void MixPlacesWide(const MixedPictures& p, const RowPlaces& places, int count,
                                           uint32_t* out, int& done) {
    const Surface& s = *p.incoming.surface;
    const int pitch = s.pitch() / 4;
    const uint32_t* in = p.incoming.surface->Row(0);
    const uint32_t* og = p.outgoing.surface->Row(0);
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i lastX = _mm256_set1_epi32(s.width() - 1), lastY = _mm256_set1_epi32(s.height() - 1);
    const __m256i beforeLastX = _mm256_set1_epi32(s.width() - 2),
                  beforeLastY = _mm256_set1_epi32(s.height() - 2);
    // A clamped picture one texel wide or high has no pair inside it.
    const bool clampU = p.addressU == TextureAddress::Clamp && s.width() > 1;
    const bool clampV = p.addressV == TextureAddress::Clamp && s.height() > 1;
    const __m256i rowStep = _mm256_set1_epi32(pitch);
    const __m256i k = MixWeight(p.k);
    const __m256i inAlpha = _mm256_set1_epi32(static_cast<int>(p.incoming.forceAlpha));
    const __m256i outAlpha = _mm256_set1_epi32(static_cast<int>(p.outgoing.forceAlpha));
    // The weights of pixels 0-3 and of 4-7 in the lanes Bilinear4 reads.
    const __m256i firstHalf = _mm256_setr_epi32(0, 1, 0, 0, 2, 3, 0, 0);
    const __m256i secondHalf = _mm256_setr_epi32(4, 5, 0, 0, 6, 7, 0, 0);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(places.x + i));
        __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(places.y + i));
        __m256i wx = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(places.wx + i));
        __m256i wy = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(places.wy + i));
        // Clamped, a place beyond an edge reads the edge's texel: the pair inside the picture next to the
        // edge, weighted wholly to that texel. Repeated, those blocks go a pixel at a time.
        if (clampU) {
            EdgeInside(x, wx, beforeLastX);
        } else if (Outside(x, _mm256_add_epi32(x, one), lastX)) {
            break;
        }
        if (clampV) {
            EdgeInside(y, wy, beforeLastY);
        } else if (Outside(y, _mm256_add_epi32(y, one), lastY)) {
            break;
        }
        alignas(32) int32_t at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at),
                           _mm256_add_epi32(_mm256_mullo_epi32(y, rowStep), x));
        __m256i mixed[2];
        for (int half = 0; half < 2; ++half) {
            const int32_t* four = at + 4 * half;
            const __m256i order = half == 0 ? firstHalf : secondHalf;
            const __m256i wx4 = _mm256_permutevar8x32_epi32(wx, order);
            const __m256i wy4 = _mm256_permutevar8x32_epi32(wy, order);
            const __m256i incoming =
                Bilinear4(Pairs(in, four, inAlpha), Pairs(in + pitch, four, inAlpha), wx4, wy4);
            const __m256i outgoing =
                Bilinear4(Pairs(og, four, outAlpha), Pairs(og + pitch, four, outAlpha), wx4, wy4);
            mixed[half] = Mix256(outgoing, incoming, k);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_permute4x64_epi64(_mm256_packus_epi16(mixed[0], mixed[1]), 0xD8));
    }
    done = i;
}

[[gnu::target("avx2")]] void MixRowsWide(const uint32_t* outgoing, const uint32_t* incoming, uint32_t k,
                                         int count, uint32_t* out) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i k16 = MixWeight(k);
    for (int i = 0; i + 8 <= count; i += 8) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(outgoing + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(incoming + i));
        const __m256i lo = Mix256(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), k16);
        const __m256i hi = Mix256(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), k16);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
    }
}

[[gnu::target("avx2")]] void AddChannelsWide(const uint32_t* row, int count, uint16_t* sums) {
    for (int i = 0; i + 4 <= count; i += 4) {
        auto* at = reinterpret_cast<__m256i*>(sums + 4 * i);
        const __m256i channels =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)));
        _mm256_storeu_si256(at, _mm256_add_epi16(_mm256_loadu_si256(at), channels));
    }
}

[[gnu::target("avx2")]] void MeanChannelsWide(const uint16_t* sums, int shift, int count, uint32_t* out) {
    const __m256i half = _mm256_set1_epi16(static_cast<int16_t>((1 << shift) >> 1));
    const __m128i by = _mm_cvtsi32_si128(shift);
    for (int i = 0; i + 8 <= count; i += 8) {
        const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sums + 4 * i));
        const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sums + 4 * i + 16));
        const __m256i packed = _mm256_packus_epi16(_mm256_srl_epi16(_mm256_add_epi16(first, half), by),
                                                   _mm256_srl_epi16(_mm256_add_epi16(second, half), by));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute4x64_epi64(packed, 0xD8));
    }
}

#endif

}  // namespace

bool WideSampledRows() {
#if KAV_WIDE_SAMPLED_ROWS
    static const bool wide = [] {
        if (const char* narrow = std::getenv("KAV_NARROW_ROWS"); narrow && std::string_view(narrow) == "1")
            return false;
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return wide;
#else
    return false;
#endif
}

void MixColumns(const MixedPictures& p, int c, int y, uint32_t wy, int count, uint32_t* out) {
    const int w = p.incoming.surface->width();
    const TexelRows rows = RowsAt(p, y, wy);
    [[maybe_unused]] const auto [in0, in1, out0, out1] = rows;
    // The columns inside the picture, read straight (a last part block drawn again over the columns
    // before it); those outside addressed, a clamped edge's column once.
    const int first = std::clamp(-c, 0, count);
    const int last = std::clamp(w - c, first, count);
    const auto outside = [&](int from, int to) {
        for (int i = from; i < to;) {
            const int a = Address(c + i, w, p.addressU);
            const uint32_t column = MixedColumn(p, rows, a, wy);
            out[i++] = column;
            while (p.addressU == TextureAddress::Clamp && i < to && Address(c + i, w, p.addressU) == a)
                out[i++] = column;
        }
    };
    outside(0, first);
    int i = first;
#if KAV_WIDE_SAMPLED_ROWS
    if (WideSampledRows() && last - first >= 8) {
        const int wide = (last - first) / 8 * 8;
        MixColumnsWide(p, in0 + c + first, in1 + c + first, out0 + c + first, out1 + c + first, wy, wide,
                       out + first);
        if (wide < last - first) {
            MixColumnsWide(p, in0 + c + last - 8, in1 + c + last - 8, out0 + c + last - 8,
                           out1 + c + last - 8, wy, 8, out + last - 8);
        }
        i = last;
    }
#endif
    for (; i < last; ++i)
        out[i] = MixedColumn(p, rows, c + i, wy);
    outside(last, count);
}

void MixShifted(const MixedPictures& p, int c, int y, uint32_t wx, uint32_t wy, int count, uint32_t* out) {
    const int w = p.incoming.surface->width();
    const TexelRows rows = RowsAt(p, y, wy);
    [[maybe_unused]] const auto [in0, in1, out0, out1] = rows;
    for (int i = 0; i < count;) {
        const int a0 = Address(c + i, w, p.addressU), a1 = Address(c + i + 1, w, p.addressU);
        if (a1 == a0 + 1) {
            // A run of neighbouring columns inside the picture.
            const int run = std::min(count - i, w - 1 - a0);
#if KAV_WIDE_SAMPLED_ROWS
            if (run >= 8 && WideSampledRows()) {
                MixShiftedWide(p, in0 + a0, in1 + a0, out0 + a0, out1 + a0, wx, wy, run, out + i);
                i += run;
                continue;
            }
#endif
            for (int j = 0; j < run; ++j)
                out[i + j] = ShiftedPixel(p, rows, a0 + j, a0 + j + 1, wx, wy);
            i += run;
            continue;
        }
        // Both columns the same (a clamped edge): the pixel repeats while they stay so. Else the seam of
        // a repeated picture.
        const uint32_t pixel = ShiftedPixel(p, rows, a0, a1, wx, wy);
        out[i++] = pixel;
        while (a0 == a1 && i < count && Address(c + i, w, p.addressU) == a0 &&
               Address(c + i + 1, w, p.addressU) == a0)
            out[i++] = pixel;
    }
}

void ResampleRow(const uint32_t* row, int64_t at, int64_t step, int count, uint32_t* out) {
    int i = 0;
#if KAV_WIDE_SAMPLED_ROWS
    if (WideSampledRows() && step >= 0 && step <= (int64_t{1} << 32)) {
        i = count / 8 * 8;
        ResampleRowWide(row, at, step, i, out);
    }
#endif
    for (; i < count; ++i) {
        const int64_t place = Place256(at + i * step);
        const int64_t texel = place >> 8;
        out[i] = MixTexels(row[texel], row[texel + 1], static_cast<uint32_t>(place & 0xFF));
    }
}

void ResampleAdding(const uint32_t* row, int64_t at, int64_t step, int count, uint16_t* sums) {
    int i = 0;
#if KAV_WIDE_SAMPLED_ROWS
    if (WideSampledRows() && step >= 0 && step <= (int64_t{1} << 32)) {
        i = count / 8 * 8;
        ResampleAddingWide(row, at, step, i, sums);
    }
#endif
    for (std::array<uint32_t, 8> rest; i < count; i += 8) {
        const int n = std::min(8, count - i);
        ResampleRow(row, at + i * step, step, n, rest.data());
        AddChannels(rest.data(), n, sums + 4 * i);
    }
}

void MixPlaces(const MixedPictures& p, const RowPlaces& places, int count, uint32_t* out) {
    const LookSampling sampling{true, p.addressU, p.addressV};
    const auto one = [&](int i) {
        LookTexel t;
        t.x = places.x[i];
        t.y = places.y[i];
        t.wx = static_cast<uint16_t>(places.wx[i]);
        t.wy = static_cast<uint16_t>(places.wy[i]);
        return MixPixels(looks::Sample(p.outgoing, sampling, t), looks::Sample(p.incoming, sampling, t), p.k);
    };
    int i = 0;
#if KAV_WIDE_SAMPLED_ROWS
    if (WideSampledRows()) {
        while (count - i >= 8) {
            int done = 0;
            MixPlacesWide(p, RowPlaces{places.x + i, places.y + i, places.wx + i, places.wy + i}, count - i,
                          out + i, done);
            i += done;
            if (count - i < 8) break;
            // A block that repeats texels, a pixel at a time.
            for (const int stop = i + 8; i < stop; ++i)
                out[i] = one(i);
        }
    }
#endif
    for (; i < count; ++i)
        out[i] = one(i);
}

void MixRows(const uint32_t* outgoing, const uint32_t* incoming, uint32_t k, int count, uint32_t* out) {
    int i = 0;
#if KAV_WIDE_SAMPLED_ROWS
    if (WideSampledRows()) {
        i = count / 8 * 8;
        MixRowsWide(outgoing, incoming, k, i, out);
    }
#endif
    for (; i < count; ++i)
        out[i] = MixPixels(outgoing[i], incoming[i], k);
}

void AddChannels(const uint32_t* row, int count, uint16_t* sums) {
    int i = 0;
#if KAV_WIDE_SAMPLED_ROWS
    if (WideSampledRows()) {
        i = count / 4 * 4;
        AddChannelsWide(row, i, sums);
    }
#endif
    for (; i < count; ++i) {
        for (int c = 0; c < 4; ++c)
            sums[4 * i + c] = static_cast<uint16_t>(sums[4 * i + c] + ((row[i] >> (8 * c)) & 0xFF));
    }
}

void MeanChannels(const uint16_t* sums, int n, int count, uint32_t* out) {
    const int shift = std::countr_zero(static_cast<unsigned>(n));
    int i = 0;
#if KAV_WIDE_SAMPLED_ROWS
    if (WideSampledRows()) {
        i = count / 8 * 8;
        MeanChannelsWide(sums, shift, i, out);
    }
#endif
    for (; i < count; ++i) {
        uint32_t c = 0;
        for (int k = 0; k < 4; ++k)
            c |= static_cast<uint32_t>((sums[4 * i + k] + (n >> 1)) >> shift) << (8 * k);
        out[i] = c;
    }
}

}  // namespace kav::d3d
