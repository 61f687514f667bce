#include "player/video/video/scaled_yuv420_to_bgra.h"

#include <immintrin.h>

#include <algorithm>
#include <cstddef>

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

constexpr int RoundedHigh(int a, int b) {
    return (a * b + (1 << 14)) >> 15;
}

// Source rows fetched from memory, a cache line each every 64 samples, while an output row is mixed
// down: those that the rows a few output rows on mix down first.
struct RowsAhead {
    static constexpr int kMost = 3;
    const uint8_t* rows[kMost];
    int count;
};

// One output row mixed down from `Taps` source rows (any number when 0): `count` samples of each, 16 at
// a time.
template <int Taps>
[[gnu::target("avx2")]] void MixDown(const uint8_t* const rows[], const int16_t weights[], int taps,
                                     int count, int16_t* out, const RowsAhead& ahead) {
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
            sum += RoundedHigh(rows[t][x] << kDownShift, weights[t]);
        out[x] = static_cast<int16_t>(sum);
    }
}

using MixDownFunction = void (*)(const uint8_t* const rows[], const int16_t weights[], int taps, int count,
                                 int16_t* out, const RowsAhead& ahead);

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

bool ScaledYuv420ToBgra::MakeColumns(const FilterTaps& taps, int outputs, Columns& columns) {
    columns.pairs = (taps.taps + 1) / 2;
    columns.oneWindow = true;
    columns.groups = (outputs + kGroup - 1) / kGroup;
    const int vectors = columns.groups * 4;
    columns.windows.assign(static_cast<size_t>(vectors) * 2, 0);
    columns.picks.assign(static_cast<size_t>(vectors) * 32, 0);
    columns.weights.assign(static_cast<size_t>(vectors) * 16 * static_cast<size_t>(columns.pairs), 0);
    // Blocks of four outputs, each a half of a vector: blocks 0 and 2 of eight are the first vector's
    // halves, 1 and 3 the second's (their sums packed together give outputs 0-15 in order), and so on.
    for (int block = 0; block < columns.groups * 8; ++block) {
        const int vector = block / 8 * 4 + block % 8 / 4 * 2 + block % 2;
        const int half = block % 8 / 2 % 2;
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

// One output row of each of `Planes` mixed across alike: the levels of `groups` x 32 outputs each.
template <int Pairs, bool OneWindow, int Planes>
[[gnu::target("avx2")]] void MixAcross(const int16_t* const samples[], int pairs, int groups,
                                       const int32_t* windows, const uint8_t* picks, const int16_t* weights,
                                       uint8_t* const out[]) {
    if constexpr (Pairs != 0) pairs = Pairs;
    const ptrdiff_t weightsEach = static_cast<ptrdiff_t>(pairs) * 16;
    const int16_t* rows[Planes];
    for (int plane = 0; plane < Planes; ++plane)
        rows[plane] = samples[plane];
    for (int group = 0; group < groups; ++group) {
        __m256i sums[4][Planes];
#pragma GCC unroll 4
        for (int v = 0; v < 4; ++v) {
            const int vector = group * 4 + v;
            EightSums<Pairs, OneWindow, Planes>(rows, pairs, windows + 2 * vector, picks + 32 * vector,
                                                weights + vector * weightsEach, sums[v]);
        }
        // Outputs 0-15 and 16-31 as 16-bit levels, then bytes: 0-7, 16-23, 8-15, 24-31 put in order.
#pragma GCC unroll 2
        for (int plane = 0; plane < Planes; ++plane) {
            const __m256i low = _mm256_packs_epi32(sums[0][plane], sums[1][plane]);
            const __m256i high = _mm256_packs_epi32(sums[2][plane], sums[3][plane]);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out[plane] + kGroup * group),
                                _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8));
        }
    }
}

using MixAcrossFunction = void (*)(const int16_t* const samples[], int pairs, int groups,
                                   const int32_t* windows, const uint8_t* picks, const int16_t* weights,
                                   uint8_t* const out[]);

template <bool OneWindow, int Planes>
MixAcrossFunction MixAcrossOf(int pairs) {
    switch (pairs) {
        case 1:
            return &MixAcross<1, OneWindow, Planes>;
        case 2:
            return &MixAcross<2, OneWindow, Planes>;
        case 3:
            return &MixAcross<3, OneWindow, Planes>;
        default:
            return &MixAcross<0, OneWindow, Planes>;
    }
}

