#pragma once
// Little-endian numbers and the version and date texts of the firmware file formats.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kav::vp {

inline uint16_t FileLe16(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline uint32_t FileLe32(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// The decimal text of the byte, with a "0" in front when it is 9 or less (5 gives "05", 153 "153").
std::string Dec2(uint8_t value);

// The byte as two upper-case hexadecimal digits.
std::string Hex2(uint8_t value);

// "V" followed by the four bytes from `at + 3` down to `at` as Hex2 each: the version text that
// sending-card and LCD images carry.
std::string HexVersionText(std::span<const uint8_t> bytes, std::size_t at);

}  // namespace kav::vp
