#include "config/link/frame/serial_framing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kav::link {
namespace {

// The four bytes that framing gives a meaning to: the delimiters and the escape bytes.
constexpr std::array<bool, 256> kFramingByte = [] {
    std::array<bool, 256> table{};
    table[kFrameStart] = table[kFrameEnd] = table[kEscapeA] = table[kEscapeB] = true;
    return table;
}();

constexpr uint64_t kLowBits = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// The top bit of every byte of the word that equals `value`; the lowest flagged byte is always a
// real match (a borrow can only flag bytes above one).
constexpr uint64_t MatchingBytes(uint64_t word, uint8_t value) {
    const uint64_t x = word ^ (kLowBits * value);
    return (x - kLowBits) & ~x & kHighBits;
}

uint64_t FramingBytes(uint64_t word) {
    return MatchingBytes(word, kFrameStart) | MatchingBytes(word, kFrameEnd) | MatchingBytes(word, kEscapeA) |
           MatchingBytes(word, kEscapeB);
}

// What escaping writes for each byte: the byte itself, or the escape byte and its second byte.
constexpr std::array<uint8_t, 256> kFirstOut = [] {
    std::array<uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = static_cast<uint8_t>(b);
    table[kFrameStart] = table[kEscapeA] = kEscapeA;
    table[kFrameEnd] = table[kEscapeB] = kEscapeB;
    return table;
}();
constexpr std::array<uint8_t, 256> kSecondOut = [] {
    std::array<uint8_t, 256> table{};
    table[kFrameStart] = table[kFrameEnd] = 0x02;
    table[kEscapeA] = table[kEscapeB] = 0x01;
    return table;
}();

// A framing byte closer than this to the previous stop makes the next stretch go through the tables.
constexpr std::ptrdiff_t kDenseGap = 8;
// Bytes of one stretch through the tables before the vector search is tried again.
constexpr std::ptrdiff_t kDenseStretch = 64;
// The same for unescaping, whose dense loop goes 64 bytes at a time where the processor can.
constexpr std::ptrdiff_t kDenseUnescapeStretch = 256;

// Escapes [p, end) a byte at a time without a branch per byte: where framing bytes lie close
// together, the vector search would stop at nearly every byte. `o` has room for two bytes each.
uint8_t* EscapeDense(const uint8_t* p, const uint8_t* end, uint8_t* o) {
    for (; p != end; ++p) {
        const uint8_t b = *p;
        o[0] = kFirstOut[b];
        o[1] = kSecondOut[b];
        o += kFramingByte[b] ? 2 : 1;
    }
    return o;
}

// What a framing byte is to unescaping, and the byte an escape pair with second byte 02 stands for.
enum class UnescapeKind : uint8_t { Plain, Delimiter, Escape };
constexpr std::array<UnescapeKind, 256> kUnescapeKind = [] {
    std::array<UnescapeKind, 256> table{};
    table[kFrameStart] = table[kFrameEnd] = UnescapeKind::Delimiter;
    table[kEscapeA] = table[kEscapeB] = UnescapeKind::Escape;
    return table;
}();
constexpr std::array<uint8_t, 256> kEscapedByte = [] {
    std::array<uint8_t, 256> table{};
    table[kEscapeA] = kFrameStart;
    table[kEscapeB] = kFrameEnd;
    return table;
}();

// One token at `p` (a byte, or an escape byte and the byte after it; two bytes remain before the end)
// unescaped into `out` without a branch on the bytes. The rules are UnescapeSerialBytes' own: a
// delimiter is dropped, an escape pair gives its byte, and a pair whose second byte is neither 01 nor
// 02 gives nothing. Returns the next token.
const uint8_t* UnescapeToken(const uint8_t* p, uint8_t*& out) {
    const uint8_t b = p[0];
    const uint8_t next = p[1];
    const UnescapeKind kind = kUnescapeKind[b];
    const bool escape = kind == UnescapeKind::Escape;
    *out = escape && next == 0x02 ? kEscapedByte[b] : b;
    const bool kept = kind == UnescapeKind::Plain || (escape && static_cast<uint8_t>(next - 1) < 2);
    out += kept ? 1 : 0;
    return p + (escape ? 2 : 1);
}

// Unescapes from `p` while it is before `stop` and two bytes remain before `end`, a token at a time
// without a branch on the bytes (where escapes lie close together at random, a branch per byte is
// mispredicted at every other one); the caller finishes the last byte.
const uint8_t* UnescapeTokens(const uint8_t* p, const uint8_t* stop, const uint8_t* end, uint8_t*& o) {
    uint8_t* out = o;
    while (p < stop && end - p >= 2)
        p = UnescapeToken(p, out);
    o = out;
    return p;
}

// The rules of a vector unescaper's block, over bit masks of its byte classes (bit i for byte i; the
// pair masks tell byte i's successor). Where an escape byte follows another, the masks cannot tell a
// pair's second byte from the next pair's escape: such a block goes a token at a time.
template <class Bits>
constexpr bool EscapesAdjoin(Bits escapes) {
    return static_cast<Bits>(escapes & static_cast<Bits>(escapes << 1)) != 0;
}
// Every byte but the delimiters, the escape bytes and the pairs' second bytes; and the escape byte of a
// pair whose second byte is 01 or 02.
template <class Bits>
constexpr Bits KeptBytes(Bits escapes, Bits delimiters, Bits goodPair) {
    return static_cast<Bits>(~(delimiters | escapes | static_cast<Bits>(escapes << 1)) |
                             (escapes & goodPair));
}
// The block's bytes after its last: one more when the block ends in an escape byte, whose second byte
// opens the next block.
template <class Bits>
constexpr std::ptrdiff_t BlockStep(Bits escapes) {
    constexpr int kBits = static_cast<int>(sizeof(Bits)) * 8;
    return kBits + static_cast<std::ptrdiff_t>((escapes >> (kBits - 1)) & 1);
}
// A block of `length` bytes a token at a time; returns where the tokens ended.
const uint8_t* UnescapeBlockByTokens(const uint8_t* p, std::ptrdiff_t length, uint8_t*& out) {
    for (const uint8_t* const blockEnd = p + length; p < blockEnd;)
        p = UnescapeToken(p, out);
    return p;
}

#if defined(__x86_64__)
// UnescapeTokens 64 bytes at a time where no escape byte follows another among them (then every byte
// after an escape byte is that pair's second): the byte classes as bit masks, the kept bytes gathered
// by one compress. `o` has room for 64 bytes past what is written.
__attribute__((target("avx512f,avx512bw,avx512vbmi2,popcnt"))) const uint8_t* UnescapeBlocks(
    const uint8_t* p, const uint8_t* stop, const uint8_t* end, uint8_t*& o) {
    constexpr std::ptrdiff_t kBlock = 64;
    const __m512i frameStart = _mm512_set1_epi8(static_cast<char>(kFrameStart));
    const __m512i frameEnd = _mm512_set1_epi8(static_cast<char>(kFrameEnd));
    const __m512i escapeA = _mm512_set1_epi8(static_cast<char>(kEscapeA));
    const __m512i escapeB = _mm512_set1_epi8(static_cast<char>(kEscapeB));
    const __m512i one = _mm512_set1_epi8(1);
    const __m512i two = _mm512_set1_epi8(2);
    uint8_t* out = o;
    while (p < stop && end - p > kBlock) {
        const __m512i block = _mm512_loadu_si512(p);
        const __m512i next = _mm512_loadu_si512(p + 1);
        const __mmask64 isEscapeA = _mm512_cmpeq_epi8_mask(block, escapeA);
        const __mmask64 isEscapeB = _mm512_cmpeq_epi8_mask(block, escapeB);
        const uint64_t escapes = isEscapeA | isEscapeB;
        if (EscapesAdjoin(escapes)) {
            p = UnescapeBlockByTokens(p, kBlock, out);
            continue;
        }
        const uint64_t delimiters =
            _mm512_cmpeq_epi8_mask(block, frameStart) | _mm512_cmpeq_epi8_mask(block, frameEnd);
        const uint64_t nextTwo = _mm512_cmpeq_epi8_mask(next, two);
        const uint64_t goodPair = nextTwo | _mm512_cmpeq_epi8_mask(next, one);
        const uint64_t kept = KeptBytes(escapes, delimiters, goodPair);
        // The escape pairs with second byte 02 stand for the delimiters.
        __m512i value = _mm512_mask_mov_epi8(block, isEscapeA & nextTwo, frameStart);
        value = _mm512_mask_mov_epi8(value, isEscapeB & nextTwo, frameEnd);
        _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(kept, value));
        out += _mm_popcnt_u64(kept);
        p += BlockStep(escapes);
    }
    // The vector registers' upper halves cleared before the byte code and the 16-byte search run
    // again (the compiler leaves them dirty before a tail call).
    _mm256_zeroupper();
    o = out;
    return UnescapeTokens(p, stop, end, o);
}
#endif

