#include "player/output/gigabit/frame_packing.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kav::output {

namespace {

// Pixels are read as little-endian words.
uint32_t LoadPixel(const uint8_t* p) {
    uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

void StoreWord(uint8_t* p, uint32_t value) {
    std::memcpy(p, &value, sizeof value);
}

// 0xXXRRGGBB (bytes B, G, R, X) to 0x00BBGGRR (bytes R, G, B, 0).
uint32_t Rgb(uint32_t bgrx) {
    return __builtin_bswap32(bgrx) >> 8;
}

void PackRowWords(const uint8_t* src, int width, uint8_t* dst) {
    int x = 0;
    // Four pixels make three whole words.
    for (; x + 4 <= width; x += 4, src += 16, dst += 12) {
        const uint32_t a = Rgb(LoadPixel(src));
        const uint32_t b = Rgb(LoadPixel(src + 4));
        const uint32_t c = Rgb(LoadPixel(src + 8));
        const uint32_t d = Rgb(LoadPixel(src + 12));
        StoreWord(dst, a | (b << 24));
        StoreWord(dst + 4, (b >> 8) | (c << 16));
        StoreWord(dst + 8, (c >> 16) | (d << 8));
    }
    for (; x < width; ++x, src += 4) {
        *dst++ = src[2];
        *dst++ = src[1];
        *dst++ = src[0];
    }
}

#if defined(__x86_64__)
// Sixteen pixels at a time: each 16-byte load of four pixels is shuffled into 12 bytes of R, G, B, and
// four of them fill three 16-byte stores.
__attribute__((target("ssse3"))) void PackRowShuffled(const uint8_t* src, int width, uint8_t* dst) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    int x = 0;
    for (; x + 16 <= width; x += 16, src += 64, dst += 48) {
        const __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)), order);
        const __m128i b =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16)), order);
        const __m128i c =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 32)), order);
        const __m128i d =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 48)), order);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_or_si128(a, _mm_slli_si128(b, 12)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16),
                         _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 32),
                         _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)));
    }
    PackRowWords(src, width - x, dst);
}

// Eight pixels at a time in a 32-byte register: each half's four pixels shuffled into 12 bytes of R, G,
// B, the halves joined into 24 bytes, stored as 32 (the next store writes over the last 8), so a row
// ends with the 16-byte way where a 32-byte store would run past it.
__attribute__((target("avx2"))) void PackRowShuffledWide(const uint8_t* src, int width, uint8_t* dst) {
    const __m256i order = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0, 6,
                                           5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
    int x = 0;
    // A store of 32 bytes at pixel x stays within the row while x + 11 <= width.
    for (; x + 16 + 11 <= width; x += 16, src += 64, dst += 48) {
        const __m256i a =
            _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src)), order);
        const __m256i b =
            _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 32)), order);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_permutevar8x32_epi32(a, join));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 24), _mm256_permutevar8x32_epi32(b, join));
    }
    // Code without the wide instructions that runs after it would pay for the upper halves in use.
    _mm256_zeroupper();
    PackRowShuffled(src, width - x, dst);
}

// Sixteen pixels at a time in one byte permutation across the whole 64-byte register: the 48 bytes of
// R, G, B go out in one masked store.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void PackRowPermuted(const uint8_t* src, int width,
                                                                            uint8_t* dst) {
    alignas(64) static constexpr auto kOrder = [] {
        std::array<uint8_t, 64> order{};
        for (int i = 0; i < 48; ++i)
            order[static_cast<std::size_t>(i)] = static_cast<uint8_t>((i / 3) * 4 + 2 - i % 3);
        return order;
    }();
    const __m512i order = _mm512_load_si512(kOrder.data());
    constexpr __mmask64 kRgbBytes = (__mmask64{1} << 48) - 1;
    int x = 0;
    for (; x + 16 <= width; x += 16, src += 64, dst += 48)
        _mm512_mask_storeu_epi8(dst, kRgbBytes,
                                _mm512_maskz_permutexvar_epi8(kRgbBytes, order, _mm512_loadu_si512(src)));
    // The compiler leaves the wide registers' upper halves in use before the tail call; code without
    // the wide instructions that runs after it (the renderer's own loops) would pay for that.
    _mm256_zeroupper();
    PackRowWords(src, width - x, dst);
}

#endif

using PackRowFunction = void (*)(const uint8_t*, int, uint8_t*);

PackRowFunction PackRowOf(PackWay way) {
    switch (way) {
#if defined(__x86_64__)
        case PackWay::kPermute:
            return PackRowPermuted;
        case PackWay::kShuffleWide:
            return PackRowShuffledWide;
        case PackWay::kShuffle:
            return PackRowShuffled;
#else
        case PackWay::kPermute:
        case PackWay::kShuffleWide:
        case PackWay::kShuffle:
#endif
        case PackWay::kWords:
            break;
    }
    return PackRowWords;
}

// The widest way the processor has, chosen once.
PackWay ChooseWay() {
    for (PackWay way : {PackWay::kPermute, PackWay::kShuffleWide, PackWay::kShuffle})
        if (PackWayAvailable(way)) return way;
    return PackWay::kWords;
}

}  // namespace

bool PackWayAvailable(PackWay way) {
#if defined(__x86_64__)
    __builtin_cpu_init();
    switch (way) {
        case PackWay::kPermute:
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                   __builtin_cpu_supports("avx512vbmi");
        case PackWay::kShuffleWide:
            return __builtin_cpu_supports("avx2");
        case PackWay::kShuffle:
            return __builtin_cpu_supports("ssse3");
        case PackWay::kWords:
            return true;
    }
    return false;
#else
    return way == PackWay::kWords;
#endif
}

PackWay FastestPackWay() {
    static const PackWay way = ChooseWay();
    return way;
}

void PackRgbRow(const uint8_t* bgrx, int width, uint8_t* rgb, PackWay way) {
    PackRowOf(way)(bgrx, width, rgb);
}

bool PackRgb(const BgraFrame& frame, std::span<uint8_t> rgb, PackWay way) {
    if (!frame.Usable() || rgb.size() < frame.RgbBytes()) return false;
    const PackRowFunction pack = PackRowOf(way);
    const std::size_t rowBytes = static_cast<std::size_t>(frame.width) * 3;
    for (int y = 0; y < frame.height; ++y)
        pack(frame.bits + static_cast<std::size_t>(y) * frame.pitch, frame.width, rgb.data() + y * rowBytes);
    return true;
}

std::vector<uint8_t> PackFrameRgb(std::span<const uint8_t> bgrx, int width, int height, int pitch) {
    const BgraFrame frame{bgrx.data(), width, height, pitch};
    if (!frame.Usable()) return {};
    const size_t needed = static_cast<size_t>(height - 1) * pitch + static_cast<size_t>(width) * 4;
    if (bgrx.size() < needed) return {};
    std::vector<uint8_t> out(frame.RgbBytes());
    PackRgb(frame, out);
    return out;
}

}  // namespace kav::output
