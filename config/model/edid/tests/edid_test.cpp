/*
 * Checks the EDID block byte by byte, along with the rate and clock reported beside it. Most tests
 * build a TEdid, sometimes change its public fields, call Get_Edid and then compare single bytes
 * or the whole block with values worked out separately. The parameterized cases cover ordinary
 * timings on the built-in template; the remaining tests cover the caller's own block, refused
 * input, sizes at the limits and bits that spill into shared bytes.
 */
#include "config/model/edid/edid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace kav::cfg {
namespace {

// Bytes 54..65 of the first detailed timing descriptor and the checksum byte, worked out by hand
// for 1920 x 1080 (Htotal 1976, Vtotal 1096, Hblank 56, Vblank 16).
struct EdidCase {
    const char* name;
    std::int32_t versionSub;
    std::int32_t requestedFp;
    std::int32_t maxClk;
    // The rate after evening, while clkFreq below belongs to the fitted rate before it.
    std::int32_t reportedFp;
    double clkFreq;
    std::array<std::uint8_t, 12> descriptor;
    std::uint8_t checksum;
};

// In the second case 50 Hz would need 108.28 MHz, just above 108, so the rate stops at 49 with
// 106.12 MHz. The descriptor holds 10611 = 0x2973 for it, and FP then reads 48.
const EdidCase kCases[] = {
    {"version1_fits_at_60",
     1,
     60,
     130,
     60,
     129.94176,
     {0xC2, 0x32, 0x80, 0x38, 0x70, 0x38, 0x10, 0x40, 0x18, 0x08, 0x64, 0x00},
     0x0E},
    {"version0_falls_to_49_reports_48",
     0,
     60,
     108,
     48,
     1976.0 * 1096.0 * 49.0 / 1e6,
     {0x73, 0x29, 0x80, 0x38, 0x70, 0x38, 0x10, 0x40, 0x18, 0x08, 0x64, 0x00},
     0x66},
    {"only_low_nibble_of_version_counts",
     0x11,
     60,
     130,
     60,
     129.94176,
     {0xC2, 0x32, 0x80, 0x38, 0x70, 0x38, 0x10, 0x40, 0x18, 0x08, 0x64, 0x00},
     0x0E},
};

class EdidBlock : public ::testing::TestWithParam<EdidCase> {};

TEST_P(EdidBlock, WholeBlockIsTemplatePlusTimingAndChecksum) {
    const auto& c = GetParam();
    TEdid edid(1920, 1080, c.versionSub, c.requestedFp);
    EXPECT_EQ(edid.Max_ClkFreq, c.maxClk);
    edid.Get_Edid();
    EXPECT_EQ(edid.FP, c.reportedFp);
    EXPECT_NEAR(edid.ClkFreq, c.clkFreq, 1e-9);
    ASSERT_EQ(edid.Edid_Data_Len, 128);
    ASSERT_EQ(edid.Edid_Data.size(), 128u);

    // Starting from the template means that a change to a byte outside the descriptor and the
    // checksum also fails the comparison.
    std::vector<std::uint8_t> expected(EdidTemplate().begin(), EdidTemplate().end());
    std::copy(c.descriptor.begin(), c.descriptor.end(), expected.begin() + 54);
    expected[127] = c.checksum;
    EXPECT_EQ(edid.Edid_Data, expected);
    EXPECT_EQ(std::accumulate(edid.Edid_Data.begin(), edid.Edid_Data.end(), 0u) % 256u, 0u);
}

INSTANTIATE_TEST_SUITE_P(Edid, EdidBlock, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Edid, TemplateIsAValidBaseBlock) {
    const auto block = EdidTemplate();
    EXPECT_EQ(std::accumulate(block.begin(), block.end(), 0u) % 256u, 0u);
    EXPECT_EQ(TEdid::Checksum(block, 128), block[127]);
    EXPECT_EQ(block[8], 0x6A);
    EXPECT_EQ(block[9], 0x91);
}

TEST(Edid, MaxPixelClockTable) {
    // Codes 4 and -1 have no entry and stand for unknown versions.
    const std::pair<std::int32_t, std::int32_t> table[] = {{0, 108}, {1, 130}, {2, 165},
                                                           {3, 265}, {4, 0},   {-1, 0}};
    for (auto [code, mhz] : table)
        EXPECT_EQ(MaxPixelClockForVersion(code), mhz) << code;
}

TEST(Edid, ChecksumOfShortLengthsIsZero) {
    const std::array<std::uint8_t, 3> bytes{0x10, 0x20, 0x30};
    EXPECT_EQ(TEdid::Checksum(bytes, 0), 0);
    EXPECT_EQ(TEdid::Checksum(bytes, 1), 0);
    EXPECT_EQ(TEdid::Checksum(bytes, 2), 0xF0);
    // The byte at n-1 is the checksum's own place and is left out: 0x10 + 0x20 = 0x30, and 0x100 -
    // 0x30 = 0xD0.
    EXPECT_EQ(TEdid::Checksum(bytes, 3), 0xD0);
}

TEST(Edid, SecondConstructorUsesItsBlankingAndWholeVersionCode) {
    std::vector<std::uint8_t> block(EdidTemplate().begin(), EdidTemplate().end());
    block.push_back(0xAB);  // a longer block is kept whole
    TEdid edid(1920, 1080, 2, 60, block);
    EXPECT_EQ(edid.Max_ClkFreq, 165);
    EXPECT_EQ(edid.Edid_Data_Len, 129);
    EXPECT_EQ(edid.Hblank(), 160);
    EXPECT_EQ(edid.Vblank(), 45);
    edid.Get_Edid();
    // 2080 x 1125 x 60 = 140.4 MHz fits 165.
    EXPECT_EQ(edid.FP, 60);
    EXPECT_NEAR(edid.ClkFreq, 140.4, 1e-9);
    EXPECT_EQ(edid.Edid_Data[54], 14040 & 0xFF);
    EXPECT_EQ(edid.Edid_Data[55], 14040 >> 8);
    EXPECT_EQ(edid.Edid_Data[57], 160);
    // Sync values of 46, 44, 2 and 5 fit their low fields, so no high bits are left for this byte.
    EXPECT_EQ(edid.Edid_Data[65], 0);
    // The extra byte lies beyond the base block and takes no part in the checksum, hence the sum
    // over 128 bytes below.
    EXPECT_EQ(edid.Edid_Data[128], 0xAB);
    EXPECT_EQ(std::accumulate(edid.Edid_Data.begin(), edid.Edid_Data.begin() + 128, 0u) % 256u, 0u);

    // The first constructor would reduce 0x11 to 1; this one looks up the whole code, finds no
    // entry and gets a maximum of 0. Only a rate of 0 fits that.
    TEdid unknown(1920, 1080, 0x11, 60, block);
    EXPECT_EQ(unknown.Max_ClkFreq, 0);
    unknown.Get_Edid();
    EXPECT_EQ(unknown.FP, 0);
    EXPECT_EQ(unknown.ClkFreq, 0.0);
}

TEST(Edid, OutOfRangeSizesAndRatesAreRefusedAtOnce) {
    // In the first two cases a negative total times a negative rate gives a positive clock below
    // 265 MHz, so a test of the clock alone would accept them. The values one above each limit
    // check that the bounds themselves are the last accepted ones.
    const struct {
        std::int32_t width, height, rate;
    } cases[] = {
        {-1920, 1080, -60},
        {1920, -1080, -60},
        {-5, -5, -1},
        {-1920, 1080, 60},
        {1920, 1080, -60},
        {kMaxEdidActiveSize + 1, 1080, 60},
        {1920, kMaxEdidActiveSize + 1, 60},
        {1920, 1080, kMaxEdidFrameRate + 1},
        {1920, 1080, std::numeric_limits<std::int32_t>::max()},
        {std::numeric_limits<std::int32_t>::min(), 8, 60},
    };
    for (const auto& c : cases) {
        TEdid edid(c.width, c.height, 3, c.rate);
        EXPECT_FALSE(edid.Get_Edid()) << c.width << "x" << c.height << "@" << c.rate;
        EXPECT_EQ(edid.FP, 0);
        EXPECT_EQ(edid.ClkFreq, 0.0);
        // A refusal has to leave the block as it was, checksum included.
        EXPECT_TRUE(std::equal(edid.Edid_Data.begin(), edid.Edid_Data.end(), EdidTemplate().begin()));
    }
    // Blanking set beyond its field is refused the same way.
    TEdid blanking(640, 480, 3, 60);
    // Hblank() is still 31 here, within its range, so only the check of the single part can refuse
    // it.
    blanking.HF = -1;
    EXPECT_FALSE(blanking.Get_Edid());
    // The largest values the descriptor holds still fit, lowering the rate as far as needed.
    TEdid largest(4095, 4095, 3, kMaxEdidFrameRate);
    // 4151 x 4111 at 15 Hz is about 256 MHz, while 16 Hz would exceed 265. The rate therefore
    // drops from 65535 to 15 and is reported as 14.
    EXPECT_TRUE(largest.Get_Edid());
    EXPECT_LE(largest.ClkFreq, 265.0);
    EXPECT_GT(largest.FP, 0);
}

TEST(Edid, A4096By2160InputIsFittedAndWrittenWithItsLowTwelveBits) {
    TEdid edid(4096, 2160, 0, 60);  // the 108 MHz card
    ASSERT_TRUE(edid.Get_Edid());
    // 4152 x 2176 x 11 fits 108 MHz; the odd 11 is then evened to 10, the clock kept.
    EXPECT_EQ(edid.FP, 10);
    EXPECT_NEAR(edid.ClkFreq, 99.382272, 1e-9);
    const int clock = 4152 * 2176 * 11 / 10000;
    EXPECT_EQ(edid.Edid_Data[54], clock & 0xFF);
    EXPECT_EQ(edid.Edid_Data[55], clock >> 8);
    // 4096 is 0x1000, so its low 12 bits are all zero, both here and in the upper half of byte 58.
    EXPECT_EQ(edid.Edid_Data[56], 0x00);
    EXPECT_EQ(edid.Edid_Data[58], 0x00);
    EXPECT_EQ(edid.Edid_Data[59], 2160 & 0xFF);
    // 2160 is 0x870: its 8 goes to the upper half, and the vertical blanking of 16 adds nothing to
    // the lower half.
    EXPECT_EQ(edid.Edid_Data[61], 0x80);
    EXPECT_EQ(std::accumulate(edid.Edid_Data.begin(), edid.Edid_Data.begin() + 128, 0u) % 256u, 0u);
}

TEST(Edid, SecondConstructorRefusesAShortBlock) {
    // One byte short of the smallest block accepted.
    const std::vector<std::uint8_t> shortBlock(127, 0);
    EXPECT_THROW(TEdid(1920, 1080, 1, 60, shortBlock), std::invalid_argument);
}

TEST(Edid, HighSyncBitsGoToByte65) {
    // The sync fields are overwritten after construction; Get_Edid reads them afresh, and the
    // larger totals still fit 265 MHz at 60 Hz.
    TEdid edid(640, 480, 3, 60);
    edid.HF = 0x2FF;  // bits 8-9 = 2
    edid.HW = 0x100;  // bits 8-9 = 1
    edid.VF = 0x2A;   // bits 4-5 = 2
    edid.VW = 0x13;   // bits 4-5 = 1
    edid.Get_Edid();
    EXPECT_EQ(edid.Edid_Data[62], 0xFF);
    EXPECT_EQ(edid.Edid_Data[63], 0x00);
    // The low four bits of VF (0xA) and of VW (0x3) side by side.
    EXPECT_EQ(edid.Edid_Data[64], 0xA3);
    EXPECT_EQ(edid.Edid_Data[65], (2 << 6) | (1 << 4) | (2 << 2) | 1);
}

TEST(Edid, OddFittedRateIsEvenedAfterTheBlockIsWritten) {
    TEdid edid(1920, 1080, 1, 59);  // 59 Hz fits 130 MHz: block for 59, FP reads 58
    edid.Get_Edid();
    EXPECT_EQ(edid.FP, 58);
    // Worked out with 59, not the reported 58: 12777 = 0x31E9, so the block keeps the odd rate's
    // clock.
    const int clock = 1976 * 1096 * 59 / 10000;
    EXPECT_EQ(edid.Edid_Data[54], clock & 0xFF);
    EXPECT_EQ(edid.Edid_Data[55], (clock >> 8) & 0xFF);
}

}  // namespace
}  // namespace kav::cfg