// For each mask of eight byte lanes, the lanes that are set, in order, as shuffle indices (the rest
// zero): one shuffle gathers a half register's kept bytes to its front.
constexpr std::array<uint64_t, 256> kGatherLanes = [] {
    std::array<uint64_t, 256> table{};
    for (int mask = 0; mask < 256; ++mask) {
        uint64_t lanes = 0;
        int at = 0;
        for (int lane = 0; lane < 8; ++lane)
            if (mask & (1 << lane)) lanes |= static_cast<uint64_t>(lane) << (8 * at++);
        table[static_cast<std::size_t>(mask)] = lanes;
    }
    return table;
}();

// Escaping four bytes gives eight lanes, each byte's first output byte and then its second: the lanes
// kept for a mask of framing bytes among the four (every first, and the second of a framing byte).
constexpr std::array<uint8_t, 16> kEscapedLanes = [] {
    std::array<uint8_t, 16> table{};
    for (int framing = 0; framing < 16; ++framing) {
        int lanes = 0x55;
        for (int b = 0; b < 4; ++b)
            if (framing & (1 << b)) lanes |= 2 << (2 * b);
        table[static_cast<std::size_t>(framing)] = static_cast<uint8_t>(lanes);
    }
    return table;
}();

#if defined(__x86_64__)
// Writes the bytes of the lanes set in `mask` (eight lanes of `value` from lane `first`) to `o`, eight
// bytes stored whole; returns the end of the kept ones.
__attribute__((target("ssse3,popcnt"))) inline uint8_t* StoreGathered(__m128i value, int first, unsigned mask,
                                                                      uint8_t* o) {
    const __m128i lanes = _mm_add_epi8(_mm_cvtsi64_si128(static_cast<long long>(kGatherLanes[mask])),
                                       _mm_set1_epi8(static_cast<char>(first)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi8(value, lanes));
    return o + __builtin_popcount(mask);
}

// EscapeDense sixteen bytes at a time: each byte's two output bytes side by side, the second kept for
// framing bytes only. `o` has room for eight bytes past what is written.
__attribute__((target("ssse3,popcnt"))) uint8_t* EscapeDenseBlocks(const uint8_t* p, const uint8_t* end,
                                                                   uint8_t* o) {
    const __m128i frameStart = _mm_set1_epi8(static_cast<char>(kFrameStart));
    const __m128i frameEnd = _mm_set1_epi8(static_cast<char>(kFrameEnd));
    const __m128i escapeA = _mm_set1_epi8(static_cast<char>(kEscapeA));
    const __m128i escapeB = _mm_set1_epi8(static_cast<char>(kEscapeB));
    const __m128i one = _mm_set1_epi8(1);
    for (; end - p >= 16; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i isStart = _mm_cmpeq_epi8(block, frameStart);
        const __m128i isEnd = _mm_cmpeq_epi8(block, frameEnd);
        const __m128i toA = _mm_or_si128(isStart, _mm_cmpeq_epi8(block, escapeA));
        const __m128i toB = _mm_or_si128(isEnd, _mm_cmpeq_epi8(block, escapeB));
        const __m128i framing = _mm_or_si128(toA, toB);
        // A5 and A6 become A6 02 / A6 01, 5A and 5B become 5B 02 / 5B 01.
        const __m128i first =
            _mm_or_si128(_mm_andnot_si128(framing, block),
                         _mm_or_si128(_mm_and_si128(toA, escapeA), _mm_and_si128(toB, escapeB)));
        const __m128i second = _mm_sub_epi8(one, _mm_or_si128(isStart, isEnd));
        const __m128i low = _mm_unpacklo_epi8(first, second);
        const __m128i high = _mm_unpackhi_epi8(first, second);
        const auto bits = static_cast<unsigned>(_mm_movemask_epi8(framing));
        o = StoreGathered(low, 0, kEscapedLanes[bits & 0xF], o);
        o = StoreGathered(low, 8, kEscapedLanes[(bits >> 4) & 0xF], o);
        o = StoreGathered(high, 0, kEscapedLanes[(bits >> 8) & 0xF], o);
        o = StoreGathered(high, 8, kEscapedLanes[bits >> 12], o);
    }
    return EscapeDense(p, end, o);
}

// UnescapeTokens sixteen bytes at a time where no escape byte follows another among them, as
// UnescapeBlocks does, the kept bytes gathered a half register at a time. `o` has room for eight bytes
// past what is written.
__attribute__((target("ssse3,popcnt"))) const uint8_t* UnescapeHalfBlocks(const uint8_t* p,
                                                                          const uint8_t* stop,
                                                                          const uint8_t* end, uint8_t*& o) {
    constexpr std::ptrdiff_t kBlock = 16;
    const __m128i frameStart = _mm_set1_epi8(static_cast<char>(kFrameStart));
    const __m128i frameEnd = _mm_set1_epi8(static_cast<char>(kFrameEnd));
    const __m128i escapeA = _mm_set1_epi8(static_cast<char>(kEscapeA));
    const __m128i escapeB = _mm_set1_epi8(static_cast<char>(kEscapeB));
    const __m128i one = _mm_set1_epi8(1);
    const __m128i two = _mm_set1_epi8(2);
    uint8_t* out = o;
    while (p < stop && end - p > kBlock) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        const __m128i isEscapeA = _mm_cmpeq_epi8(block, escapeA);
        const __m128i isEscapeB = _mm_cmpeq_epi8(block, escapeB);
        const auto escapes = static_cast<uint16_t>(_mm_movemask_epi8(_mm_or_si128(isEscapeA, isEscapeB)));
        if (EscapesAdjoin(escapes)) {
            p = UnescapeBlockByTokens(p, kBlock, out);
            continue;
        }
        const auto delimiters = static_cast<uint16_t>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(block, frameStart), _mm_cmpeq_epi8(block, frameEnd))));
        const __m128i nextTwo = _mm_cmpeq_epi8(next, two);
        const auto goodPair =
            static_cast<uint16_t>(_mm_movemask_epi8(_mm_or_si128(nextTwo, _mm_cmpeq_epi8(next, one))));
        const uint16_t kept = KeptBytes(escapes, delimiters, goodPair);
        // The escape pairs with second byte 02 stand for the delimiters.
        const __m128i toStart = _mm_and_si128(isEscapeA, nextTwo);
        const __m128i toEnd = _mm_and_si128(isEscapeB, nextTwo);
        const __m128i value =
            _mm_or_si128(_mm_andnot_si128(_mm_or_si128(toStart, toEnd), block),
                         _mm_or_si128(_mm_and_si128(toStart, frameStart), _mm_and_si128(toEnd, frameEnd)));
        out = StoreGathered(value, 0, kept & 0xFF, out);
        out = StoreGathered(value, 8, kept >> 8, out);
        p += BlockStep(escapes);
    }
    o = out;
    return UnescapeTokens(p, stop, end, o);
}

