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
[[gnu::always_inline]] inline const uint8_t* UnescapeToken(const uint8_t* p, uint8_t*& out) {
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
[[gnu::always_inline]] inline const uint8_t* UnescapeBlockByTokens(const uint8_t* p, std::ptrdiff_t length,
                                                                   uint8_t*& out) {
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

#if defined(__x86_64__)
// Writes the bytes of the lanes set in `mask` (the eight lanes of `value`'s low half) to `o`, eight
// bytes stored whole; returns the end of the kept ones.
__attribute__((target("ssse3,popcnt"))) inline uint8_t* StoreGathered(__m128i value, unsigned mask,
                                                                      uint8_t* o) {
    const __m128i lanes = _mm_cvtsi64_si128(static_cast<long long>(kGatherLanes[mask]));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi8(value, lanes));
    return o + __builtin_popcount(mask);
}

// The same for both halves of `value`, the low one's lanes by the low eight bits of `mask`.
__attribute__((target("ssse3,popcnt"))) inline uint8_t* StoreGatheredHalves(__m128i value, unsigned mask,
                                                                            uint8_t* o) {
    o = StoreGathered(value, mask & 0xFF, o);
    return StoreGathered(_mm_unpackhi_epi64(value, value), (mask >> 8) & 0xFF, o);
}

// The constant as the compiler cannot see it: kept in its register through a loop, where the compiler
// would otherwise make a broadcast constant again at each use.
__attribute__((target("avx2"))) inline __m256i InRegister(__m256i v) {
    asm("" : "+x"(v));
    return v;
}

// For each mask of framing bytes among eight bytes: the lanes of the bytes' output pairs (each byte's
// first output byte, then its second) that escaping keeps, in order, as shuffle indices, and how many.
struct EscapedLanes {
    alignas(16) std::array<uint8_t, 16> lanes;
    uint8_t count;
};
constexpr std::array<EscapedLanes, 256> kEscapedEight = [] {
    std::array<EscapedLanes, 256> table{};
    for (int framing = 0; framing < 256; ++framing) {
        EscapedLanes& e = table[static_cast<std::size_t>(framing)];
        int at = 0;
        for (int b = 0; b < 8; ++b) {
            e.lanes[static_cast<std::size_t>(at++)] = static_cast<uint8_t>(2 * b);
            if (framing & (1 << b)) e.lanes[static_cast<std::size_t>(at++)] = static_cast<uint8_t>(2 * b + 1);
        }
        e.count = static_cast<uint8_t>(at);
    }
    return table;
}();

// Writes the output pairs of eight bytes (each byte's first output byte, then its second) that
// escaping keeps for the framing bytes marked in `framing`, sixteen bytes stored whole; returns the end
// of the kept ones.
__attribute__((target("ssse3"))) inline uint8_t* PutEscaped(__m128i pairs, unsigned framing, uint8_t* o) {
    const EscapedLanes& e = kEscapedEight[framing];
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(o),
        _mm_shuffle_epi8(pairs, _mm_load_si128(reinterpret_cast<const __m128i*>(e.lanes.data()))));
    return o + e.count;
}

// Escapes the whole of [p, end) sixteen bytes at a time with no branch on the bytes: each byte's two
// output bytes side by side, then one shuffle per eight bytes keeps every first and the second of the
// framing bytes. Sparse and dense framing bytes cost the same. `o` has room for sixteen bytes past what
// is written.
__attribute__((target("ssse3"))) uint8_t* EscapeBlocks(const uint8_t* p, const uint8_t* end, uint8_t* o) {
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
        const auto bits = static_cast<unsigned>(_mm_movemask_epi8(framing));
        o = PutEscaped(_mm_unpacklo_epi8(first, second), bits & 0xFF, o);
        o = PutEscaped(_mm_unpackhi_epi8(first, second), bits >> 8, o);
    }
    return EscapeDense(p, end, o);
}

