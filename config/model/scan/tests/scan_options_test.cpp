/*
 * Checks the lookups between stored codes and positions in the option tables, including what
 * unknown values fall back to. The color order is tested in both directions, from mux values to
 * position and back, and also unpacked from a single byte.
 */
#include "config/model/scan/scan_options.h"

#include <gtest/gtest.h>

namespace kav::cfg {
namespace {

// Zero is the position of the order 0, 1, 2 and also the answer for values that form no order,
// such as 3, 3, 3, so the index alone can't tell them apart.
TEST(ScanOptions, RgbMuxIndexFindsTheOrderOrFallsBackToZero) {
    struct Case {
        std::uint32_t r, g, b;
        int index;
    };
    const Case cases[] = {{0, 1, 2, 0}, {0, 2, 1, 1}, {1, 0, 2, 2}, {1, 2, 0, 3},
                          {2, 0, 1, 4}, {2, 1, 0, 5}, {3, 3, 3, 0}, {0, 0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RgbMuxIndex(c.r, c.g, c.b), c.index) << c.r << c.g << c.b;
}

TEST(ScanOptions, GetRgbMuxByPosition) {
    const std::pair<int, RgbMuxValues> cases[] = {{0, {0, 1, 2}}, {3, {1, 2, 0}}, {5, {2, 1, 0}},
                                                  {6, {0, 1, 2}}, {9, {0, 1, 2}}, {-1, {0, 1, 2}}};
    for (const auto& [position, values] : cases)
        EXPECT_EQ(GetRgbMux(position), values) << position;
    // The fallback to zero can't hide a fault here, since positions 1 to 5 must come back
    // unchanged.
    for (int i = 0; i < 6; ++i) {
        const auto v = GetRgbMux(i);
        EXPECT_EQ(RgbMuxIndex(v.red, v.green, v.blue), i);
    }
}

// Red sits in the lowest two bits, then green, then blue: 0x24 is 00 10 01 00, giving 0, 1, 2. The
// top two bits are ignored, as 0xC0 shows.
TEST(ScanOptions, UnpackRgbMuxTakesTwoBitsPerColour) {
    const std::pair<std::uint8_t, RgbMuxValues> cases[] = {
        {0x24, {0, 1, 2}}, {0x09, {1, 2, 0}}, {0xFF, {3, 3, 3}}, {0xC0, {0, 0, 0}}, {0x12, {2, 0, 1}}};
    for (const auto& [byte, values] : cases)
        EXPECT_EQ(UnpackRgbMux(byte), values) << int(byte);
}

// Codes and positions part after 4: code 8 is at position 5, and the codes 5 and 13 fall back to
// 0.
TEST(ScanOptions, DecodeTypeIndex) {
    const std::pair<std::int64_t, int> cases[] = {{0, 0}, {1, 1},  {2, 2},  {3, 3},  {4, 4}, {8, 5},
                                                  {9, 6}, {10, 7}, {11, 8}, {12, 9}, {5, 0}, {13, 0}};
    for (const auto& [code, index] : cases)
        EXPECT_EQ(DecodeTypeIndex(code), index) << code;
    EXPECT_EQ(DecodeTypes[static_cast<std::size_t>(DecodeTypeIndex(2))].ExtraTime, 512u);
    EXPECT_EQ(DecodeTypes[static_cast<std::size_t>(DecodeTypeIndex(3))].ExtraTime, 512u);
    EXPECT_EQ(DecodeTypes[static_cast<std::size_t>(DecodeTypeIndex(12))].ExtraTime, 0u);
}

}  // namespace
}  // namespace kav::cfg