// UnescapeHalfBlocks 32 bytes at a time. `o` has room for eight bytes past what is written.
__attribute__((target("avx2,popcnt"))) const uint8_t* UnescapeWideBlocks(const uint8_t* p,
                                                                         const uint8_t* stop,
                                                                         const uint8_t* end, uint8_t*& o) {
    constexpr std::ptrdiff_t kBlock = 32;
    const __m256i frameStart = _mm256_set1_epi8(static_cast<char>(kFrameStart));
    const __m256i frameEnd = _mm256_set1_epi8(static_cast<char>(kFrameEnd));
    const __m256i escapeA = _mm256_set1_epi8(static_cast<char>(kEscapeA));
    const __m256i escapeB = _mm256_set1_epi8(static_cast<char>(kEscapeB));
    const __m256i one = _mm256_set1_epi8(1);
    const __m256i two = _mm256_set1_epi8(2);
    uint8_t* out = o;
    while (p < stop && end - p > kBlock) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
        const __m256i isEscapeA = _mm256_cmpeq_epi8(block, escapeA);
        const __m256i isEscapeB = _mm256_cmpeq_epi8(block, escapeB);
        const auto escapes =
            static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(isEscapeA, isEscapeB)));
        if (EscapesAdjoin(escapes)) {
            p = UnescapeBlockByTokens(p, kBlock, out);
            continue;
        }
        const auto delimiters = static_cast<uint32_t>(_mm256_movemask_epi8(
            _mm256_or_si256(_mm256_cmpeq_epi8(block, frameStart), _mm256_cmpeq_epi8(block, frameEnd))));
        const __m256i nextTwo = _mm256_cmpeq_epi8(next, two);
        const auto goodPair = static_cast<uint32_t>(
            _mm256_movemask_epi8(_mm256_or_si256(nextTwo, _mm256_cmpeq_epi8(next, one))));
        const uint32_t kept = KeptBytes(escapes, delimiters, goodPair);
        // The escape pairs with second byte 02 stand for the delimiters.
        const __m256i toStart = _mm256_and_si256(isEscapeA, nextTwo);
        const __m256i toEnd = _mm256_and_si256(isEscapeB, nextTwo);
        const __m256i value = _mm256_or_si256(
            _mm256_andnot_si256(_mm256_or_si256(toStart, toEnd), block),
            _mm256_or_si256(_mm256_and_si256(toStart, frameStart), _mm256_and_si256(toEnd, frameEnd)));
        const __m128i low = _mm256_castsi256_si128(value);
        const __m128i high = _mm256_extracti128_si256(value, 1);
        out = StoreGathered(low, 0, kept & 0xFF, out);
        out = StoreGathered(low, 8, (kept >> 8) & 0xFF, out);
        out = StoreGathered(high, 0, (kept >> 16) & 0xFF, out);
        out = StoreGathered(high, 8, kept >> 24, out);
        p += BlockStep(escapes);
    }
    _mm256_zeroupper();
    o = out;
    return UnescapeTokens(p, stop, end, o);
}
#endif

