// Scaling a capture to the LED size and turning it into R G B.
#include "capture-sender/core/capture_picture.h"

#include <gtest/gtest.h>

namespace kav::fencel {
namespace {

// A B G R A picture whose pixel (x, y) carries x in blue, y in green and 7 in red.
std::vector<std::uint8_t> Numbered(int width, int height) {
    std::vector<std::uint8_t> bgra;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            bgra.insert(bgra.end(), {std::uint8_t(x), std::uint8_t(y), 7, 0xEE});
    }
    return bgra;
}

struct ScaleCase {
    int sw, sh, dw, dh;
    std::vector<int> columns;  // source column of each destination column
    std::vector<int> rows;
};

TEST(CapturePictureTest, NearestNeighbourTakesThePixelUnderEachCentre) {
    const ScaleCase cases[] = {
        {2, 2, 4, 4, {0, 0, 1, 1}, {0, 0, 1, 1}},
        {4, 3, 2, 3, {1, 3}, {0, 1, 2}},
        {3, 2, 5, 1, {0, 0, 1, 2, 2}, {1}},
        {5, 5, 5, 5, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
    };
    for (const ScaleCase& c : cases) {
        const auto source = Numbered(c.sw, c.sh);
        std::vector<std::uint8_t> dest(static_cast<std::size_t>(c.dw) * c.dh * 4);
        ScaleNearestBgra(source, c.sw, c.sh, dest, c.dw, c.dh);
        for (int y = 0; y < c.dh; ++y) {
            for (int x = 0; x < c.dw; ++x) {
                const std::uint8_t* p = &dest[(static_cast<std::size_t>(y) * c.dw + x) * 4];
                EXPECT_EQ(p[0], c.columns[x])
                    << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh << " at " << x;
                EXPECT_EQ(p[1], c.rows[y])
                    << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh << " at " << y;
            }
        }
    }
}

TEST(CapturePictureTest, LedPictureIsRgbOfTheCaptureOrOfItsScaledCopy) {
    const auto capture = Numbered(3, 2);
    const std::vector<std::uint8_t> same = MakeLedPicture(capture, 3, 2, 3, 2);
    ASSERT_EQ(same.size(), 18u);
    EXPECT_EQ((std::vector<std::uint8_t>(same.begin(), same.begin() + 6)),
              (std::vector<std::uint8_t>{7, 0, 0, 7, 0, 1}));
    const std::vector<std::uint8_t> scaled = MakeLedPicture(capture, 3, 2, 6, 4);
    ASSERT_EQ(scaled.size(), 6u * 4 * 3);
    // Row 3, column 5 comes from source (2, 1).
    const std::uint8_t* p = &scaled[(3 * 6 + 5) * 3];
    EXPECT_EQ(p[0], 7);
    EXPECT_EQ(p[1], 1);
    EXPECT_EQ(p[2], 2);
}

}  // namespace
}  // namespace kav::fencel
