#include "player/video/video/scaled_yuv420_to_bgra.h"

#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "player/video/video/yuv420_pixels_wide.h"
#include "player/video/video/yuv420_to_bgra.h"

namespace kav::playcontrol {
namespace {

// Outputs mixed across at a time: four vectors of eight sums packed into 32 levels in order.
constexpr int kGroup = 32;
// The samples of a window: one 16-byte half of a vector register of 16-bit samples.
constexpr int kWindow = 8;
// A row mixed down holds its samples in 1/64 of a level: each sample shifted up by 7 against weights in
// 1/16384, the products' rounded high halves.
constexpr int kDownShift = 7;
// Mixed across, the sums are in 1/64 x 1/16384 of a level.
constexpr int kAcrossShift = 6 + 14;

// The samples a row mixed down holds past its own: room for the last window of the last pair of taps.
size_t DownRoom(int samples, int pairs) {
    return static_cast<size_t>(samples) + static_cast<size_t>(2 * pairs + kWindow);
}

// Source rows fetched from memory, a cache line each every 64 samples, while an output row is mixed
// down: those that the rows a few output rows on mix down first.
struct SourceRowsAhead {
    static constexpr int kMost = 3;
    const uint8_t* rows[kMost];
    int count;
};

// One output row mixed down from `Taps` source rows (any number when 0): `count` samples of each, 16 at
// a time.
template <int Taps>
[[gnu::target("avx2")]] void MixDown(const uint8_t* const rows[], const int16_t weights[], int taps,
                                     int count, int16_t* out, const SourceRowsAhead& ahead) {
    if constexpr (Taps != 0) taps = Taps;
    constexpr int kHeld = Taps != 0 ? Taps : 1;
    __m256i held[kHeld];
#pragma GCC unroll 4
    for (int t = 0; t < kHeld && Taps != 0; ++t)
        held[t] = _mm256_set1_epi16(weights[t]);
    int x = 0;
    for (; x + 16 <= count; x += 16) {
        if (x % 64 == 0) {
            for (int r = 0; r < ahead.count; ++r)
                _mm_prefetch(reinterpret_cast<const char*>(ahead.rows[r] + x), _MM_HINT_T0);
        }
        __m256i sum = _mm256_setzero_si256();
#pragma GCC unroll 4
        for (int t = 0; t < taps; ++t) {
            const __m256i samples = _mm256_slli_epi16(
                _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[t] + x))),
                kDownShift);
            const __m256i weight = Taps != 0 ? held[t] : _mm256_set1_epi16(weights[t]);
            sum = _mm256_add_epi16(sum, _mm256_mulhrs_epi16(samples, weight));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), sum);
    }
    for (; x < count; ++x) {
        int sum = 0;
        for (int t = 0; t < taps; ++t)
            sum += yuv420::RoundedHigh(rows[t][x] << kDownShift, weights[t]);
        out[x] = static_cast<int16_t>(sum);
    }
}

using MixDownFunction = void (*)(const uint8_t* const rows[], const int16_t weights[], int taps, int count,
                                 int16_t* out, const SourceRowsAhead& ahead);

MixDownFunction MixDownOf(int taps) {
    switch (taps) {
        case 1:
            return &MixDown<1>;
        case 2:
            return &MixDown<2>;
        case 3:
            return &MixDown<3>;
        case 4:
            return &MixDown<4>;
        default:
            return &MixDown<0>;
    }
}

}  // namespace

