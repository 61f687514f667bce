#pragma once
// Number routines shared by the configuration model and the controller link.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/model/common/records.h"

namespace kav::cfg {

// Truncates toward zero, then adds one when the fractional part is 0.5 or more; negative values are
// therefore never rounded away from zero (-2.7 gives -2).
int64_t RoundHalfUp(double x);

// The escape bytes of the serial controller frame, which sequence numbers never take.
constexpr bool IsEscapeByte(uint32_t value) {
    return value == 0x5A || value == 0x5B || value == 0xA5 || value == 0xA6;
}

// A random integer in [from, to) that is not an escape byte, from a freshly seeded generator.
// Throws std::invalid_argument when the range holds no such value.
uint32_t RandomSeqNum(uint32_t from, uint32_t to);

// Advances the counter: one up, back to low + 1 once it reaches high, skipping escape bytes.
// Returns the new counter. Throws std::invalid_argument when (low, high) holds only escape bytes.
uint32_t NextSeqNum(uint32_t low, uint32_t high, uint32_t& counter);

// The number formed by characters 2 to 7 of a version text ("V100203" gives 100203); 0 when they
// are not an integer.
int64_t VersionTextToInt(std::string_view text);

void SortCardinals(TCardinalArray& values, bool descending);
// Sorts values[start..end] (inclusive) when the array has more than one element, start < end and end
// is a valid position; otherwise leaves the array as it is.
void SortCardinalRange(TCardinalArray& values, size_t start, size_t end, bool descending);

void AddUniqueCardinal(TCardinalArray& values, uint32_t value);
// Appends the non-negative integers of `texts` in order, leaving out values already present and texts
// that are not integers.
void MergeRateStrings(TCardinalArray& values, std::span<const std::string> texts);

constexpr uint32_t MinCardinal(uint32_t a, uint32_t b) {
    return a < b ? a : b;
}
uint32_t SumBytes(std::span<const uint8_t> bytes);
bool SameBytes(std::span<const uint8_t> a, std::span<const uint8_t> b);

constexpr int32_t BrightLevelToValue(int32_t level) {
    return level * 16 - 1;
}
// Destination address of all receiving cards.
constexpr uint16_t GetRxcBroadcastAddr(int flag) {
    return flag == 1 ? 4095 : 4094;
}
constexpr int64_t CalcReadTimeout(int flag, int64_t base, int64_t count) {
    return flag == 1 ? base + count * 20 : base * count;
}

// Position 1 means 16 data groups; every other position 0.
constexpr int32_t DataGroupIndexToValue(int position) {
    return position == 1 ? 16 : 0;
}
constexpr bool IsDataGroup16(int64_t value) {
    return value == 16;
}

}  // namespace kav::cfg
