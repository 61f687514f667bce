#pragma once
// The vector arithmetic of the colour conversion of studio-range BT.601 pictures into the frame's 32-bit
// pixels (yuv420_to_bgra.h), shared by the conversion at the picture's own size and the scaled one so
// that both give every pixel alike: 32 pixels of a row at a time from their luma levels and the chroma
// terms of the samples that serve them.
#include <immintrin.h>

#include <cstdint>

namespace kav::playcontrol::yuv420 {

// BT.601 (red and blue weights 0.299 and 0.114) from studio range: luma 16..235 and chroma 16..240
// stretched to 0..255.
constexpr double kLumaGain = 255.0 / 219.0;
constexpr double kChromaGain = 255.0 / 224.0;
constexpr double kRedFromV = 2 * (1 - 0.299) * kChromaGain;
constexpr double kBlueFromU = 2 * (1 - 0.114) * kChromaGain;
constexpr double kGreenFromU = 2 * (1 - 0.114) * 0.114 / 0.587 * kChromaGain;
constexpr double kGreenFromV = 2 * (1 - 0.299) * 0.299 / 0.587 * kChromaGain;

constexpr int Fixed(double gain, int bits) {
    return static_cast<int>(gain * (1 << bits) + 0.5);
}

// The products are rounded high halves of 16-bit products, (a * b + 2^14) >> 15: luma shifted up by 7
// against a gain in 14 bits, chroma shifted up by 8 against gains in 13 bits (the blue gain passes 2 and
// does not fit 14), both coming out in 1/64 of a level.
constexpr int kLuma = Fixed(kLumaGain, 14);
constexpr int kRedV = Fixed(kRedFromV, 13);
constexpr int kGreenU = Fixed(kGreenFromU, 13);
constexpr int kGreenV = Fixed(kGreenFromV, 13);
constexpr int kBlueU = Fixed(kBlueFromU, 13);
constexpr int kHalfLevel = 32;

constexpr int RoundedHigh(int a, int b) {
    return (a * b + (1 << 14)) >> 15;
}

// The chroma terms of 32 pixels in 1/64 of a level, each pixel's own, with the half level that rounds the
// sums to whole levels: red, green (subtracted) and blue. In the order in which the pixels' luma is
// widened: [0] pixels 0-7 and 16-23, [1] pixels 8-15 and 24-31.
struct ChromaTerms {
    __m256i red[2], green[2], blue[2];
};

// The chroma terms of 32 pixels from the 16 samples of each colour difference that serve them (16-bit
// levels, samples 0-7 and 8-15 in the two lanes, each then doubled within its lane).
[[gnu::target("avx2"), gnu::always_inline]] inline ChromaTerms ChromaTermsOf(__m256i u, __m256i v) {
    const __m256i chromaZero = _mm256_set1_epi16(128), half = _mm256_set1_epi16(kHalfLevel);
    const __m256i cu = _mm256_slli_epi16(_mm256_sub_epi16(u, chromaZero), 8);
    const __m256i cv = _mm256_slli_epi16(_mm256_sub_epi16(v, chromaZero), 8);
    // The half level goes with the chroma terms: no sum in range comes near the 16-bit limits, and one
    // past them is past 0..255 either way.
    const __m256i red = _mm256_add_epi16(_mm256_mulhrs_epi16(cv, _mm256_set1_epi16(kRedV)), half);
    const __m256i green =
        _mm256_sub_epi16(_mm256_add_epi16(_mm256_mulhrs_epi16(cu, _mm256_set1_epi16(kGreenU)),
                                          _mm256_mulhrs_epi16(cv, _mm256_set1_epi16(kGreenV))),
                         half);
    const __m256i blue = _mm256_add_epi16(_mm256_mulhrs_epi16(cu, _mm256_set1_epi16(kBlueU)), half);
    return ChromaTerms{{_mm256_unpacklo_epi16(red, red), _mm256_unpackhi_epi16(red, red)},
                       {_mm256_unpacklo_epi16(green, green), _mm256_unpackhi_epi16(green, green)},
                       {_mm256_unpacklo_epi16(blue, blue), _mm256_unpackhi_epi16(blue, blue)}};
}

// 32 pixels of one row from their luma levels (16-bit: pixels 0-7 and 16-23, then 8-15 and 24-31) and
// chroma terms: each sum in 1/64 of a level shifted down to whole levels, clamped to 0..255 by the
// saturating packs and laid out blue, green, red, alpha; written past the caches when `streamed` (`out`
// on whole vectors).
[[gnu::target("avx2"), gnu::always_inline]] inline void PixelsOfLevels(__m256i low, __m256i high,
                                                                       const ChromaTerms& c, uint32_t* out,
                                                                       bool streamed) {
    const __m256i luma = _mm256_set1_epi16(kLuma), lumaBlack = _mm256_set1_epi16(16),
                  opaque = _mm256_set1_epi8(static_cast<char>(0xFF));
    __m256i r[2], g[2], b[2];
    for (int half = 0; half < 2; ++half) {
        const __m256i ly = half == 0 ? low : high;
        const __m256i level =
            _mm256_mulhrs_epi16(_mm256_slli_epi16(_mm256_sub_epi16(ly, lumaBlack), 7), luma);
        // Saturating sums: a sum past the 16-bit range is past 255 as well.
        r[half] = _mm256_srai_epi16(_mm256_adds_epi16(level, c.red[half]), 6);
        g[half] = _mm256_srai_epi16(_mm256_subs_epi16(level, c.green[half]), 6);
        b[half] = _mm256_srai_epi16(_mm256_adds_epi16(level, c.blue[half]), 6);
    }
    // Each colour's 32 bytes in the pixels' order.
    const __m256i blue = _mm256_packus_epi16(b[0], b[1]);
    const __m256i green = _mm256_packus_epi16(g[0], g[1]);
    const __m256i red = _mm256_packus_epi16(r[0], r[1]);
    // Pixels 0-7 and 16-23, 8-15 and 24-31: blue and green, red and alpha.
    const __m256i blueGreen[2] = {_mm256_unpacklo_epi8(blue, green), _mm256_unpackhi_epi8(blue, green)};
    const __m256i redAlpha[2] = {_mm256_unpacklo_epi8(red, opaque), _mm256_unpackhi_epi8(red, opaque)};
    auto* to = reinterpret_cast<__m256i*>(out);
    for (int half = 0; half < 2; ++half) {
        // Pixels 0-3 and 16-19, 4-7 and 20-23 (plus 8 for the second half).
        const __m256i low = _mm256_unpacklo_epi16(blueGreen[half], redAlpha[half]);
        const __m256i high = _mm256_unpackhi_epi16(blueGreen[half], redAlpha[half]);
        const __m256i first = _mm256_permute2x128_si256(low, high, 0x20);
        const __m256i second = _mm256_permute2x128_si256(low, high, 0x31);
        if (streamed) {
            _mm256_stream_si256(to + half, first);
            _mm256_stream_si256(to + 2 + half, second);
        } else {
            _mm256_storeu_si256(to + half, first);
            _mm256_storeu_si256(to + 2 + half, second);
        }
    }
}

}  // namespace kav::playcontrol::yuv420
