#include "platform/d3d/fade_row.h"

#include <cstring>

#include "platform/d3d/pixel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kav::d3d {

namespace {

uint32_t FadePixel(const FadeRow& f, uint32_t k, uint32_t in, uint32_t out, uint32_t target) {
    uint32_t c =
        AddSaturated(ScalePixel(out | f.outgoingAlpha, 255 - k), ScalePixel(in | f.incomingAlpha, k));
    if (f.alpha != 255) c = ScalePixel(c, f.alpha);
    if (f.over) c = AddSaturated(c, ScalePixel(target, 255 - (c >> 24)));
    return f.opaqueTarget ? c | 0xFF000000u : c;
}

#if defined(__SSE2__)
// Every 16-bit lane x times the lane of k, / 255 rounded to nearest (lanes hold bytes).
__m128i Scale16(__m128i x, __m128i k) {
    const __m128i t = _mm_adds_epu16(_mm_mullo_epi16(x, k), _mm_set1_epi16(0x80));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(0x101));
}

// Four pixels times their levels: the first two times the lanes of kLow, the others of kHigh.
__m128i Scale4(__m128i p, __m128i kLow, __m128i kHigh) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_packus_epi16(Scale16(_mm_unpacklo_epi8(p, zero), kLow),
                            Scale16(_mm_unpackhi_epi8(p, zero), kHigh));
}
__m128i Scale4(__m128i p, __m128i k16) {
    return Scale4(p, k16, k16);
}

// The alpha of two pixels in 16-bit lanes, each spread over its pixel's four lanes.
__m128i SpreadAlpha(__m128i p16) {
    const __m128i a = _mm_shufflelo_epi16(p16, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
}

// Four pixels of `target` times (255 - alpha of c), plus c, saturating.
__m128i Over4(__m128i c, __m128i target) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(0xFF);
    const __m128i lo = _mm_unpacklo_epi8(c, zero);
    const __m128i hi = _mm_unpackhi_epi8(c, zero);
    const __m128i dlo = Scale16(_mm_unpacklo_epi8(target, zero), _mm_sub_epi16(full, SpreadAlpha(lo)));
    const __m128i dhi = Scale16(_mm_unpackhi_epi8(target, zero), _mm_sub_epi16(full, SpreadAlpha(hi)));
    return _mm_adds_epu8(c, _mm_packus_epi16(dlo, dhi));
}

// What the fade of four pixels reads besides its pixels.
struct Fade4Consts {
    __m128i alpha, incomingAlpha, outgoingAlpha, targetAlpha;
};

Fade4Consts ConstsOf(const FadeRow& f) {
    return Fade4Consts{_mm_set1_epi16(static_cast<short>(f.alpha)),
                       _mm_set1_epi32(static_cast<int>(f.incomingAlpha)),
                       _mm_set1_epi32(static_cast<int>(f.outgoingAlpha)),
                       _mm_set1_epi32(f.opaqueTarget ? static_cast<int>(0xFF000000u) : 0)};
}

// Four pixels of the fade at the incoming weights kLow (the first two, each over its four lanes) and
// kHigh (the other two).
[[gnu::always_inline]] inline void Fade4(const FadeRow& f, const Fade4Consts& c, const uint32_t* incoming,
                                         const uint32_t* outgoing, uint32_t* target, __m128i kLow,
                                         __m128i kHigh) {
    const __m128i full = _mm_set1_epi16(0xFF);
    const __m128i a =
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(incoming)), c.incomingAlpha);
    const __m128i b =
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(outgoing)), c.outgoingAlpha);
    __m128i mix = _mm_adds_epu8(Scale4(b, _mm_sub_epi16(full, kLow), _mm_sub_epi16(full, kHigh)),
                                Scale4(a, kLow, kHigh));
    if (f.alpha != 255) mix = Scale4(mix, c.alpha);
    auto* at = reinterpret_cast<__m128i*>(target);
    if (f.over) mix = Over4(mix, _mm_loadu_si128(at));
    _mm_storeu_si128(at, _mm_or_si128(mix, c.targetAlpha));
}
#endif

}  // namespace

void DrawFadeRow(const FadeRow& f, const uint32_t* incoming, const uint32_t* outgoing, uint32_t* target,
                 int count) {
    int i = 0;
#if defined(__SSE2__)
    const Fade4Consts consts = ConstsOf(f);
    const __m128i k = _mm_set1_epi16(static_cast<short>(f.k));
    for (; i + 4 <= count; i += 4)
        Fade4(f, consts, incoming + i, outgoing + i, target + i, k, k);
#endif
    for (; i < count; ++i)
        target[i] = FadePixel(f, f.k, incoming[i], outgoing[i], target[i]);
}

void DrawFadeRow(const FadeRow& f, const uint8_t* weights, const uint32_t* incoming, const uint32_t* outgoing,
                 uint32_t* target, int count) {
    int i = 0;
#if defined(__SSE2__)
    const Fade4Consts consts = ConstsOf(f);
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
        int four = 0;
        std::memcpy(&four, weights + i, 4);
        // The four weights in 16-bit lanes, each spread over its pixel's four lanes.
        __m128i k = _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero);
        k = _mm_unpacklo_epi16(k, k);
        Fade4(f, consts, incoming + i, outgoing + i, target + i, _mm_unpacklo_epi32(k, k),
              _mm_unpackhi_epi32(k, k));
    }
#endif
    for (; i < count; ++i)
        target[i] = FadePixel(f, weights[i], incoming[i], outgoing[i], target[i]);
}

}  // namespace kav::d3d