bool ScaledYuv420ToBgra::MakeColumns(const FilterTaps& taps, int outputs, bool pixelOrder, Columns& columns) {
    columns.pairs = (taps.taps + 1) / 2;
    columns.oneWindow = true;
    columns.groups = (outputs + kGroup - 1) / kGroup;
    const int vectors = columns.groups * 4;
    columns.windows.assign(static_cast<size_t>(vectors) * 2, 0);
    columns.picks.assign(static_cast<size_t>(vectors) * 32, 0);
    columns.weights.assign(static_cast<size_t>(vectors) * 16 * static_cast<size_t>(columns.pairs), 0);
    // Blocks of four outputs, each a half of a vector. In the samples' order, blocks 0 and 2 of eight
    // are the first vector's halves, 1 and 3 the second's (their sums packed together give outputs 0-15
    // in order), and so on; in the pixels' order of the conversion, blocks 0 and 4 are the first
    // vector's, 1 and 5 the second's (packed: pixels 0-7 and 16-23), 2 and 6, 3 and 7 the others'.
    for (int block = 0; block < columns.groups * 8; ++block) {
        const int vector = pixelOrder ? block / 8 * 4 + block % 4 / 2 * 2 + block % 2
                                      : block / 8 * 4 + block % 8 / 4 * 2 + block % 2;
        const int half = pixelOrder ? block % 8 / 4 : block % 8 / 2 % 2;
        // Outputs past the last take no samples: their levels are never used.
        const auto firstOf = [&](int out) {
            return taps.first[static_cast<size_t>(std::min(out, outputs - 1))];
        };
        int window = firstOf(block * 4);
        for (int k = 1; k < 4; ++k)
            window = std::min(window, firstOf(block * 4 + k));
        columns.windows[static_cast<size_t>(vector) * 2 + static_cast<size_t>(half)] = window;
        for (int k = 0; k < 4; ++k) {
            const int out = block * 4 + k;
            // Each pair of taps takes the samples from `offset` of a window starting two further on.
            const int offset = firstOf(out) - window;
            if (offset + 1 >= kWindow) return false;
            if (offset + 2 * columns.pairs - 1 >= kWindow) columns.oneWindow = false;
            for (int b = 0; b < 4; ++b) {
                columns.picks[static_cast<size_t>(vector) * 32 + static_cast<size_t>(half) * 16 +
                              static_cast<size_t>(k) * 4 + static_cast<size_t>(b)] =
                    static_cast<uint8_t>(offset * 2 + b);
            }
            if (out >= outputs) continue;
            for (int t = 0; t < taps.taps; ++t) {
                const size_t pair = static_cast<size_t>(t / 2);
                columns
                    .weights[(static_cast<size_t>(vector) * static_cast<size_t>(columns.pairs) + pair) * 16 +
                             static_cast<size_t>(half) * 8 + static_cast<size_t>(k) * 2 +
                             static_cast<size_t>(t % 2)] =
                    taps.weights[static_cast<size_t>(out) * static_cast<size_t>(taps.taps) +
                                 static_cast<size_t>(t)];
            }
        }
    }
    return true;
}

namespace {

// The samples of a vector's two windows: its low half's and its high half's.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Window(const int16_t* row,
                                                                  const int32_t* windows) {
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + windows[0]))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + windows[1])), 1);
}

// Eight sums of one vector of a group for each of `Planes` rows mixed down alike, `Pairs` pairs of taps
// (any number when 0): each pair from its own windows, or all from the first pair's (`OneWindow`).
template <int Pairs, bool OneWindow, int Planes>
[[gnu::target("avx2"), gnu::always_inline]] inline void EightSums(const int16_t* const samples[Planes],
                                                                  int pairs, const int32_t* windows,
                                                                  const uint8_t* picks,
                                                                  const int16_t* weights,
                                                                  __m256i sums[Planes]) {
    if constexpr (Pairs != 0) pairs = Pairs;
    const __m256i pick = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(picks));
    __m256i first[Planes];
#pragma GCC unroll 2
    for (int plane = 0; plane < Planes; ++plane) {
        sums[plane] = _mm256_set1_epi32(1 << (kAcrossShift - 1));
        first[plane] = Window(samples[plane], windows);
    }
#pragma GCC unroll 4
    for (int pair = 0; pair < pairs; ++pair) {
        const __m256i weight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + 16 * pair));
        // One window: each pair's samples two further on in it.
        const __m256i picked =
            OneWindow ? _mm256_add_epi8(pick, _mm256_set1_epi8(static_cast<char>(4 * pair))) : pick;
#pragma GCC unroll 2
        for (int plane = 0; plane < Planes; ++plane) {
            const __m256i window =
                OneWindow || pair == 0 ? first[plane] : Window(samples[plane] + 2 * pair, windows);
            sums[plane] =
                _mm256_add_epi32(sums[plane], _mm256_madd_epi16(_mm256_shuffle_epi8(window, picked), weight));
        }
    }
#pragma GCC unroll 2
    for (int plane = 0; plane < Planes; ++plane)
        sums[plane] = _mm256_srai_epi32(sums[plane], kAcrossShift);
}

// The weights of a row's columns, as MakeColumns lays them out.
struct ColumnTable {
    int pairs;
    const int32_t* windows;
    const uint8_t* picks;
    const int16_t* weights;
};

