#pragma once
// The 16-bit fields of the controller wire formats, low byte first.
#include <cstddef>
#include <cstdint>
#include <span>

namespace kav::link {

inline uint16_t GetLe16(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline void PutLe16(std::span<uint8_t> bytes, std::size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace kav::link
