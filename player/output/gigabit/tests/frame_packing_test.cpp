/*
 * Checks the packing of B, G, R, X rows into tight R, G, B bytes. PackFrameRgb is tested for its
 * byte order, the skipping of row padding and its empty result on unusable input. PackRgb, which
 * writes into the caller's buffer, is compared with a plain per-pixel loop in each way the
 * processor offers, and must refuse a buffer that is too small.
 */
#include "player/output/gigabit/frame_packing.h"

#include <gtest/gtest.h>

#include <QSize>
#include <string>
#include <vector>

namespace kav::output {
namespace {

TEST(FramePackingTest, FourByTwoFrameGivesTwentyFourRgbBytes) {
    // Two rows of four B, G, R, X pixels with 8 bytes of padding after each row.
    const int pitch = 24;
    // The 0xEE fill stays in the row padding, so a packer that ignored the pitch would bring it
    // into the result.
    std::vector<uint8_t> surface(static_cast<size_t>(pitch) * 2, 0xEE);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = surface.data() + y * pitch + x * 4;
            // Numbers the pixels 0 to 7 across both rows: x = 1, y = 1 gives n = 5, so its bytes
            // 0x15, 0x25, 0x35 must come out as 0x35, 0x25, 0x15.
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

TEST(FramePackingTest, UnusablePitchOrShortSourceGivesNothing) {
    const std::vector<uint8_t> surface(32, 0);
    EXPECT_TRUE(PackFrameRgb(surface, 4, 2, 0).empty());
    EXPECT_TRUE(PackFrameRgb(surface, 4, 2, -16).empty());
    EXPECT_TRUE(PackFrameRgb(surface, 4, 2, 8).empty());   // shorter than a row
    // Three rows of 16 bytes need 48, and the source has 32.
    EXPECT_TRUE(PackFrameRgb(surface, 4, 3, 16).empty());  // source too short
    EXPECT_EQ(PackFrameRgb(surface, 4, 2, 16).size(), 24u);
}

// Every width around the sixteen- and four-pixel steps and the wide way's end, in every way this processor
// runs: the same bytes as one pixel at a time, and nothing written past the frame.
TEST(FramePackingTest, EveryWidthMatchesPixelByPixel) {
    for (const PackWay way : {PackWay::kPermute, PackWay::kShuffleWide, PackWay::kShuffle, PackWay::kWords}) {
        if (!PackWayAvailable(way)) continue;
        SCOPED_TRACE("way " + std::to_string(static_cast<int>(way)));
        for (const QSize size : {QSize(1, 3), QSize(3, 2), QSize(4, 1), QSize(5, 2), QSize(15, 2),
                                 QSize(16, 3), QSize(17, 2), QSize(26, 2), QSize(27, 2), QSize(28, 2),
                                 QSize(33, 2), QSize(35, 3), QSize(43, 2), QSize(44, 1), QSize(1920, 4)}) {
            // The 12 extra bytes keep the pitch different from the row's own length, so each row's
            // start must come from the pitch.
            const int pitch = size.width() * 4 + 12;
            std::vector<uint8_t> bgrx(static_cast<size_t>(pitch) * size.height());
            // `i * 7` alone repeats every 256 bytes; adding `i / 251` makes bytes 256 apart
            // differ, so pixels read from such an offset show up.
            for (size_t i = 0; i < bgrx.size(); ++i)
                bgrx[i] = static_cast<uint8_t>(i * 7 + i / 251);
            std::vector<uint8_t> expected;
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    const uint8_t* px = bgrx.data() + static_cast<size_t>(y) * pitch + x * 4;
                    expected.insert(expected.end(), {px[2], px[1], px[0]});
                }
            }
            // Five guard bytes follow the frame and must still be 0xEE afterwards, which catches a
            // wide store running past the last pixel.
            std::vector<uint8_t> packed(expected.size() + 5, 0xEE);
            ASSERT_TRUE(PackRgb(BgraFrame{bgrx.data(), size.width(), size.height(), pitch}, packed, way));
            EXPECT_EQ(
                std::vector<uint8_t>(packed.begin(), packed.begin() + static_cast<long>(expected.size())),
                expected)
                << size.width() << " x " << size.height();
            EXPECT_EQ(std::vector<uint8_t>(packed.begin() + static_cast<long>(expected.size()), packed.end()),
                      std::vector<uint8_t>(5, 0xEE))
                << "wrote past the frame";
        }
    }
    // One byte short: 4 x 2 pixels need 24 bytes and this holds 23.
    std::vector<uint8_t> tooShort(4 * 2 * 3 - 1);
    const std::vector<uint8_t> source(4 * 2 * 4);
    EXPECT_FALSE(PackRgb(BgraFrame{source.data(), 4, 2, 16}, tooShort));
}

}  // namespace
}  // namespace kav::output
