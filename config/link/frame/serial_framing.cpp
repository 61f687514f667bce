#include "config/link/frame/serial_framing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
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

// Unescapes from `p` while it is before `stop` and two bytes remain before `end`, a byte at a time;
// the caller finishes the last byte. The rules are UnescapeSerialBytes' own.
const uint8_t* UnescapeDense(const uint8_t* p, const uint8_t* stop, const uint8_t* end, uint8_t*& o) {
    uint8_t* out = o;
    while (p < stop && end - p >= 2) {
        const uint8_t b = *p++;
        if (!kFramingByte[b]) {
            *out++ = b;
            continue;
        }
        if (b == kFrameStart || b == kFrameEnd) continue;
        const uint8_t next = *p++;
        if (next == 0x02) {
            *out++ = b == kEscapeA ? kFrameStart : kFrameEnd;
        } else if (next == 0x01) {
            *out++ = b;
        }
    }
    o = out;
    return p;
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

std::vector<uint8_t> EscapeSerialFrame(std::span<const uint8_t> frame) {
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

std::vector<uint8_t> UnescapeSerialBytes(std::span<const uint8_t> bytes) {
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
            p = UnescapeDense(stop.in, stop.in + kDenseStretch, end, o);
            continue;
        }
        const uint8_t b = *stop.in;
        p = stop.in + 1;
        if (b == kFrameStart || b == kFrameEnd) continue;
        if (p == end) {
            *o++ = b;
            break;
        }
        const uint8_t next = *p++;
        if (next == 0x02) {
            *o++ = b == kEscapeA ? kFrameStart : kFrameEnd;
        } else if (next == 0x01) {
            *o++ = b;
        }
        // Any other byte after an escape byte drops the pair.
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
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