using UnescapeDenseFunction = const uint8_t* (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*&);

UnescapeDenseFunction UnescapeDenseOf(DenseWay way) {
    switch (way) {
#if defined(__x86_64__)
        case DenseWay::k64Bytes:
            return UnescapeBlocks;
        case DenseWay::k32Bytes:
            return UnescapeWideBlocks;
        case DenseWay::k16Bytes:
            return UnescapeHalfBlocks;
#else
        case DenseWay::k64Bytes:
        case DenseWay::k32Bytes:
        case DenseWay::k16Bytes:
#endif
        case DenseWay::kBytes:
            break;
    }
    return UnescapeTokens;
}

using EscapeDenseFunction = uint8_t* (*)(const uint8_t*, const uint8_t*, uint8_t*);

EscapeDenseFunction EscapeDenseOf(DenseWay way) {
#if defined(__x86_64__)
    // Escaping gains nothing from the wider registers: its sixteen-byte loop serves them all.
    if (way != DenseWay::kBytes) return EscapeDenseBlocks;
#endif
    (void)way;
    return EscapeDense;
}

// The widest way the processor has, chosen once.
DenseWay WidestDenseWay() {
    static const DenseWay widest = [] {
        for (DenseWay way : {DenseWay::k64Bytes, DenseWay::k32Bytes, DenseWay::k16Bytes})
            if (DenseWayAvailable(way)) return way;
        return DenseWay::kBytes;
    }();
    return widest;
}

