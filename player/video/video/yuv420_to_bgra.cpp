#include "player/video/video/yuv420_to_bgra.h"

#include <immintrin.h>

#include <algorithm>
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

// The planes' rows this many row pairs ahead are asked for from memory while a pair is converted: a
// picture decoded several pictures before it is shown has left the caches, and the processor's own
// look-ahead does not keep three planes' rows coming fast enough.
constexpr int kRowPairsAhead = 4;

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

// The rows of the planes to fetch while two rows are converted: two luma rows and their chroma rows.
struct RowsAhead {
    const uint8_t* y[2];
    const uint8_t* u;
    const uint8_t* v;
};

// Two luma rows that share one chroma row (the second null for a picture's last row of an odd height).
using RowsFunction = void (*)(const uint8_t* const y[2], const uint8_t* u, const uint8_t* v,
                              uint32_t* const out[2], int width, bool streamed, const RowsAhead& ahead);

void RowOneByOne(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* out, int width) {
    for (int x = 0; x < width; ++x)
        out[x] = PixelOf(y[x], u[x / 2], v[x / 2]);
}

void RowsOneByOne(const uint8_t* const y[2], const uint8_t* u, const uint8_t* v, uint32_t* const out[2],
                  int width, bool, const RowsAhead&) {
    for (int row = 0; row < 2 && y[row] != nullptr; ++row)
        RowOneByOne(y[row], u, v, out[row], width);
}

// The chroma terms of 32 pixels in 1/64 of a level, each pixel's own, with the half level that rounds the
// sums to whole levels: red, green (subtracted) and blue. In the order in which the pixels' luma is
// widened: [0] pixels 0-7 and 16-23, [1] pixels 8-15 and 24-31.
struct ChromaTerms {
    __m256i red[2], green[2], blue[2];
};

// 32 pixels of one row from their luma and chroma terms: each sum in 1/64 of a level shifted down to whole
// levels, clamped to 0..255 by the saturating packs and laid out blue, green, red, alpha.
[[gnu::target("avx2"), gnu::always_inline]] inline void ThirtyTwoPixels(const uint8_t* y,
                                                                        const ChromaTerms& c, uint32_t* out,
                                                                        bool streamed) {
    const __m256i luma = _mm256_set1_epi16(kLuma), lumaBlack = _mm256_set1_epi16(16),
                  zero = _mm256_setzero_si256(), opaque = _mm256_set1_epi8(static_cast<char>(0xFF));
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(y));
    __m256i r[2], g[2], b[2];
    for (int half = 0; half < 2; ++half) {
        const __m256i ly = half == 0 ? _mm256_unpacklo_epi8(bytes, zero) : _mm256_unpackhi_epi8(bytes, zero);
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

// Both rows 32 pixels at a time: the chroma terms are worked out once for the two.
[[gnu::target("avx2")]] void RowsWide(const uint8_t* const y[2], const uint8_t* u, const uint8_t* v,
                                      uint32_t* const out[2], int width, bool streamed,
                                      const RowsAhead& ahead) {
    const __m256i redV = _mm256_set1_epi16(kRedV), greenU = _mm256_set1_epi16(kGreenU),
                  greenV = _mm256_set1_epi16(kGreenV), blueU = _mm256_set1_epi16(kBlueU),
                  chromaZero = _mm256_set1_epi16(128), half = _mm256_set1_epi16(kHalfLevel);
    const int rows = y[1] != nullptr ? 2 : 1;
    // Streamed stores need whole vectors in place; rows of the frame's own pitch have them.
    bool stream[2] = {false, false};
    for (int row = 0; row < rows; ++row)
        stream[row] = streamed && (reinterpret_cast<uintptr_t>(out[row]) % 32) == 0;
    int x = 0;
    for (; x + 32 <= width; x += 32) {
        // A cache line of each luma row ahead every 64 pixels, of each chroma row every 128.
        if (x % 64 == 0) {
            _mm_prefetch(reinterpret_cast<const char*>(ahead.y[0] + x), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(ahead.y[1] + x), _MM_HINT_T0);
            if (x % 128 == 0) {
                _mm_prefetch(reinterpret_cast<const char*>(ahead.u + x / 2), _MM_HINT_T0);
                _mm_prefetch(reinterpret_cast<const char*>(ahead.v + x / 2), _MM_HINT_T0);
            }
        }
        // Chroma samples 0-7 and 8-15 in the two lanes, each then doubled within its lane.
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
        // The half level goes with the chroma terms: no sum in range comes near the 16-bit limits, and
        // one past them is past 0..255 either way.
        const __m256i red = _mm256_add_epi16(_mm256_mulhrs_epi16(cv, redV), half);
        const __m256i green = _mm256_sub_epi16(
            _mm256_add_epi16(_mm256_mulhrs_epi16(cu, greenU), _mm256_mulhrs_epi16(cv, greenV)), half);
        const __m256i blue = _mm256_add_epi16(_mm256_mulhrs_epi16(cu, blueU), half);
        const ChromaTerms terms{{_mm256_unpacklo_epi16(red, red), _mm256_unpackhi_epi16(red, red)},
                                {_mm256_unpacklo_epi16(green, green), _mm256_unpackhi_epi16(green, green)},
                                {_mm256_unpacklo_epi16(blue, blue), _mm256_unpackhi_epi16(blue, blue)}};
        for (int row = 0; row < rows; ++row)
            ThirtyTwoPixels(y[row] + x, terms, out[row] + x, stream[row]);
    }
    for (int row = 0; row < rows; ++row)
        RowOneByOne(y[row] + x, u + x / 2, v + x / 2, out[row] + x, width - x);
}

RowsFunction ChosenRows() {
    static const RowsFunction chosen = __builtin_cpu_supports("avx2") ? &RowsWide : &RowsOneByOne;
    return chosen;
}

}  // namespace

