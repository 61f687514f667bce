#pragma once
// Parameters on the wire: (index, value) pairs carried as three bytes each, index then the value low
// byte first; and the little-endian appenders the request builders share.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kav::vp {

struct QIVParamPair {
    std::uint8_t index = 0;
    std::uint16_t value = 0;

    bool operator==(const QIVParamPair&) const = default;
};

using QIVBytes = std::vector<std::uint8_t>;

void AppendLe16(QIVBytes& out, std::uint16_t value);
void AppendLe32(QIVBytes& out, std::uint32_t value);
std::uint16_t ReadLe16(std::span<const std::uint8_t> bytes, std::size_t at);
std::uint32_t ReadLe32(std::span<const std::uint8_t> bytes, std::size_t at);

// Appends the triple of one parameter.
void AppendParamTriple(QIVBytes& list, std::uint8_t index, std::uint16_t value);
QIVBytes EncodeParamTriples(std::span<const QIVParamPair> pairs);
// Splits bytes into triples; none when the length is not a multiple of 3.
std::optional<std::vector<QIVParamPair>> DecodeParamTriples(std::span<const std::uint8_t> bytes);
// The value of `index` among the pairs, or none.
std::optional<std::uint16_t> FindParamValue(std::span<const QIVParamPair> pairs, std::uint8_t index);

}  // namespace kav::vp
