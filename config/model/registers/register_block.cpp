/*
 * Reads and writes the fields of the register block at byte level, independent of the host's byte
 * order. The group routines place their words through RegisterWordOffset, so building and parsing
 * share one layout.
 */
#include "config/model/registers/register_block.h"

#include <stdexcept>
#include <string>

namespace kav::cfg {

TRegisterBlock NewRegisterBlock(std::size_t length) {
    return TRegisterBlock(length, 0);
}

// Doesn't check bounds: the block must reach to offset + 1. The blue word of group 4 ends at byte
// 49 and so needs the 50-byte block.
void PutWord(std::span<std::uint8_t> block, std::size_t offset, std::uint16_t value) {
    block[offset] = static_cast<std::uint8_t>(value & 0xFF);
    block[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t GetWord(std::span<const std::uint8_t> block, std::size_t offset) {
    return static_cast<std::uint16_t>(block[offset] | (block[offset + 1] << 8));
}

void PutGroupWords(std::span<std::uint8_t> block, int group, std::uint16_t red, std::uint16_t green,
                   std::uint16_t blue) {
    PutWord(block, RegisterWordOffset(group, RegRed), red);
    PutWord(block, RegisterWordOffset(group, RegGreen), green);
    PutWord(block, RegisterWordOffset(group, RegBlue), blue);
}

void GetGroupWords(std::span<const std::uint8_t> block, int group, std::uint16_t& red, std::uint16_t& green,
                   std::uint16_t& blue) {
    red = GetWord(block, RegisterWordOffset(group, RegRed));
    green = GetWord(block, RegisterWordOffset(group, RegGreen));
    blue = GetWord(block, RegisterWordOffset(group, RegBlue));
}

void PutTimingFigures(std::span<std::uint8_t> block, std::uint32_t scanSessions, std::uint32_t lineScanTime,
                      std::uint8_t gclkLevelL, std::uint8_t gclkLevelH) {
    // High byte first, unlike the register words, so PutWord can't be used here.
    block[kScanSessionsByte] = static_cast<std::uint8_t>((scanSessions >> 8) & 0xFF);
    block[kScanSessionsByte + 1] = static_cast<std::uint8_t>(scanSessions & 0xFF);
    // The division drops up to 7 ns: 33344 becomes 4168 (0x1048), stored as 48 10 00 00.
    const std::uint32_t eighths = lineScanTime / 8;
    for (std::size_t i = 0; i < 4; ++i)
        block[kLineScanTimeByte + i] = static_cast<std::uint8_t>(eighths >> (8 * i));
    block[kGClkLevelLByte] = gclkLevelL;
    block[kGClkLevelHByte] = gclkLevelH;
}

// Returns a view into the parameter area, not a copy, so the area must outlive it. A 50-byte block
// needs at least 1010 bytes.
std::span<const std::uint8_t> ReadbackBlock(std::span<const std::uint8_t> params, std::size_t length) {
    if (params.size() < kRegisterBlockOffset + length) {
        throw std::out_of_range("parameter area of " + std::to_string(params.size()) +
                                " bytes holds no register block of " + std::to_string(length) + " bytes");
    }
    return params.subspan(kRegisterBlockOffset, length);
}

}  // namespace kav::cfg
