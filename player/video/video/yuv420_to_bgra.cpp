#include "player/video/video/yuv420_to_bgra.h"

#include <immintrin.h>

#include <algorithm>
#include <cstddef>

#include "player/video/video/yuv420_pixels_wide.h"

namespace kav::playcontrol {
namespace {

using yuv420::ChromaTerms;
using yuv420::ChromaTermsOf;
using yuv420::kBlueU;
using yuv420::kGreenU;
using yuv420::kGreenV;
using yuv420::kHalfLevel;
using yuv420::kLuma;
using yuv420::kRedV;
using yuv420::PixelsOfLevels;
using yuv420::RoundedHigh;

// Pictures of at least this many bytes of pixels are written past the caches: they do not stay there.
constexpr size_t kStreamedBytes = size_t{2} << 20;

// The planes' rows this many row pairs ahead are asked for from memory while a pair is converted: a
// picture decoded several pictures before it is shown has left the caches, and the processor's own
// look-ahead does not keep three planes' rows coming fast enough.
constexpr int kRowPairsAhead = 4;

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

// 32 pixels of one row from their luma bytes and chroma terms.
[[gnu::target("avx2"), gnu::always_inline]] inline void ThirtyTwoPixels(const uint8_t* y,
                                                                        const ChromaTerms& c, uint32_t* out,
                                                                        bool streamed) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(y)),
                  zero = _mm256_setzero_si256();
    PixelsOfLevels(_mm256_unpacklo_epi8(bytes, zero), _mm256_unpackhi_epi8(bytes, zero), c, out, streamed);
}

// Both rows 32 pixels at a time: the chroma terms are worked out once for the two.
[[gnu::target("avx2")]] void RowsWide(const uint8_t* const y[2], const uint8_t* u, const uint8_t* v,
                                      uint32_t* const out[2], int width, bool streamed,
                                      const RowsAhead& ahead) {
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
        const ChromaTerms terms =
            ChromaTermsOf(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(u + x / 2))),
                          _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + x / 2))));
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
