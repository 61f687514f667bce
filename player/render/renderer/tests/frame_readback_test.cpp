#include "player/render/renderer/frame_readback.h"

#include <gtest/gtest.h>

namespace kav::render {
namespace {

TEST(FrameReadbackTest, FourByTwoFrameGivesTwentyFourRgbBytes) {
    // Two rows of four B, G, R, X pixels with 8 bytes of padding after each row.
    const int pitch = 24;
    std::vector<uint8_t> surface(static_cast<size_t>(pitch) * 2, 0xEE);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = surface.data() + y * pitch + x * 4;
            const uint8_t n = static_cast<uint8_t>(y * 4 + x);
            p[0] = static_cast<uint8_t>(0x10 + n);  // blue
            p[1] = static_cast<uint8_t>(0x20 + n);  // green
            p[2] = static_cast<uint8_t>(0x30 + n);  // red
            p[3] = 0x99;
        }
    }
    const std::vector<uint8_t> expected{0x30, 0x20, 0x10, 0x31, 0x21, 0x11, 0x32, 0x22,
                                        0x12, 0x33, 0x23, 0x13, 0x34, 0x24, 0x14, 0x35,
                                        0x25, 0x15, 0x36, 0x26, 0x16, 0x37, 0x27, 0x17};
    EXPECT_EQ(PackFrameRgb(surface, 4, 2, pitch), expected);
}

TEST(FrameReadbackTest, UnusablePitchOrShortSourceGivesNothing) {
    const std::vector<uint8_t> surface(32, 0);
    EXPECT_TRUE(PackFrameRgb(surface, 4, 2, 0).empty());
    EXPECT_TRUE(PackFrameRgb(surface, 4, 2, -16).empty());
    EXPECT_TRUE(PackFrameRgb(surface, 4, 2, 8).empty());   // shorter than a row
    EXPECT_TRUE(PackFrameRgb(surface, 4, 3, 16).empty());  // source too short
    EXPECT_EQ(PackFrameRgb(surface, 4, 2, 16).size(), 24u);
}

}  // namespace
}  // namespace kav::render