// EscapeBlocks 32 bytes at a time: the classes of all 32 found at once, the four groups of eight
// shuffled a half register each. `o` has room for sixteen bytes past what is written.
__attribute__((target("avx2"))) uint8_t* EscapeWideBlocks(const uint8_t* p, const uint8_t* end, uint8_t* o) {
    const __m256i frameStart = _mm256_set1_epi8(static_cast<char>(kFrameStart));
    const __m256i frameEnd = _mm256_set1_epi8(static_cast<char>(kFrameEnd));
    const __m256i escapeA = _mm256_set1_epi8(static_cast<char>(kEscapeA));
    const __m256i escapeB = _mm256_set1_epi8(static_cast<char>(kEscapeB));
    const __m256i one = _mm256_set1_epi8(1);
    for (; end - p >= 32; p += 32) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i isStart = _mm256_cmpeq_epi8(block, frameStart);
        const __m256i isEnd = _mm256_cmpeq_epi8(block, frameEnd);
        const __m256i toA = _mm256_or_si256(isStart, _mm256_cmpeq_epi8(block, escapeA));
        const __m256i toB = _mm256_or_si256(isEnd, _mm256_cmpeq_epi8(block, escapeB));
        const __m256i framing = _mm256_or_si256(toA, toB);
        const __m256i first =
            _mm256_or_si256(_mm256_andnot_si256(framing, block),
                            _mm256_or_si256(_mm256_and_si256(toA, escapeA), _mm256_and_si256(toB, escapeB)));
        const __m256i second = _mm256_sub_epi8(one, _mm256_or_si256(isStart, isEnd));
        const auto bits = static_cast<uint32_t>(_mm256_movemask_epi8(framing));
        // Unpacking works within each half: the low pairs hold bytes 0-7 and 16-23, the high 8-15 and
        // 24-31.
        const __m256i low = _mm256_unpacklo_epi8(first, second);
        const __m256i high = _mm256_unpackhi_epi8(first, second);
        o = PutEscaped(_mm256_castsi256_si128(low), bits & 0xFF, o);
        o = PutEscaped(_mm256_castsi256_si128(high), (bits >> 8) & 0xFF, o);
        o = PutEscaped(_mm256_extracti128_si256(low, 1), (bits >> 16) & 0xFF, o);
        o = PutEscaped(_mm256_extracti128_si256(high, 1), bits >> 24, o);
    }
    _mm256_zeroupper();
    return EscapeBlocks(p, end, o);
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
    // Set when the byte at p is the second byte of an escape pair that the block before began, as in
    // UnescapeWideBlocks.
    uint16_t carry = 0;
    while (p < stop && end - p > kBlock) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        const __m128i isEscapeA = _mm_cmpeq_epi8(block, escapeA);
        const __m128i isEscapeB = _mm_cmpeq_epi8(block, escapeB);
        const auto escapes = static_cast<uint16_t>(_mm_movemask_epi8(_mm_or_si128(isEscapeA, isEscapeB)));
        if (EscapesAdjoin(escapes) || (carry & escapes) != 0) {
            p = UnescapeBlockByTokens(p + carry, kBlock - carry, out);
            carry = 0;
            continue;
        }
        const auto delimiters = static_cast<uint16_t>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(block, frameStart), _mm_cmpeq_epi8(block, frameEnd))));
        const __m128i nextTwo = _mm_cmpeq_epi8(next, two);
        const auto goodPair =
            static_cast<uint16_t>(_mm_movemask_epi8(_mm_or_si128(nextTwo, _mm_cmpeq_epi8(next, one))));
        const auto kept = static_cast<uint16_t>(KeptBytes(escapes, delimiters, goodPair) & ~carry);
        // The escape pairs with second byte 02 stand for the delimiters.
        const __m128i toStart = _mm_and_si128(isEscapeA, nextTwo);
        const __m128i toEnd = _mm_and_si128(isEscapeB, nextTwo);
        const __m128i value =
            _mm_or_si128(_mm_andnot_si128(_mm_or_si128(toStart, toEnd), block),
                         _mm_or_si128(_mm_and_si128(toStart, frameStart), _mm_and_si128(toEnd, frameEnd)));
        out = StoreGatheredHalves(value, kept, out);
        carry = static_cast<uint16_t>(escapes >> (kBlock - 1));
        p += kBlock;
    }
    p += carry;
    o = out;
    return UnescapeTokens(p, stop, end, o);
}

