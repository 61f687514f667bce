/*
 * Checks the gradient and picture-fit painters by reading single pixels from in-memory images,
 * without a device. The pattern cases share a black-to-white table, so a pixel's red value is
 * directly the table index the generator chose. Stripe and canvas gradients are compared against
 * thresholds near the ends of their bands, because blended pixels need not reach the pure colour.
 * The fit cases go through an encoded PNG and recover the drawn rectangle from its alpha.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "player/layers/core/background_pictures.h"
#include "player/layers/preview/background_painters.h"

namespace kav::layers {
namespace {

constexpr uint32_t kBlack = 0x000000;  // colours are 0x00BBGGRR
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;

TEST(PatternColourTable, RunsFromBeginToEndTruncating) {
    // From black to white, entry i works out as i itself, which is what lets the pattern cases
    // below read an index from a grey level.
    const auto table = PatternColourTable(kBlack, kWhite);
    EXPECT_EQ(table[0], qRgb(0, 0, 0));
    EXPECT_EQ(table[128], qRgb(128, 128, 128));
    EXPECT_EQ(table[255], qRgb(255, 255, 255));
    // Falling channels truncate toward zero: 255 + 1 * (0 - 255) / 255 = 254, 200 + 100 * -200 / 255 = 122.
    const auto down = PatternColourTable(0x0000C8FF, kBlack);
    EXPECT_EQ(qRed(down[1]), 254);
    // Green starts at 0xC8 = 200. The offset 100 * -200 / 255 is -78.4 and truncates to -78,
    // giving 122; rounding down would give 121.
    EXPECT_EQ(qGreen(down[100]), 122);
}

// PatternPicture takes no size argument, so width and height here are the natural size that
// belongs to each mode.
struct PatternCase {
    int mode;
    int width, height;
    std::vector<std::tuple<int, int, int>> samples;  // x, y, expected table index
};

class PatternGenerator : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternGenerator, SizeAndIndexes) {
    const PatternCase c = GetParam();
    // Grey table: the index is the grey level.
    const QImage picture = PatternPicture(c.mode, PatternColourTable(kBlack, kWhite));
    // Must be an ASSERT: the samples below are only valid coordinates when the size is right.
    ASSERT_EQ(picture.size(), QSize(c.width, c.height)) << "pattern " << c.mode;
    for (const auto& [x, y, index] : c.samples)
        EXPECT_EQ(qRed(picture.pixel(x, y)), index) << "pattern " << c.mode << " at " << x << "," << y;
}

// The samples sit on the extremes and on the seams between mirrored halves. In pattern 5, (3, 4)
// reads 5, its distance from the corner, and (180, 180) is 254.56 away and reads 255. Pattern 0 is
// 362 = 2 * 181 wide, so 180 and 181 both read 0 at the centre. In pattern 13 the far corner reads
// 127 + 128 = 255, and pattern 11 falls from 255 to 0 over rows 0..255, then climbs back by row
// 511.
INSTANTIATE_TEST_SUITE_P(
    Patterns, PatternGenerator,
    ::testing::Values(PatternCase{0, 362, 362, {{180, 180, 0}, {181, 181, 0}, {0, 0, 255}, {361, 180, 180}}},
                      PatternCase{1, 362, 181, {{180, 0, 0}, {180, 180, 180}, {0, 0, 180}}},
                      PatternCase{2, 362, 181, {{181, 180, 0}, {180, 0, 180}}},
                      PatternCase{3, 181, 362, {{0, 180, 0}, {180, 180, 180}}},
                      PatternCase{4, 181, 362, {{180, 181, 0}, {0, 181, 180}}},
                      PatternCase{5, 181, 181, {{0, 0, 0}, {3, 4, 5}, {180, 180, 255}}},
                      PatternCase{6, 181, 181, {{180, 0, 0}, {0, 0, 180}}},
                      PatternCase{7, 181, 181, {{0, 180, 0}, {0, 0, 180}}},
                      PatternCase{8, 181, 181, {{180, 180, 0}, {0, 0, 255}}},
                      PatternCase{9, 256, 1, {{0, 0, 0}, {128, 0, 128}, {255, 0, 255}}},
                      PatternCase{10, 1, 256, {{0, 0, 0}, {0, 255, 255}}},
                      PatternCase{11, 1, 512, {{0, 0, 255}, {0, 255, 0}, {0, 256, 0}, {0, 511, 255}}},
                      PatternCase{12, 512, 1, {{0, 0, 255}, {255, 0, 0}, {511, 0, 255}}},
                      PatternCase{13, 128, 129, {{0, 0, 0}, {127, 128, 255}}},
                      PatternCase{14, 128, 129, {{127, 0, 0}, {0, 128, 255}}},
                      PatternCase{15, 256, 256, {{255, 0, 0}, {0, 0, 255}, {255, 255, 255}}},
                      PatternCase{16, 256, 256, {{10, 10, 0}, {255, 0, 255}}},
                      PatternCase{17, 129, 256, {{128, 127, 0}, {0, 0, 255}, {0, 255, 255}}},
                      PatternCase{18, 129, 256, {{0, 127, 0}, {128, 0, 255}, {128, 255, 255}}},
                      PatternCase{19, 256, 129, {{127, 128, 0}, {0, 0, 255}, {255, 0, 255}}},
                      PatternCase{20, 256, 129, {{127, 0, 0}, {0, 128, 255}, {255, 128, 255}}},
                      PatternCase{21, 256, 256, {{127, 127, 1}, {128, 128, 1}, {0, 0, 255}, {255, 255, 255}}},
                      PatternCase{
                          22, 256, 256, {{0, 127, 1}, {255, 128, 1}, {128, 0, 255}, {127, 255, 254}}}));

TEST(PatternGenerator, UnknownModeIsBlack100) {
    // The table is white throughout, so a black pixel shows that the table plays no part for an
    // unknown mode.
    const QImage picture = PatternPicture(23, PatternColourTable(kWhite, kWhite));
    ASSERT_EQ(picture.size(), QSize(100, 100));
    EXPECT_EQ(picture.pixel(50, 50), qRgb(0, 0, 0));
}

TEST(PatternGradient, StretchedOntoTheTarget) {
    QImage bmp;
    // Pattern 9 is 256 x 1, so a width of 512 doubles each column: column 256 shows entry 128 and
    // column 511 shows entry 255.
    SetBackGroundPictureGradient(9, kBlack, kWhite, bmp, 512, 20);
    ASSERT_EQ(bmp.size(), QSize(512, 20));
    EXPECT_EQ(bmp.pixel(0, 10), qRgb(0, 0, 0));
    EXPECT_EQ(bmp.pixel(256, 0), qRgb(128, 128, 128));
    EXPECT_EQ(bmp.pixel(511, 19), qRgb(255, 255, 255));
}

TEST(StripeGradient, ColumnsRepeatTheUsedColours) {
    QImage bmp;
    // a and c used: the list is red, blue.
    gdisetbackgradient(true, false, true, false, 0, kRed, kWhite, kBlue, kWhite, bmp, 200, 10);
    ASSERT_EQ(bmp.size(), QSize(200, 10));
    EXPECT_GT(qRed(bmp.pixel(0, 5)), 240);    // band 0 starts red
    EXPECT_GT(qBlue(bmp.pixel(63, 5)), 240);  // and ends blue
    EXPECT_GT(qBlue(bmp.pixel(64, 5)), 240);  // band 1 starts blue
    EXPECT_GT(qRed(bmp.pixel(127, 5)), 240);  // and ends red
    // With bands of 64 columns the fourth starts at 192 and is cut off at 200; the last column
    // shows that a partial band is still painted.
    EXPECT_EQ(qAlpha(bmp.pixel(199, 9)), 255);
}

TEST(StripeGradient, RowsAndDiagonals) {
    QImage rows;
    gdisetbackgradient(true, true, false, false, 1, kRed, kBlue, 0, 0, rows, 10, 200);
    EXPECT_GT(qRed(rows.pixel(5, 0)), 240);
    EXPECT_GT(qBlue(rows.pixel(5, 63)), 240);
    EXPECT_EQ(rows.pixel(0, 30), rows.pixel(9, 30));

    QImage diagonal;
    // The number of diagonal bands follows the width, not the height: round(100 / 91) + 2 = 3
    // gives bands 0..3, which end at 4 * 91 = 364. The tall picture reaches past that, since 99 +
    // 399 = 498.
    gdisetbackgradient(true, true, false, false, 2, kRed, kBlue, 0, 0, diagonal, 100, 400);
    EXPECT_GT(qRed(diagonal.pixel(1, 1)), 200);
    EXPECT_EQ(qAlpha(diagonal.pixel(50, 50)), 255);
    // Beyond the last band (p up to round(100 / 91) + 2 = 3, so x + y < 364) nothing is painted.
    EXPECT_EQ(qAlpha(diagonal.pixel(99, 399)), 0);
}

TEST(StripeGradient, NoColourLeavesTheTarget) {
    QImage bmp(4, 4, QImage::Format_RGB32);
    bmp.fill(Qt::green);
    // With all four flags off the call neither resizes nor paints, so a caller cannot rely on
    // getting the size it asked for.
    gdisetbackgradient(false, false, false, false, 0, kRed, kRed, kRed, kRed, bmp, 100, 100);
    EXPECT_EQ(bmp.size(), QSize(4, 4));
    EXPECT_EQ(bmp.pixel(1, 1), qRgb(0, 255, 0));
}

// The background gradients and fit styles the canvas background uses.
TEST(CanvasGradient, Style5ThreeColoursTopToBottom) {
    TBmpBackgroundPictures pictures;
    QImage bmp;
    // The second colour is reached at half height, row 150 of 300, so each pair of neighbouring
    // colours blends over one half.
    pictures.GetGradientBitmap(5, kRed, 0x00FF00, kBlue, 0, 0, 0, 0, bmp, 100, 300);
    EXPECT_GT(qRed(bmp.pixel(50, 0)), 250);
    EXPECT_GT(qGreen(bmp.pixel(50, 150)), 250);
    EXPECT_GT(qBlue(bmp.pixel(50, 299)), 250);
}

struct FitRect {
    int mode;
    QSize picture, target;
    QRect drawn;
};

class CanvasFit : public ::testing::TestWithParam<FitRect> {};

TEST_P(CanvasFit, DestinationRectangle) {
    const FitRect c = GetParam();
    QImage picture(c.picture, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    TBmpBackgroundPictures pictures;
    pictures.SetBMP_GDIPicture(picture, 100, c.target.width(), c.target.height(), 0, c.mode);
    QImage page;
    ASSERT_TRUE(page.loadFromData(pictures.m_bimagestream, "PNG"));
    page = page.convertToFormat(QImage::Format_ARGB32);
    // Grows to the bounding box of the fully opaque pixels. Half-transparent edge pixels do not
    // count, and a hole inside the box would go unnoticed.
    QRect covered;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qAlpha(page.pixel(x, y)) == 255) covered |= QRect(x, y, 1, 1);
    EXPECT_EQ(covered, c.drawn) << "fit " << c.mode;
}

// Fit 1 scales 200 x 100 by one half to 100 x 50 and centres it at (100 - 50) / 2 = 25. Fit 2
// keeps the size, so 300 columns are cropped to 100 and the 40 rows start at (100 - 40) / 2 = 30.
INSTANTIATE_TEST_SUITE_P(Fits, CanvasFit,
                         ::testing::Values(FitRect{0, {30, 70}, {100, 100}, QRect(0, 0, 100, 100)},
                                           FitRect{1, {200, 100}, {100, 100}, QRect(0, 25, 100, 50)},
                                           FitRect{2, {300, 40}, {100, 100}, QRect(0, 30, 100, 40)},
                                           FitRect{3, {30, 30}, {100, 100}, QRect(0, 0, 100, 100)}));

}  // namespace
}  // namespace kav::layers
