#include "player/video/video/yuv420_to_bgra.h"

#include <immintrin.h>

#include <cstddef>

namespace kav::playcontrol {
namespace {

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

// Pictures of at least this many bytes of pixels are written past the caches: they do not stay there.
constexpr size_t kStreamedBytes = size_t{2} << 20;

constexpr int RoundedHigh(int a, int b) {
    return (a * b + (1 << 14)) >> 15;
}

constexpr uint32_t Level(int sixtyFourths) {
    const int level = sixtyFourths >> 6;
    return static_cast<uint32_t>(level < 0 ? 0 : level > 255 ? 255 : level);
}

uint32_t PixelOf(int y, int u, int v) {
    const int level = RoundedHigh((y - 16) << 7, kLuma) + kHalfLevel;
    const int cu = (u - 128) << 8;
    const int cv = (v - 128) << 8;
    const uint32_t r = Level(level + RoundedHigh(cv, kRedV));
    const uint32_t g = Level(level - (RoundedHigh(cu, kGreenU) + RoundedHigh(cv, kGreenV)));
    const uint32_t b = Level(level + RoundedHigh(cu, kBlueU));
    return 0xFF000000u | r << 16 | g << 8 | b;
}

using RowFunction = void (*)(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* out, int width,
                             bool streamed);

void RowOneByOne(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* out, int width, bool) {
    for (int x = 0; x < width; ++x)
        out[x] = PixelOf(y[x], u[x / 2], v[x / 2]);
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Clamped(__m256i sum) {
    return _mm256_min_epi16(_mm256_max_epi16(_mm256_srai_epi16(sum, 6), _mm256_setzero_si256()),
                            _mm256_set1_epi16(255));
}

// Each of 16 chroma terms twice, for 32 pixels: the first 16 pixels' terms and the second 16's.
[[gnu::target("avx2"), gnu::always_inline]] inline void Doubled(__m256i terms, __m256i& first,
                                                                __m256i& second) {
    const __m256i low = _mm256_unpacklo_epi16(terms, terms);
    const __m256i high = _mm256_unpackhi_epi16(terms, terms);
    first = _mm256_permute2x128_si256(low, high, 0x20);
    second = _mm256_permute2x128_si256(low, high, 0x31);
}

[[gnu::target("avx2")]] void RowWide(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* out,
                                     int width, bool streamed) {
    const __m256i luma = _mm256_set1_epi16(kLuma), redV = _mm256_set1_epi16(kRedV),
                  greenU = _mm256_set1_epi16(kGreenU), greenV = _mm256_set1_epi16(kGreenV),
                  blueU = _mm256_set1_epi16(kBlueU);
    const __m256i lumaBlack = _mm256_set1_epi16(16), chromaZero = _mm256_set1_epi16(128),
                  half = _mm256_set1_epi16(kHalfLevel),
                  alpha = _mm256_set1_epi16(static_cast<int16_t>(0xFF00));
    // Streamed stores need whole vectors in place; rows of the frame's own pitch have them.
    streamed = streamed && (reinterpret_cast<uintptr_t>(out) % 32) == 0;
    int x = 0;
    for (; x + 32 <= width; x += 32) {
        const __m256i cu = _mm256_slli_epi16(
            _mm256_sub_epi16(
                _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(u + x / 2))),
                chromaZero),
            8);
        const __m256i cv = _mm256_slli_epi16(
            _mm256_sub_epi16(
                _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + x / 2))),
                chromaZero),
            8);
        __m256i red[2], green[2], blue[2];
        Doubled(_mm256_mulhrs_epi16(cv, redV), red[0], red[1]);
        Doubled(_mm256_add_epi16(_mm256_mulhrs_epi16(cu, greenU), _mm256_mulhrs_epi16(cv, greenV)), green[0],
                green[1]);
        Doubled(_mm256_mulhrs_epi16(cu, blueU), blue[0], blue[1]);
        for (int part = 0; part < 2; ++part) {
            const __m256i ly =
                _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(y + x + 16 * part)));
            const __m256i level = _mm256_add_epi16(
                _mm256_mulhrs_epi16(_mm256_slli_epi16(_mm256_sub_epi16(ly, lumaBlack), 7), luma), half);
            // Saturating sums: a sum past the 16-bit range is past 255 as well.
            const __m256i r = Clamped(_mm256_adds_epi16(level, red[part]));
            const __m256i g = Clamped(_mm256_subs_epi16(level, green[part]));
            const __m256i b = Clamped(_mm256_adds_epi16(level, blue[part]));
            const __m256i blueGreen = _mm256_or_si256(b, _mm256_slli_epi16(g, 8));
            const __m256i redAlpha = _mm256_or_si256(r, alpha);
            const __m256i low = _mm256_unpacklo_epi16(blueGreen, redAlpha);
            const __m256i high = _mm256_unpackhi_epi16(blueGreen, redAlpha);
            auto* to = reinterpret_cast<__m256i*>(out + x + 16 * part);
            if (streamed) {
                _mm256_stream_si256(to, _mm256_permute2x128_si256(low, high, 0x20));
                _mm256_stream_si256(to + 1, _mm256_permute2x128_si256(low, high, 0x31));
            } else {
                _mm256_storeu_si256(to, _mm256_permute2x128_si256(low, high, 0x20));
                _mm256_storeu_si256(to + 1, _mm256_permute2x128_si256(low, high, 0x31));
            }
        }
    }
    RowOneByOne(y + x, u + x / 2, v + x / 2, out + x, width - x, false);
}

RowFunction ChosenRow() {
    static const RowFunction chosen = __builtin_cpu_supports("avx2") ? &RowWide : &RowOneByOne;
    return chosen;
}

}  // namespace

void Yuv420ToBgra(const uint8_t* const planes[3], const int strides[3], int width, int height, uint8_t* rows,
                  int pitch) {
    if (width <= 0 || height <= 0) return;
    const RowFunction row = ChosenRow();
    const bool streamed = static_cast<size_t>(width) * static_cast<size_t>(height) * 4 >= kStreamedBytes;
    for (int line = 0; line < height; ++line) {
        row(planes[0] + static_cast<ptrdiff_t>(line) * strides[0],
            planes[1] + static_cast<ptrdiff_t>(line / 2) * strides[1],
            planes[2] + static_cast<ptrdiff_t>(line / 2) * strides[2],
            reinterpret_cast<uint32_t*>(rows + static_cast<ptrdiff_t>(line) * pitch), width, streamed);
    }
    // Streamed stores are not ordered with the stores that hand the rows on (a lock's release).
    if (streamed) _mm_sfence();
}

}  // namespace kav::playcontrol
