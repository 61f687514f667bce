#include <gtest/gtest.h>

#include "player/layers/sequence/rotated_bitmap.h"

namespace kav::layers {
namespace {

// A 3 x 2 picture with a distinct colour per pixel: (x, y) -> 0xFF0000xy.
QImage Numbered() {
    QImage image(3, 2, QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, 0xFF000000u | static_cast<QRgb>(x << 4 | y));
    return image;
}

struct TurnCase {
    double angle;
    QSize size;
    // Expected source pixel (x, y) of each result pixel, row by row.
    std::vector<std::pair<int, int>> from;
};

class RotatedBitmap : public ::testing::TestWithParam<TurnCase> {};

TEST_P(RotatedBitmap, QuarterAndHalfTurnsMovePixelsExactly) {
    const TurnCase& c = GetParam();
    const QImage turned = CreateRotatedBitmap(Numbered(), c.angle, 0xFFFFFFFFu);
    ASSERT_EQ(turned.size(), c.size);
    size_t i = 0;
    for (int y = 0; y < turned.height(); ++y)
        for (int x = 0; x < turned.width(); ++x, ++i) {
            const auto [sx, sy] = c.from[i];
            EXPECT_EQ(turned.pixel(x, y), 0xFF000000u | static_cast<QRgb>(sx << 4 | sy)) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Angles, RotatedBitmap,
    ::testing::Values(
        // -90: a quarter turn clockwise; the left column becomes the top row, read bottom-up.
        TurnCase{-90, {2, 3}, {{0, 1}, {0, 0}, {1, 1}, {1, 0}, {2, 1}, {2, 0}}},
        // 90: counter-clockwise; the right column becomes the top row.
        TurnCase{90, {2, 3}, {{2, 0}, {2, 1}, {1, 0}, {1, 1}, {0, 0}, {0, 1}}},
        TurnCase{180, {3, 2}, {{2, 1}, {1, 1}, {0, 1}, {2, 0}, {1, 0}, {0, 0}}},
        TurnCase{-450, {2, 3}, {{0, 1}, {0, 0}, {1, 1}, {1, 0}, {2, 1}, {2, 0}}}));

TEST(RotatedBitmapBackground, CornersOutsideTheSourceTakeTheBackground) {
    QImage square(10, 10, QImage::Format_ARGB32);
    square.fill(0xFF00FF00u);
    const QImage turned = CreateRotatedBitmap(square, 45, 0xFF0000FFu);
    EXPECT_EQ(turned.width(), 14);
    EXPECT_EQ(turned.pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(turned.pixel(7, 7), 0xFF00FF00u);
}

}  // namespace
}  // namespace kav::layers
