/*
 * Checks which pixels PictureScaler::Draw writes and which requests it refuses. The parameterized
 * test draws a flat red picture into a surface prefilled with a marker value, then sorts each
 * pixel by whether it lies in the destination: inside it must be red, outside it must still hold
 * the marker. Flat input makes the expected colour independent of the scale, so one check serves
 * all sizes.
 */
#include "player/video/video/picture_scaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace kav::playcontrol {
namespace {

using kav::d3d::Format;
using kav::d3d::Pool;
using kav::d3d::Rect;
using kav::d3d::Surface;

// A flat red 4:2:0 picture (studio range: Y 81, U 90, V 240).
struct RedPicture {
    // Chroma sizes round down, so width and height are to be even, as in all the cases here. Rows
    // are packed with no padding.
    RedPicture(int w, int h)
        : luma(static_cast<size_t>(w) * h, 81),
          blue(static_cast<size_t>(w / 2) * (h / 2), 90),
          red(static_cast<size_t>(w / 2) * (h / 2), 240) {
        // These point into the struct's own vectors, so the picture is usable only while this
        // object lives, and a copy would still point at the original's planes.
        picture.data[0] = luma.data();
        picture.data[1] = blue.data();
        picture.data[2] = red.data();
        picture.linesize[0] = w;
        picture.linesize[1] = w / 2;
        picture.linesize[2] = w / 2;
    }
    std::vector<uint8_t> luma, blue, red;
    TFXPicture picture;
};

// Y 81, U 90, V 240 converts to about 254, 0, 0 with full alpha; the margin of 12 leaves room for
// rounding in the conversion.
bool NearRed(uint32_t pixel) {
    const int r = static_cast<int>((pixel >> 16) & 0xFF), g = static_cast<int>((pixel >> 8) & 0xFF),
              b = static_cast<int>(pixel & 0xFF);
    return (pixel >> 24) == 0xFF && std::abs(r - 255) <= 12 && g <= 12 && b <= 12;
}

struct ScaleCase {
    const char* name;
    int pictureWidth, pictureHeight;
    Rect dest;
    int targetWidth = 80;
};

class PictureScalerTest : public ::testing::TestWithParam<ScaleCase> {};

// Every pixel of the destination is written, opaque and in the picture's colour, whatever its width
// (a multiple of eight or not, scaled or not); nothing outside it changes.
TEST_P(PictureScalerTest, FillsExactlyTheDestination) {
    const ScaleCase c = GetParam();
    // The marker's top byte is 0x12, not 0xFF, so a destination pixel that Draw skipped also fails
    // NearRed.
    constexpr uint32_t kUntouched = 0x12345678u;
    Surface target(c.targetWidth, 50, Format::X8R8G8B8, Pool::Default, 0, 1);
    for (int y = 0; y < target.height(); ++y)
        std::fill(target.Row(y), target.Row(y) + target.width(), kUntouched);
    RedPicture red(c.pictureWidth, c.pictureHeight);
    PictureScaler scaler;
    ASSERT_TRUE(scaler.Draw(red.picture, {0, 0, c.pictureWidth, c.pictureHeight}, target, c.dest));
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            const uint32_t pixel = target.Row(y)[x];
            // Right and bottom are exclusive: {3, 2, 16, 9} covers columns 3 to 15 and rows 2 to
            // 8, 13 x 7 pixels.
            const bool inside = x >= c.dest.left && x < c.dest.right && y >= c.dest.top && y < c.dest.bottom;
            if (inside) {
                ASSERT_TRUE(NearRed(pixel)) << x << "," << y << " is " << std::hex << pixel;
            } else {
                ASSERT_EQ(pixel, kUntouched) << x << "," << y;
            }
        }
    }
}

// The widths cover multiples of eight (64, 80) and others (70, 13, 77), and destinations that span
// whole target rows as well as ones with untouched columns beside them. The last case narrows the
// target to 77 so that whole rows have an odd width.
INSTANTIATE_TEST_SUITE_P(Cases, PictureScalerTest,
                         ::testing::Values(ScaleCase{"SameSizeOddWidth", 70, 48, {0, 0, 70, 48}},
                                           ScaleCase{"SameSizeWidthOfEights", 64, 48, {0, 0, 64, 48}},
                                           ScaleCase{"ScaledDownIntoAnInnerRect", 20, 10, {3, 2, 16, 9}},
                                           ScaleCase{"ScaledUp", 16, 12, {1, 1, 78, 49}},
                                           ScaleCase{"SameSizeWholeRows", 80, 48, {0, 1, 80, 49}},
                                           ScaleCase{"ScaledUpWholeRows", 16, 12, {0, 2, 80, 47}},
                                           ScaleCase{"ScaledDownWholeTexture", 320, 200, {0, 0, 80, 50}},
                                           ScaleCase{"ScaledUpWholeOddRows", 16, 12, {0, 3, 77, 46}, 77}),
                         [](const auto& info) { return std::string(info.param.name); });

// In order: a source of no width, a destination one column wider than the target, a destination of
// no width, and a picture without planes.
TEST(PictureScaler, RefusesEmptyOrOutsideRectangles) {
    Surface target(16, 16, Format::X8R8G8B8, Pool::Default, 0, 1);
    RedPicture red(16, 16);
    PictureScaler scaler;
    EXPECT_FALSE(scaler.Draw(red.picture, {0, 0, 0, 16}, target, {0, 0, 16, 16}));
    EXPECT_FALSE(scaler.Draw(red.picture, {0, 0, 16, 16}, target, {0, 0, 17, 16}));
    EXPECT_FALSE(scaler.Draw(red.picture, {0, 0, 16, 16}, target, {4, 4, 4, 8}));
    TFXPicture none;
    EXPECT_FALSE(scaler.Draw(none, {0, 0, 16, 16}, target, {0, 0, 16, 16}));
}

}  // namespace
}  // namespace kav::playcontrol
