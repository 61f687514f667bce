/*
 * Converts between parameter values and their little-endian wire bytes. The encoder and decoder
 * for triples are built on the 16-bit helpers, so both directions share one byte order. Appenders
 * add to the end of the caller's buffer and keep what it already holds.
 */
#include "config/link/videoproc/protocol/commands/param_triples.h"

namespace kav::vp {

// 0x1234 is appended as 0x34, 0x12.
void AppendLe16(QIVBytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void AppendLe32(QIVBytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

// The span is not bounds-checked: at + 1 must be inside it.
std::uint16_t ReadLe16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would not fit
// a signed int.
std::uint32_t ReadLe32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

void AppendParamTriple(QIVBytes& list, std::uint8_t index, std::uint16_t value) {
    list.push_back(index);
    AppendLe16(list, value);
}

QIVBytes EncodeParamTriples(std::span<const QIVParamPair> pairs) {
    QIVBytes out;
    out.reserve(pairs.size() * 3);
    for (const auto& pair : pairs)
        AppendParamTriple(out, pair.index, pair.value);
    return out;
}

std::optional<std::vector<QIVParamPair>> DecodeParamTriples(std::span<const std::uint8_t> bytes) {
    // Empty input passes this test and gives an empty list, which differs from none.
    if (bytes.size() % 3 != 0) return std::nullopt;
    std::vector<QIVParamPair> pairs;
    pairs.reserve(bytes.size() / 3);
    for (std::size_t at = 0; at < bytes.size(); at += 3)
        pairs.push_back({bytes[at], ReadLe16(bytes, at + 1)});
    return pairs;
}

std::optional<std::uint16_t> FindParamValue(std::span<const QIVParamPair> pairs, std::uint8_t index) {
    for (const auto& pair : pairs) {
        // With duplicate indexes the first pair wins.
        if (pair.index == index) return pair.value;
    }
    return std::nullopt;
}

}  // namespace kav::vp
