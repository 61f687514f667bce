/*
 * Pins the bit and number helpers at their edges: indexes below zero, at the top bit and just past
 * it, and products that overflow 32 bits. The readers take a negative index as bit 0 and find
 * nothing past the top.
 */
#include "config/link/videoproc/protocol/util/bit_helpers.h"

#include <gtest/gtest.h>

namespace kav::vp {
namespace {

// 0x8081 has bits 0, 7 and 15 set, 0x81 bits 0 and 7, so index 15 tells the two widths apart.
TEST(BitHelpersTest, WordAndByteTests) {
    struct Case {
        int n;
        bool word, byte;
    };
    // 0x8081 in a word, 0x81 in a byte.
    const Case cases[] = {{-1, true, true},  {0, true, true},   {1, false, false},  {7, true, true},
                          {8, false, false}, {15, true, false}, {16, false, false}, {31, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(TestWordBit(0x8081, c.n), c.word) << c.n;
        EXPECT_EQ(TestByteBit(0x81, c.n), c.byte) << c.n;
    }
}

TEST(BitHelpersTest, LowestAndMask) {
    // No bit set gives 16, one past the last index.
    EXPECT_EQ(LowestSetBit(0), 16);
    EXPECT_EQ(LowestSetBit(0x0008), 3);
    EXPECT_EQ(LowestSetBit(0x8000), 15);
    EXPECT_EQ(MaskWordBit(0x00FF, 0), 1);
    EXPECT_EQ(MaskWordBit(0x00FF, -3), 1);
    // The result is the bit in its place, not 0 or 1: bit 7 of 0x00FF gives 0x80.
    EXPECT_EQ(MaskWordBit(0x00FF, 7), 0x80);
    EXPECT_EQ(MaskWordBit(0x00FF, 8), 0);
    EXPECT_EQ(MaskWordBit(0xFFFF, 15), 0x8000);
    EXPECT_EQ(MaskWordBit(0xFFFF, 16), 0);
}

TEST(BitHelpersTest, SettersChangeOnlyValidBits) {
    uint16_t w = 0x00F0;
    // 0x00F0 becomes 0x80F0, then loses bit 4 and ends as 0x80E0.
    SetWordBit(w, 15, true);
    SetWordBit(w, 4, false);
    EXPECT_EQ(w, 0x80E0);
    SetWordBit(w, 16, true);
    SetWordBit(w, -1, false);
    EXPECT_EQ(w, 0x80E0);
    uint8_t b = 0x0F;
    SetByteBit(b, 7, true);
    SetByteBit(b, 0, false);
    EXPECT_EQ(b, 0x8E);
    // Index 8 is past the byte's top bit, so nothing is set.
    SetByteBit(b, 8, true);
    SetByteBit(b, -1, false);
    EXPECT_EQ(b, 0x8E);
}

TEST(BitHelpersTest, LeastCommonMultiple) {
    // 4 * 6 = 24, divided by the common divisor 2.
    EXPECT_EQ(LeastCommonMultiple(4, 6), 12);
    EXPECT_EQ(LeastCommonMultiple(6, 4), 12);
    EXPECT_EQ(LeastCommonMultiple(7, 7), 7);
    EXPECT_EQ(LeastCommonMultiple(1, 1920), 1920);
    EXPECT_EQ(LeastCommonMultiple(0, 5), 0);
    // The product is formed in 32 bits: 65536 * 65537 wraps to 65536.
    EXPECT_EQ(LeastCommonMultiple(65536, 65537), 65536);
    // ... and divided as an unsigned number: 40000 * 60000 is above 2^31, divided by 20000.
    EXPECT_EQ(LeastCommonMultiple(40000, 60000), 120000);
}

}  // namespace
}  // namespace kav::vp
