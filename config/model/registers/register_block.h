#pragma once
// The driver-chip register block that the receiving card takes from its parameter area at offset 960:
// 45 bytes (modes 1 to 6) or 50 bytes (modes 7 to 9), zero except what a mode writes.
//
//   1       flags: bit 0 gain-reset enable, bit 1 open-circuit detection
//   4, 5    low-ash levels
//   6-7     scan sessions, high byte first
//   8-11    line scan time div 8, little-endian
//   12, 13  GCLK low and high level
//   20-25   preset register-1 words of red, green, blue
//   20+6n   register-n words (n = 1 to 4) of red, green, blue, low byte first
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kav::cfg {

inline constexpr std::size_t kRegisterBlockOffset = 960;
inline constexpr std::size_t kRegisterBlockLength45 = 45;
inline constexpr std::size_t kRegisterBlockLength50 = 50;
inline constexpr std::size_t kReadbackAreaLength = 1024;

inline constexpr std::size_t kFlagsByte = 1;
inline constexpr std::uint8_t kFlagGainReset = 0x01;
inline constexpr std::uint8_t kFlagOpenCircuit = 0x02;
inline constexpr std::size_t kLowAsh1Byte = 4;
inline constexpr std::size_t kLowAsh2Byte = 5;
inline constexpr std::size_t kScanSessionsByte = 6;
inline constexpr std::size_t kLineScanTimeByte = 8;
inline constexpr std::size_t kGClkLevelLByte = 12;
inline constexpr std::size_t kGClkLevelHByte = 13;

enum TRegisterColour : int { RegRed = 0, RegGreen = 1, RegBlue = 2 };

// Offset of a colour's word in register group `group` (0 the preset register-1 words, 1 to 4).
constexpr std::size_t RegisterWordOffset(int group, int colour) {
    return 20 + 6 * static_cast<std::size_t>(group) + 2 * static_cast<std::size_t>(colour);
}

using TRegisterBlock = std::vector<std::uint8_t>;

// A zero block of `length` bytes.
TRegisterBlock NewRegisterBlock(std::size_t length);

void PutWord(std::span<std::uint8_t> block, std::size_t offset, std::uint16_t value);
std::uint16_t GetWord(std::span<const std::uint8_t> block, std::size_t offset);

// The three words of register group `group` (1 to 4) into / from their block bytes.
void PutGroupWords(std::span<std::uint8_t> block, int group, std::uint16_t red, std::uint16_t green,
                   std::uint16_t blue);
void GetGroupWords(std::span<const std::uint8_t> block, int group, std::uint16_t& red, std::uint16_t& green,
                   std::uint16_t& blue);

// Bytes 6 to 13: the low 16 bits of the scan sessions high byte first, line scan time div 8
// little-endian, the two GCLK levels.
void PutTimingFigures(std::span<std::uint8_t> block, std::uint32_t scanSessions, std::uint32_t lineScanTime,
                      std::uint8_t gclkLevelL, std::uint8_t gclkLevelH);

// The register block inside a read-back parameter area. Throws std::out_of_range when the area is
// too short to hold a block of `length` bytes at offset 960.
std::span<const std::uint8_t> ReadbackBlock(std::span<const std::uint8_t> params, std::size_t length);

}  // namespace kav::cfg