// One output row mixed across and converted, 32 pixels at a time: their luma levels in the order in which
// the conversion takes them, and the 16 samples of each colour difference that serve them. `Pairs` pairs
// of taps across for both (any number when 0).
template <int Pairs, bool OneWindow>
[[gnu::target("avx2")]] void MixAcrossAndConvert(const int16_t* luma, const int16_t* const chroma[2],
                                                 const ColumnTable& lumaColumns,
                                                 const ColumnTable& chromaColumns, uint32_t* out, int width,
                                                 bool streamed) {
    const int16_t* const lumaRows[1] = {luma};
    const ptrdiff_t lumaEach = static_cast<ptrdiff_t>(lumaColumns.pairs) * 16;
    const ptrdiff_t chromaEach = static_cast<ptrdiff_t>(chromaColumns.pairs) * 16;
    // Streamed stores need whole vectors in place; rows of the frame's own pitch have them.
    const bool stream = streamed && reinterpret_cast<uintptr_t>(out) % 32 == 0;
    for (int x = 0; x < width; x += kGroup) {
        __m256i levels[4][1];
#pragma GCC unroll 4
        for (int v = 0; v < 4; ++v) {
            const int vector = x / kGroup * 4 + v;
            EightSums<Pairs, OneWindow, 1>(lumaRows, lumaColumns.pairs, lumaColumns.windows + 2 * vector,
                                           lumaColumns.picks + 32 * vector,
                                           lumaColumns.weights + vector * lumaEach, levels[v]);
        }
        __m256i samples[2][2];
#pragma GCC unroll 2
        for (int v = 0; v < 2; ++v) {
            const int vector = x / kGroup * 2 + v;
            EightSums<Pairs, OneWindow, 2>(chroma, chromaColumns.pairs, chromaColumns.windows + 2 * vector,
                                           chromaColumns.picks + 32 * vector,
                                           chromaColumns.weights + vector * chromaEach, samples[v]);
        }
        // Whole levels: the packs do not saturate.
        const yuv420::ChromaTerms terms =
            yuv420::ChromaTermsOf(_mm256_packs_epi32(samples[0][0], samples[1][0]),
                                  _mm256_packs_epi32(samples[0][1], samples[1][1]));
        const __m256i low = _mm256_packs_epi32(levels[0][0], levels[1][0]);
        const __m256i high = _mm256_packs_epi32(levels[2][0], levels[3][0]);
        if (x + kGroup <= width) {
            yuv420::PixelsOfLevels(low, high, terms, out + x, stream);
        } else {
            // The last few pixels of the row, and nothing past them.
            alignas(32) uint32_t last[kGroup];
            yuv420::PixelsOfLevels(low, high, terms, last, false);
            std::memcpy(out + x, last, static_cast<size_t>(width - x) * sizeof(uint32_t));
        }
    }
}

using MixAcrossFunction = void (*)(const int16_t* luma, const int16_t* const chroma[2],
                                   const ColumnTable& lumaColumns, const ColumnTable& chromaColumns,
                                   uint32_t* out, int width, bool streamed);

template <bool OneWindow>
MixAcrossFunction MixAcrossOf(int pairs) {
    switch (pairs) {
        case 1:
            return &MixAcrossAndConvert<1, OneWindow>;
        case 2:
            return &MixAcrossAndConvert<2, OneWindow>;
        case 3:
            return &MixAcrossAndConvert<3, OneWindow>;
        default:
            return &MixAcrossAndConvert<0, false>;
    }
}

}  // namespace

bool ScaledYuv420ToBgra::Readied(int sourceWidth, int sourceHeight, int width, int height) const {
    return readied_ && sourceWidth == sourceWidth_ && sourceHeight == sourceHeight_ && width == width_ &&
           height == height_;
}

bool ScaledYuv420ToBgra::Prepare(int sourceWidth, int sourceHeight, int width, int height) {
    if (Readied(sourceWidth, sourceHeight, width, height)) return true;
    readied_ = false;
    if (sourceWidth <= 0 || sourceHeight <= 0 || width <= 0 || height <= 0 ||
        !__builtin_cpu_supports("avx2")) {
        return false;
    }
    const int chromaWidth = (sourceWidth + 1) / 2, chromaHeight = (sourceHeight + 1) / 2;
    const int chromaOutputs = (width + 1) / 2;
    // Chroma samples are half as many as luma ones each way and sit at the centres of the 2 x 2 luma
    // pixels they serve; across, one serves two output pixels, so that it is as many source samples
    // apart as a luma output is; down, each output row has its own.
    const double across = static_cast<double>(sourceWidth) / width;
    const double down = static_cast<double>(sourceHeight) / height;
    if (!MakeColumns(MakeFilterTaps(across, width, sourceWidth), width, true, lumaColumns_) ||
        !MakeColumns(MakeFilterTaps(across, chromaOutputs, chromaWidth), chromaOutputs, false,
                     chromaColumns_)) {
        return false;
    }
    lumaRows_ = MakeFilterTaps(down, height, sourceHeight);
    chromaRows_ = MakeFilterTaps(down / 2, height, chromaHeight);
    // Zeros past the samples: the windows reach there with weights of nothing.
    lumaDown_.assign(DownRoom(sourceWidth, lumaColumns_.pairs), 0);
    blueDown_.assign(DownRoom(chromaWidth, chromaColumns_.pairs), 0);
    redDown_.assign(DownRoom(chromaWidth, chromaColumns_.pairs), 0);
    sourceRows_.resize(static_cast<size_t>(std::max(lumaRows_.taps, chromaRows_.taps)));
    rowWeights_.resize(sourceRows_.size());
    sourceWidth_ = sourceWidth;
    sourceHeight_ = sourceHeight;
    width_ = width;
    height_ = height;
    readied_ = true;
    return true;
}