// Room the copy below needs past the bytes it copies.
constexpr std::size_t kCopySlack = 16;

// Copies from `p` to `o` up to the first framing byte or `end`, sixteen bytes at a time where the
// processor has vector compares, then eight at a time and then byte by byte; returns where the copy
// stopped in both. `o` must have room for kCopySlack bytes more than is copied: the last block is
// stored whole and the pointer set back.
struct CopyStop {
    const uint8_t* in;
    uint8_t* out;
};
CopyStop CopyToFramingByte(const uint8_t* p, const uint8_t* end, uint8_t* o) {
#if defined(__SSE2__)
    const __m128i start = _mm_set1_epi8(static_cast<char>(kFrameStart));
    const __m128i stop = _mm_set1_epi8(static_cast<char>(kFrameEnd));
    const __m128i escapeA = _mm_set1_epi8(static_cast<char>(kEscapeA));
    const __m128i escapeB = _mm_set1_epi8(static_cast<char>(kEscapeB));
    while (end - p >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), block);
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, start), _mm_cmpeq_epi8(block, stop)),
                         _mm_or_si128(_mm_cmpeq_epi8(block, escapeA), _mm_cmpeq_epi8(block, escapeB)));
        if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits)); mask != 0) {
            const int skip = std::countr_zero(mask);
            return {p + skip, o + skip};
        }
        p += 16;
        o += 16;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        while (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, sizeof word);
            std::memcpy(o, &word, sizeof word);
            if (const uint64_t hits = FramingBytes(word); hits != 0) {
                const int skip = std::countr_zero(hits) >> 3;
                return {p + skip, o + skip};
            }
            p += 8;
            o += 8;
        }
    }
    while (p != end && !kFramingByte[*p])
        *o++ = *p++;
    return {p, o};
}

}  // namespace

