/*
 * Checks how BuildAddrDataBlock lays out a block: the address low byte first, the data length from
 * byte 4, then the data itself.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "config/model/common/addr_data_block.h"

namespace kav::cfg {
namespace {

TEST(AddrDataBlockTest, HeaderThenData) {
    const uint8_t data[] = {0xAA, 0xBB, 0xCC};
    auto block = BuildAddrDataBlock(0x12345678, data);
    EXPECT_EQ(block,
              (std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12, 0x03, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xCC}));
}

// Eight header bytes and 4088 data bytes fill the 4096. 4088 is 0x0FF8, so byte 4 holds 0xF8.
TEST(AddrDataBlockTest, LengthFieldIsLittleEndianAndSizeIsCapped) {
    std::vector<uint8_t> data(kMaxAddrBlockData, 0x11);
    auto block = BuildAddrDataBlock(0, data);
    ASSERT_EQ(block.size(), 4096u);
    EXPECT_EQ(block[4], (kMaxAddrBlockData & 0xFF));
    EXPECT_EQ(block[5], (kMaxAddrBlockData >> 8));
    data.push_back(0);
    EXPECT_THROW(BuildAddrDataBlock(0, data), std::length_error);
}

}  // namespace
}  // namespace kav::cfg