// The two colour differences go together: their rows share the columns' weights.
template <int Planes>
MixAcrossFunction MixAcrossOf(int pairs, bool oneWindow) {
    return oneWindow ? MixAcrossOf<true, Planes>(pairs) : MixAcrossOf<false, Planes>(pairs);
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
    if (!MakeColumns(MakeFilterTaps(across, width, sourceWidth), width, lumaColumns_) ||
        !MakeColumns(MakeFilterTaps(across, chromaOutputs, chromaWidth), chromaOutputs, chromaColumns_)) {
        return false;
    }
    lumaRows_ = MakeFilterTaps(down, height, sourceHeight);
    chromaRows_ = MakeFilterTaps(down / 2, height, chromaHeight);
    // Zeros past the samples: the windows reach there with weights of nothing.
    lumaDown_.assign(DownRoom(sourceWidth, lumaColumns_.pairs), 0);
    blueDown_.assign(DownRoom(chromaWidth, chromaColumns_.pairs), 0);
    redDown_.assign(DownRoom(chromaWidth, chromaColumns_.pairs), 0);
    lumaAcross_.assign(static_cast<size_t>(lumaColumns_.groups) * kGroup, 0);
    blueAcross_.assign(static_cast<size_t>(chromaColumns_.groups) * kGroup, 0);
    redAcross_.assign(static_cast<size_t>(chromaColumns_.groups) * kGroup, 0);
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
        RowsAhead ahead{{}, 0};
        const int on = std::min(line + kRowsOn, height_ - 1);
        const int last = std::min(taps.first[static_cast<size_t>(on)] + taps.taps, planeRows) - 1;
        for (; fetched <= last && ahead.count < RowsAhead::kMost; ++fetched)
            ahead.rows[ahead.count++] = plane + static_cast<ptrdiff_t>(fetched) * stride;
        fetched = std::max(fetched, taps.first[static_cast<size_t>(on)]);
        MixDownOf(used)(sourceRows_.data(), rowWeights_.data(), used, count, out, ahead);
    };
    const MixAcrossFunction mixLuma = MixAcrossOf<1>(lumaColumns_.pairs, lumaColumns_.oneWindow);
    const MixAcrossFunction mixChroma = MixAcrossOf<2>(chromaColumns_.pairs, chromaColumns_.oneWindow);
    const int16_t* const lumaDown[1] = {lumaDown_.data()};
    uint8_t* const lumaAcross[1] = {lumaAcross_.data()};
    const int16_t* const chromaDown[2] = {blueDown_.data(), redDown_.data()};
    uint8_t* const chromaAcross[2] = {blueAcross_.data(), redAcross_.data()};
    int lumaFetched = 0, blueFetched = 0, redFetched = 0;
    for (int line = 0; line < height_; ++line) {
        mixDown(lumaRows_, line, planes[0], strides[0], sourceWidth_, sourceHeight_, lumaDown_.data(),
                lumaFetched);
        mixDown(chromaRows_, line, planes[1], strides[1], chromaWidth, chromaHeight, blueDown_.data(),
                blueFetched);
        mixDown(chromaRows_, line, planes[2], strides[2], chromaWidth, chromaHeight, redDown_.data(),
                redFetched);
        mixLuma(lumaDown, lumaColumns_.pairs, lumaColumns_.groups, lumaColumns_.windows.data(),
                lumaColumns_.picks.data(), lumaColumns_.weights.data(), lumaAcross);
        mixChroma(chromaDown, chromaColumns_.pairs, chromaColumns_.groups, chromaColumns_.windows.data(),
                  chromaColumns_.picks.data(), chromaColumns_.weights.data(), chromaAcross);
        Yuv420RowToBgra(lumaAcross_.data(), blueAcross_.data(), redAcross_.data(),
                        reinterpret_cast<uint32_t*>(rows + static_cast<ptrdiff_t>(line) * pitch), width_,
                        streamed);
    }
    // Streamed stores are not ordered with the stores that hand the rows on (a lock's release).
    if (streamed) _mm_sfence();
}

}  // namespace kav::playcontrol