namespace {

std::vector<uint8_t> EscapeWith(std::span<const uint8_t> frame, EscapeDenseFunction escapeDense) {
    // Sized for the worst case (every byte escaped) plus the slack of the block copy, written through a
    // pointer, trimmed at the end.
    std::vector<uint8_t> out(frame.size() * 2 + kLeadInLength + 1 + kCopySlack);
    uint8_t* o = std::fill_n(out.data(), kLeadInLength, kFrameStart);
    const uint8_t* p = frame.data();
    const uint8_t* const end = p + frame.size();
    while (p != end) {
        const CopyStop stop = CopyToFramingByte(p, end, o);
        o = stop.out;
        if (stop.in == end) break;
        if (stop.in - p < kDenseGap) {
            const uint8_t* stretch = stop.in + std::min(kDenseStretch, end - stop.in);
            o = escapeDense(stop.in, stretch, o);
            p = stretch;
            continue;
        }
        // A5 and A6 become A6 02 / A6 01, 5A and 5B become 5B 02 / 5B 01.
        const uint8_t b = *stop.in;
        *o++ = b == kFrameStart || b == kEscapeA ? kEscapeA : kEscapeB;
        *o++ = b == kFrameStart || b == kFrameEnd ? 0x02 : 0x01;
        p = stop.in + 1;
    }
    *o++ = kFrameEnd;
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

std::vector<uint8_t> UnescapeWith(std::span<const uint8_t> bytes, UnescapeDenseFunction unescapeDense) {
    // Never longer than the input; slack for the block copy.
    std::vector<uint8_t> out(bytes.size() + kCopySlack);
    uint8_t* o = out.data();
    const uint8_t* p = bytes.data();
    const uint8_t* const end = p + bytes.size();
    while (p != end) {
        const CopyStop stop = CopyToFramingByte(p, end, o);
        o = stop.out;
        if (stop.in == end) break;
        if (stop.in - p < kDenseGap && end - stop.in >= 2) {
            p = unescapeDense(stop.in, stop.in + std::min(kDenseUnescapeStretch, end - stop.in), end, o);
            continue;
        }
        if (end - stop.in < 2) {
            // The last byte: a delimiter is dropped, an escape byte without its second is kept.
            if (kUnescapeKind[*stop.in] != UnescapeKind::Delimiter) *o++ = *stop.in;
            break;
        }
        p = UnescapeToken(stop.in, o);
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

}  // namespace

bool DenseWayAvailable(DenseWay way) {
#if defined(__x86_64__)
    __builtin_cpu_init();
    switch (way) {
        case DenseWay::k64Bytes:
            return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi2") &&
                   __builtin_cpu_supports("popcnt");
        case DenseWay::k32Bytes:
            return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
        case DenseWay::k16Bytes:
            return __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
        case DenseWay::kBytes:
            return true;
    }
    return false;
#else
    return way == DenseWay::kBytes;
#endif
}

std::vector<uint8_t> EscapeSerialFrame(std::span<const uint8_t> frame, DenseWay way) {
    return EscapeWith(frame, EscapeDenseOf(way));
}

std::vector<uint8_t> EscapeSerialFrame(std::span<const uint8_t> frame) {
    static const EscapeDenseFunction escapeDense = EscapeDenseOf(WidestDenseWay());
    return EscapeWith(frame, escapeDense);
}

std::vector<uint8_t> UnescapeSerialBytes(std::span<const uint8_t> bytes, DenseWay way) {
    return UnescapeWith(bytes, UnescapeDenseOf(way));
}

std::vector<uint8_t> UnescapeSerialBytes(std::span<const uint8_t> bytes) {
    static const UnescapeDenseFunction unescapeDense = UnescapeDenseOf(WidestDenseWay());
    return UnescapeWith(bytes, unescapeDense);
}

Phy1LoadResult UnescapeSerialFrame(std::span<const uint8_t> bytes, TPhy1Packet& reply) {
    return UnpackPhy1Frame(reply, UnescapeSerialBytes(bytes));
}

bool FrameAssembler::Feed(std::span<const uint8_t> bytes) {
    for (uint8_t b : bytes) {
        if (ended_ || overflowed_) break;
        if (b == kFrameStart) buffer_.clear();
        if (buffer_.size() == kReplyAssemblyCapacity) {
            overflowed_ = true;
            buffer_.clear();
            break;
        }
        buffer_.push_back(b);
        if (b == kFrameEnd) ended_ = true;
    }
    return ended_ || overflowed_;
}

std::span<const uint8_t> FrameAssembler::Frame() const {
    if (!ended_) return {};
    return buffer_;
}

void FrameAssembler::Reset() {
    buffer_.clear();
    ended_ = false;
    overflowed_ = false;
}

}  // namespace kav::link
