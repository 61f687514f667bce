#include "platform/d3d/fade_row.h"

#include "platform/d3d/pixel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kav::d3d {

namespace {

uint32_t FadePixel(const FadeRow& f, uint32_t in, uint32_t out, uint32_t target) {
    uint32_t c =
        AddSaturated(ScalePixel(out | f.outgoingAlpha, 255 - f.k), ScalePixel(in | f.incomingAlpha, f.k));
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

// Four pixels times one level.
__m128i Scale4(__m128i p, __m128i k16) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_packus_epi16(Scale16(_mm_unpacklo_epi8(p, zero), k16),
                            Scale16(_mm_unpackhi_epi8(p, zero), k16));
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
#endif

}  // namespace

void DrawFadeRow(const FadeRow& f, const uint32_t* incoming, const uint32_t* outgoing, uint32_t* target,
                 int count) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i kIn = _mm_set1_epi16(static_cast<short>(f.k));
    const __m128i kOut = _mm_set1_epi16(static_cast<short>(255 - f.k));
    const __m128i kAlpha = _mm_set1_epi16(static_cast<short>(f.alpha));
    const __m128i inAlpha = _mm_set1_epi32(static_cast<int>(f.incomingAlpha));
    const __m128i outAlpha = _mm_set1_epi32(static_cast<int>(f.outgoingAlpha));
    const __m128i targetAlpha = _mm_set1_epi32(f.opaqueTarget ? static_cast<int>(0xFF000000u) : 0);
    for (; i + 4 <= count; i += 4) {
        const __m128i a =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(incoming + i)), inAlpha);
        const __m128i b =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(outgoing + i)), outAlpha);
        __m128i c = _mm_adds_epu8(Scale4(b, kOut), Scale4(a, kIn));
        if (f.alpha != 255) c = Scale4(c, kAlpha);
        auto* at = reinterpret_cast<__m128i*>(target + i);
        if (f.over) c = Over4(c, _mm_loadu_si128(at));
        _mm_storeu_si128(at, _mm_or_si128(c, targetAlpha));
    }
#endif
    for (; i < count; ++i)
        target[i] = FadePixel(f, incoming[i], outgoing[i], target[i]);
}

}  // namespace kav::d3d