void ScaledYuv420ToBgra::Convert(const uint8_t* const planes[3], const int strides[3], uint8_t* rows,
                                 int pitch) {
    if (!readied_) return;
    const int chromaWidth = (sourceWidth_ + 1) / 2, chromaHeight = (sourceHeight_ + 1) / 2;
    const bool streamed = StreamedRows(width_, height_);
    // The rows of `plane` that output row `line` mixes down, those of no weight left out; those that
    // the row a few on takes first are fetched meanwhile.
    constexpr int kRowsOn = 3;
    const auto mixDown = [&](const FilterTaps& taps, int line, const uint8_t* plane, int stride, int count,
                             int planeRows, int16_t* out, int& fetched) {
        int used = 0;
        const size_t first = static_cast<size_t>(line) * static_cast<size_t>(taps.taps);
        for (int t = 0; t < taps.taps; ++t) {
            const int16_t weight = taps.weights[first + static_cast<size_t>(t)];
            if (weight == 0) continue;
            sourceRows_[static_cast<size_t>(used)] =
                plane + static_cast<ptrdiff_t>(taps.first[static_cast<size_t>(line)] + t) * stride;
            rowWeights_[static_cast<size_t>(used)] = weight;
            ++used;
        }
        SourceRowsAhead ahead{{}, 0};
        const int on = std::min(line + kRowsOn, height_ - 1);
        const int last = std::min(taps.first[static_cast<size_t>(on)] + taps.taps, planeRows) - 1;
        for (; fetched <= last && ahead.count < SourceRowsAhead::kMost; ++fetched)
            ahead.rows[ahead.count++] = plane + static_cast<ptrdiff_t>(fetched) * stride;
        fetched = std::max(fetched, taps.first[static_cast<size_t>(on)]);
        MixDownOf(used)(sourceRows_.data(), rowWeights_.data(), used, count, out, ahead);
    };
    // Both directions' columns alike when they can be: the common case of equal shrinks.
    const bool alike = lumaColumns_.pairs == chromaColumns_.pairs;
    const bool oneWindow = alike && lumaColumns_.oneWindow && chromaColumns_.oneWindow;
    const MixAcrossFunction mixAcross = !alike      ? MixAcrossOf<false>(0)
                                        : oneWindow ? MixAcrossOf<true>(lumaColumns_.pairs)
                                                    : MixAcrossOf<false>(lumaColumns_.pairs);
    const auto tableOf = [](const Columns& columns) {
        return ColumnTable{columns.pairs, columns.windows.data(), columns.picks.data(),
                           columns.weights.data()};
    };
    const ColumnTable lumaTable = tableOf(lumaColumns_), chromaTable = tableOf(chromaColumns_);
    const int16_t* const chromaDown[2] = {blueDown_.data(), redDown_.data()};
    int lumaFetched = 0, blueFetched = 0, redFetched = 0;
    for (int line = 0; line < height_; ++line) {
        mixDown(lumaRows_, line, planes[0], strides[0], sourceWidth_, sourceHeight_, lumaDown_.data(),
                lumaFetched);
        mixDown(chromaRows_, line, planes[1], strides[1], chromaWidth, chromaHeight, blueDown_.data(),
                blueFetched);
        mixDown(chromaRows_, line, planes[2], strides[2], chromaWidth, chromaHeight, redDown_.data(),
                redFetched);
        mixAcross(lumaDown_.data(), chromaDown, lumaTable, chromaTable,
                  reinterpret_cast<uint32_t*>(rows + static_cast<ptrdiff_t>(line) * pitch), width_, streamed);
    }
    // Streamed stores are not ordered with the stores that hand the rows on (a lock's release).
    if (streamed) _mm_sfence();
}

}  // namespace kav::playcontrol
