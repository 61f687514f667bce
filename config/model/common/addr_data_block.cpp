/*
 * Builds the block in one pass, rejecting oversized data before anything is allocated.
 */
#include "config/model/common/addr_data_block.h"

#include <stdexcept>

namespace kav::cfg {

std::vector<uint8_t> BuildAddrDataBlock(uint32_t address, std::span<const uint8_t> data) {
    if (data.size() > kMaxAddrBlockData)
        throw std::length_error("BuildAddrDataBlock: data longer than one block");
    std::vector<uint8_t> block;
    block.reserve(8 + data.size());
    // Lowest byte first: 0x12345678 is stored as 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8)
        block.push_back(static_cast<uint8_t>(address >> shift));
    // The largest length, 4088 or 0x0FF8, becomes F8 0F.
    block.push_back(static_cast<uint8_t>(data.size()));
    block.push_back(static_cast<uint8_t>(data.size() >> 8));
    block.push_back(0);
    block.push_back(0);
    block.insert(block.end(), data.begin(), data.end());
    return block;
}

}  // namespace kav::cfg