// UnescapeHalfBlocks 32 bytes at a time. `o` has room for eight bytes past what is written.
__attribute__((target("avx2,popcnt"))) const uint8_t* UnescapeWideBlocks(const uint8_t* p,
                                                                         const uint8_t* stop,
                                                                         const uint8_t* end, uint8_t*& o) {
    constexpr std::ptrdiff_t kBlock = 32;
    // Six constants, kept in registers with the block's own in the sixteen there are: made again in
    // every pass, as the compiler would, they cost as much as the block's own work.
    const __m256i frameStart = InRegister(_mm256_set1_epi8(static_cast<char>(kFrameStart)));
    const __m256i frameEnd = InRegister(_mm256_set1_epi8(static_cast<char>(kFrameEnd)));
    const __m256i escapeA = InRegister(_mm256_set1_epi8(static_cast<char>(kEscapeA)));
    const __m256i escapeB = InRegister(_mm256_set1_epi8(static_cast<char>(kEscapeB)));
    const __m256i one = InRegister(_mm256_set1_epi8(1));
    const __m256i two = InRegister(_mm256_set1_epi8(2));
    // The bytes a block of escape pairs keeps.
    constexpr uint32_t kEvenBytes = 0x55555555u;
    constexpr uint32_t kOddBytes = 0xAAAAAAAAu;
    uint8_t* out = o;
    // Set when the byte at p is the second byte of an escape pair that the block before began (and
    // unescaped): the blocks go on 32 bytes at a time, whatever their bytes.
    uint32_t carry = 0;
    while (p < stop && end - p > kBlock) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
        const __m256i isEscape =
            _mm256_or_si256(_mm256_cmpeq_epi8(block, escapeA), _mm256_cmpeq_epi8(block, escapeB));
        const auto escapes = static_cast<uint32_t>(_mm256_movemask_epi8(isEscape));
        if (EscapesAdjoin(escapes) || (carry & escapes) != 0) {
            p = UnescapeBlockByTokens(p + carry, kBlock - carry, out);
            carry = 0;
            continue;
        }
        const __m256i nextTwo = _mm256_cmpeq_epi8(next, two);
        const __m256i goodPair = _mm256_or_si256(nextTwo, _mm256_cmpeq_epi8(next, one));
        // Dropped: the delimiters, and the escape bytes of pairs whose second byte is neither 01 nor 02;
        // the second bytes of the pairs go with their escape bytes.
        const __m256i dropped = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi8(block, frameStart), _mm256_cmpeq_epi8(block, frameEnd)),
            _mm256_andnot_si256(goodPair, isEscape));
        const uint32_t kept =
            ~(static_cast<uint32_t>(_mm256_movemask_epi8(dropped)) | (escapes << 1) | carry);
        // An escape pair with second byte 02 stands for its escape byte less one: A6 for A5, 5B for 5A
        // (the compare's all-ones byte added is one taken away).
        const __m256i value = _mm256_add_epi8(block, _mm256_and_si256(nextTwo, isEscape));
        carry = escapes >> (kBlock - 1);
        p += kBlock;
        if (kept == ~uint32_t{0}) {
            // No escape and no delimiter: the block as it is.
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), value);
            out += kBlock;
            continue;
        }
        if (kept == kEvenBytes || kept == kOddBytes) {
            // Escape pairs only, one after another (every byte framed): every other byte is kept, the
            // same sixteen of every such block.
            const __m256i lanes =
                kept == kEvenBytes
                    ? _mm256_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, -1, -1, -1, -1, -1, -1, -1, -1, 0, 2, 4, 6,
                                       8, 10, 12, 14, -1, -1, -1, -1, -1, -1, -1, -1)
                    : _mm256_setr_epi8(1, 3, 5, 7, 9, 11, 13, 15, -1, -1, -1, -1, -1, -1, -1, -1, 1, 3, 5, 7,
                                       9, 11, 13, 15, -1, -1, -1, -1, -1, -1, -1, -1);
            const __m256i halves = _mm256_shuffle_epi8(value, lanes);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                             _mm256_castsi256_si128(_mm256_permute4x64_epi64(halves, 0x08)));
            out += 16;
            continue;
        }
        const __m128i low = _mm256_castsi256_si128(value);
        const __m128i high = _mm256_extracti128_si256(value, 1);
        out = StoreGatheredHalves(low, kept & 0xFFFF, out);
        out = StoreGatheredHalves(high, kept >> 16, out);
    }
    p += carry;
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

