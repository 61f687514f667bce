#pragma once
// The address-and-data block that several controller writes carry.
#include <cstdint>
#include <span>
#include <vector>

namespace kav::cfg {

// Largest data part of one block (the block is at most 4096 bytes).
inline constexpr size_t kMaxAddrBlockData = 4096 - 8;

// 32-bit address (little-endian), 16-bit data length (little-endian), two zero bytes, then the data.
// Throws std::length_error when the data is longer than kMaxAddrBlockData.
std::vector<uint8_t> BuildAddrDataBlock(uint32_t address, std::span<const uint8_t> data);

}  // namespace kav::cfg