bool StreamedRows(int width, int height) {
    return width > 0 && height > 0 &&
           static_cast<size_t>(width) * static_cast<size_t>(height) * 4 >= kStreamedBytes;
}

void Yuv420RowToBgra(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* out, int width,
                     bool streamed) {
    if (width <= 0) return;
    const uint8_t* const luma[2] = {y, nullptr};
    uint32_t* const outs[2] = {out, nullptr};
    // The caller's rows, just written: nothing to fetch ahead.
    const RowsAhead ahead{{y, y}, u, v};
    ChosenRows()(luma, u, v, outs, width, streamed, ahead);
}

void Yuv420ToBgra(const uint8_t* const planes[3], const int strides[3], int width, int height, uint8_t* rows,
                  int pitch) {
    if (width <= 0 || height <= 0) return;
    const RowsFunction convert = ChosenRows();
    const bool streamed = StreamedRows(width, height);
    const auto lumaRow = [&](int line) { return planes[0] + static_cast<ptrdiff_t>(line) * strides[0]; };
    const auto outRow = [&](int line) {
        return reinterpret_cast<uint32_t*>(rows + static_cast<ptrdiff_t>(line) * pitch);
    };
    for (int line = 0; line < height; line += 2) {
        const bool pair = line + 1 < height;
        const uint8_t* const y[2] = {lumaRow(line), pair ? lumaRow(line + 1) : nullptr};
        uint32_t* const out[2] = {outRow(line), pair ? outRow(line + 1) : nullptr};
        // Within the picture: the last pair's rows once the pairs ahead run out.
        const int next = std::min(line + 2 * kRowPairsAhead, (height - 1) / 2 * 2);
        const RowsAhead ahead{{lumaRow(next), lumaRow(std::min(next + 1, height - 1))},
                              planes[1] + static_cast<ptrdiff_t>(next / 2) * strides[1],
                              planes[2] + static_cast<ptrdiff_t>(next / 2) * strides[2]};
        convert(y, planes[1] + static_cast<ptrdiff_t>(line / 2) * strides[1],
                planes[2] + static_cast<ptrdiff_t>(line / 2) * strides[2], out, width, streamed, ahead);
    }
    // Streamed stores are not ordered with the stores that hand the rows on (a lock's release).
    if (streamed) _mm_sfence();
}

}  // namespace kav::playcontrol