// The loop that escapes a whole frame in blocks, where the way has one (null: the copy to each framing
// byte with the dense loop between close ones).
EscapeDenseFunction EscapeWholeOf(DenseWay way) {
#if defined(__x86_64__)
    if (way == DenseWay::k64Bytes || way == DenseWay::k32Bytes) return EscapeWideBlocks;
    if (way == DenseWay::k16Bytes) return EscapeBlocks;
#endif
    (void)way;
    return nullptr;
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
// Room the unescaping blocks need past the bytes they write (the widest stores 64 bytes whole).
constexpr std::size_t kBlockSlack = 64;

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

std::vector<uint8_t> EscapeWith(std::span<const uint8_t> frame, EscapeDenseFunction escapeWhole) {
    // Sized for the worst case (every byte escaped) plus the slack of the block copy, written through a
    // pointer, trimmed at the end.
    std::vector<uint8_t> out(frame.size() * 2 + kLeadInLength + 1 + kCopySlack);
    uint8_t* o = std::fill_n(out.data(), kLeadInLength, kFrameStart);
    const uint8_t* p = frame.data();
    const uint8_t* const end = p + frame.size();
    if (escapeWhole != nullptr) {
        o = escapeWhole(p, end, o);
        *o++ = kFrameEnd;
        out.resize(static_cast<std::size_t>(o - out.data()));
        return out;
    }
    while (p != end) {
        const CopyStop stop = CopyToFramingByte(p, end, o);
        o = stop.out;
        if (stop.in == end) break;
        if (stop.in - p < kDenseGap) {
            const uint8_t* stretch = stop.in + std::min(kDenseStretch, end - stop.in);
            o = EscapeDense(stop.in, stretch, o);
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

// Unescapes into `out`, which has room for the bytes and kBlockSlack more (never longer than the
// input, and the block copy and the blocks store whole registers); returns the length.
std::size_t UnescapeInto(std::span<const uint8_t> bytes, uint8_t* out, UnescapeDenseFunction unescapeDense,
                         bool wholeInBlocks) {
    uint8_t* o = out;
    const uint8_t* p = bytes.data();
    const uint8_t* const end = p + bytes.size();
    if (wholeInBlocks && end - p >= 2) {
        // Every byte through the blocks, with no branch on the bytes: sparse and dense framing bytes
        // cost the same. What is left is at most the last byte.
        p = unescapeDense(p, end, end, o);
    }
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
    return static_cast<std::size_t>(o - out);
}

std::vector<uint8_t> UnescapeWith(std::span<const uint8_t> bytes, UnescapeDenseFunction unescapeDense,
                                  bool wholeInBlocks) {
    std::vector<uint8_t> out(bytes.size() + kBlockSlack);
    out.resize(UnescapeInto(bytes, out.data(), unescapeDense, wholeInBlocks));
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
    return EscapeWith(frame, EscapeWholeOf(way));
}

std::vector<uint8_t> EscapeSerialFrame(std::span<const uint8_t> frame) {
    static const EscapeDenseFunction escapeWhole = EscapeWholeOf(WidestDenseWay());
    return EscapeWith(frame, escapeWhole);
}

std::vector<uint8_t> UnescapeSerialBytes(std::span<const uint8_t> bytes, DenseWay way) {
    return UnescapeWith(bytes, UnescapeDenseOf(way), way != DenseWay::kBytes);
}

std::vector<uint8_t> UnescapeSerialBytes(std::span<const uint8_t> bytes) {
    static const DenseWay way = WidestDenseWay();
    static const UnescapeDenseFunction unescapeDense = UnescapeDenseOf(way);
    return UnescapeWith(bytes, unescapeDense, way != DenseWay::kBytes);
}

Phy1LoadResult UnescapeSerialFrame(std::span<const uint8_t> bytes, TPhy1Packet& reply) {
    // The wire of a frame that fits a packet is at most twice the frame and the framing: it is
    // unescaped into this thread's stack, no buffer made and cleared for it. Longer wires are rare.
    constexpr std::size_t kStackWire = 2 * kPhy1BufferSize + kLeadInLength + 1;
    if (bytes.size() <= kStackWire) {
        alignas(64) std::array<uint8_t, kStackWire + kBlockSlack> out;  // written before it is read
        static const DenseWay way = WidestDenseWay();
        static const UnescapeDenseFunction unescapeDense = UnescapeDenseOf(way);
        const std::size_t length = UnescapeInto(bytes, out.data(), unescapeDense, way != DenseWay::kBytes);
        return UnpackPhy1Frame(reply, std::span<const uint8_t>(out.data(), length));
    }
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
