#pragma once
// Small encodings shared by the receiving-card operations: the RGB multiplexing byte, the block
// that precedes every flash write, a one-byte XOR check, the high-refresh gray-scale depth of a
// driver-chip register model and the scan description a new module starts from.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

namespace kav::link {

// Largest data part of one flash-write block (a 4096-byte work buffer less the 8-byte head).
inline constexpr std::size_t kFlashWriteMaxData = 4088;

// Bits 0-1 red, 2-3 green, 4-5 blue, each taken modulo 4.
uint8_t PackRgbMux(uint8_t red, uint8_t green, uint8_t blue);

// Address (32 bits), data length (16 bits), two zero bytes, then the data, little-endian. Empty when
// the data is longer than kFlashWriteMaxData.
std::vector<uint8_t> BuildFlashWriteBlock(uint32_t address, std::span<const uint8_t> data);

// XOR of the bytes; 0 for none.
uint8_t XorChecksum(std::span<const uint8_t> data);

// The high-refresh gray-scale depth that a register model of the given mode reports: the model's
// depth clamped to 10..16 for the modes whose depth is taken from the model (1, 2, 3, 6-11 and 19);
// nothing for any other mode, where the caller keeps its current value.
std::optional<uint8_t> PwmGrayScaleHR(int pwmMode, int modelGrayScale);

// The scan description a new module starts from: S = scan, W = 64 when wide else 16, the SCAN_TABLEYQ
// length is W x S when varLength is set and 64 x S otherwise.
nlohmann::ordered_json BuildDefaultScanJson(bool varLength, bool wide, uint8_t scan, int routeSeq,
                                            int moduleType);

}  // namespace kav::link
