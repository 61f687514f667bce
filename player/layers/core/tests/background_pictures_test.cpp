/*
 * Checks the page backgrounds made by TBmpBackgroundPictures: gradients, which are written into a
 * QImage, and placed pictures, which are left as PNG data in m_bimagestream and decoded here
 * before their pixels are read. The gradient tests sample points where a known colour is expected;
 * the placing tests use pictures whose colours show where each part has landed. Each test makes
 * its own objects, so no result carries over from another test.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <QImage>

#include "player/layers/core/background_pictures.h"
#include "testing/temp_program_folder.h"

namespace kav::layers {
namespace {

constexpr uint32_t kRed = 0x0000FF;  // colours are 0x00BBGGRR
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

bool Near(QRgb actual, QRgb expected, int tolerance = 3) {
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(actual) - qBlue(expected)) <= tolerance && qAlpha(actual) == qAlpha(expected);
}

TEST(GradientBitmap, ThreeColoursVertical) {
    TBmpBackgroundPictures pictures;
    QImage bmp;
    // Style 5 means 5 / 4 + 2 = 3 colours, and the remainder 1 is the vertical direction. The
    // white arguments are beyond the three and must not show.
    pictures.GetGradientBitmap(5, kRed, kGreen, kBlue, kWhite, kWhite, kWhite, kWhite, bmp, 100, 300);
    ASSERT_EQ(bmp.size(), QSize(100, 300));
    EXPECT_TRUE(Near(bmp.pixel(50, 0), qRgb(255, 0, 0)));
    EXPECT_TRUE(Near(bmp.pixel(50, 150), qRgb(0, 255, 0)));
    EXPECT_TRUE(Near(bmp.pixel(50, 299), qRgb(0, 0, 255)));
    // Vertical: every row is one colour.
    EXPECT_EQ(bmp.pixel(0, 75), bmp.pixel(99, 75));
}

struct StopCase {
    int style;
    std::vector<int> stopColumns;  // percent of the width where each colour stands alone
};

class GradientStopsAt : public ::testing::TestWithParam<StopCase> {};

TEST_P(GradientStopsAt, ColoursStandAtTheirStops) {
    const StopCase c = GetParam();
    const uint32_t colours[7] = {kRed, kGreen, kBlue, kWhite, kBlack, kRed, kGreen};
    TBmpBackgroundPictures pictures;
    QImage bmp;
    pictures.GetGradientBitmap(c.style, colours[0], colours[1], colours[2], colours[3], colours[4],
                               colours[5], colours[6], bmp, 200, 10);
    ASSERT_EQ(static_cast<int>(c.stopColumns.size()), c.style / 4 + 2);
    for (size_t i = 0; i < c.stopColumns.size(); ++i) {
        // The page is 200 wide, so a percentage doubles into a column: 35 becomes 70. 100 would
        // give 200, one past the last column, and is held at 199.
        const int x = std::min(c.stopColumns[i] * 2, 199);
        const uint32_t bgr = colours[i];
        // Takes red from the low byte, as the colours are 0x00BBGGRR while QRgb has red above
        // green and blue.
        const QRgb expected = qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
        EXPECT_TRUE(Near(bmp.pixel(x, 5), expected, 6))
            << "style " << c.style << " colour " << i << " at " << x;
    }
    // Horizontal: every column is one colour.
    EXPECT_EQ(bmp.pixel(40, 0), bmp.pixel(40, 9));
}

INSTANTIATE_TEST_SUITE_P(Styles, GradientStopsAt,
                         ::testing::Values(StopCase{0, {0, 100}}, StopCase{8, {0, 35, 70, 100}},
                                           StopCase{12, {0, 25, 50, 75, 100}},
                                           StopCase{16, {0, 20, 40, 60, 80, 100}},
                                           StopCase{20, {0, 17, 33, 49, 66, 84, 100}}));

TEST(GradientBitmap, DiagonalsRunCornerToCorner) {
    TBmpBackgroundPictures pictures;
    QImage forward, backward;
    pictures.GetGradientBitmap(2, kRed, kBlue, 0, 0, 0, 0, 0, forward, 200, 100);
    pictures.GetGradientBitmap(3, kRed, kBlue, 0, 0, 0, 0, 0, backward, 200, 100);
    EXPECT_TRUE(Near(forward.pixel(0, 0), qRgb(255, 0, 0), 4));
    EXPECT_TRUE(Near(forward.pixel(199, 99), qRgb(0, 0, 255), 4));
    // The other two corners lie halfway along the diagonal, also on a page that is not square, so
    // they share one mixed colour.
    EXPECT_TRUE(Near(forward.pixel(199, 0), forward.pixel(0, 99), 4));
    EXPECT_TRUE(Near(backward.pixel(199, 0), qRgb(255, 0, 0), 4));
    EXPECT_TRUE(Near(backward.pixel(0, 99), qRgb(0, 0, 255), 4));
}

TEST(GradientBitmap, StyleAbove23IsBlack) {
    TBmpBackgroundPictures pictures;
    QImage bmp;
    // Six colour counts (2 to 7) times four directions use up styles 0 to 23, so 24 is the first
    // one outside.
    pictures.GetGradientBitmap(24, kRed, kGreen, kBlue, kWhite, kWhite, kWhite, kWhite, bmp, 10, 10);
    EXPECT_EQ(bmp.pixel(5, 5), qRgb(0, 0, 0));
}

QImage Decode(const QByteArray& png) {
    QImage image;
    image.loadFromData(png, "PNG");
    // One straight-alpha format lets the tests compare pixel values directly, whatever format the
    // PNG was read into.
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A picture of two colours: red in the left half, blue in the right half.
QImage TwoColour(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, x < w / 2 ? 0xFFFF0000u : 0xFF0000FFu);
    }
    return image;
}

struct FitCase {
    int mode;
    int pictureW, pictureH, W, H;
    QRect covered;  // where the picture lands
};

class FitStyle : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitStyle, PlacesThePicture) {
    const FitCase c = GetParam();
    TBmpBackgroundPictures pictures;
    pictures.SetBMP_GDIPicture(TwoColour(c.pictureW, c.pictureH), 100, c.W, c.H, 0, c.mode);
    const QImage page = Decode(pictures.m_bimagestream);
    ASSERT_EQ(page.size(), QSize(c.W, c.H));
    for (int y = 0; y < c.H; y += 1) {
        for (int x = 0; x < c.W; x += 1) {
            // Only the picture's pixels may be opaque. The empty rectangle of mode 7 contains no
            // point, so there no pixel may have alpha 255. ASSERT ends the test at the first wrong
            // pixel instead of reporting up to 90000.
            const bool inside = c.covered.contains(x, y);
            ASSERT_EQ(qAlpha(page.pixel(x, y)) == 255, inside) << x << "," << y;
        }
    }
}

// Mode 1 scales with the aspect kept: 100 x 50 grows by 3 to 300 x 150 and starts at (300 - 150) /
// 2 = 75. Mode 2 keeps the size and centres: (300 - 100) / 2 = 100 and (300 - 50) / 2 = 125. Modes
// 0 and 3 cover the whole page.
INSTANTIATE_TEST_SUITE_P(Styles, FitStyle,
                         ::testing::Values(FitCase{1, 100, 50, 300, 300, QRect(0, 75, 300, 150)},
                                           FitCase{2, 100, 50, 300, 300, QRect(100, 125, 100, 50)},
                                           FitCase{0, 100, 50, 300, 300, QRect(0, 0, 300, 300)},
                                           FitCase{3, 100, 50, 300, 300, QRect(0, 0, 300, 300)},
                                           FitCase{1, 50, 100, 300, 300, QRect(75, 0, 150, 300)},
                                           FitCase{7, 100, 50, 300, 300, QRect()}));

TEST(FitStyle, CentreShowsTheMiddleOfALargerPicture) {
    // Each pixel's colour tells its position, with the parts above 255 kept in blue, so a shift by
    // a single pixel shows. On the 300 x 200 page the visible part starts at (400 - 300) / 2 = 50
    // and (400 - 200) / 2 = 100.
    QImage picture(400, 400, QImage::Format_ARGB32);
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 400; ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 100 + (y / 256)));
    }
    TBmpBackgroundPictures pictures;
    pictures.SetBMP_GDIPicture(picture, 100, 300, 200, 0, 2);
    const QImage page = Decode(pictures.m_bimagestream);
    for (const QPoint p : {QPoint(0, 0), QPoint(299, 199), QPoint(150, 100)}) {
        EXPECT_EQ(page.pixel(p), picture.pixel(p + QPoint(50, 100))) << p.x() << "," << p.y();
    }
}

TEST(FitStyle, TileRepeatsThePictureFromTheTopLeft) {
    TBmpBackgroundPictures pictures;
    pictures.SetBMP_GDIPicture(TwoColour(100, 50), 100, 300, 300, 0, 3);
    const QImage page = Decode(pictures.m_bimagestream);
    // 3 x 6 copies: each copy is red on its left half.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 6; ++j) {
            EXPECT_EQ(page.pixel(100 * i + 10, 50 * j + 25), 0xFFFF0000u) << i << "," << j;
            EXPECT_EQ(page.pixel(100 * i + 90, 50 * j + 25), 0xFF0000FFu) << i << "," << j;
        }
    }
}

// At 50 percent a bitmap keeps its full red and gets alpha 128, whereas a file is laid over black:
// alpha stays 255 and red falls to 128.
TEST(PageAlpha, BitmapsTurnSeeThroughAndFilesDarken) {
    QImage red(10, 10, QImage::Format_ARGB32);
    red.fill(0xFFFF0000u);
    TBmpBackgroundPictures fromBitmap;
    fromBitmap.SetBMP_GDIPicture(red, 50, 10, 10, 0, 0);
    const QRgb seeThrough = Decode(fromBitmap.m_bimagestream).pixel(5, 5);
    EXPECT_EQ(qRed(seeThrough), 255);
    EXPECT_NEAR(qAlpha(seeThrough), 128, 1);

    kav::testing::TempDir dir;
    const QString path = QString::fromStdString((dir.path() / "red.png").string());
    ASSERT_TRUE(red.save(path, "PNG"));
    TBmpBackgroundPictures fromFile;
    fromFile.SetBMP_GDIPicture_file(path, 50, 10, 10, 0, 0);
    const QRgb dark = Decode(fromFile.m_bimagestream).pixel(5, 5);
    EXPECT_EQ(qAlpha(dark), 255);
    EXPECT_NEAR(qRed(dark), 128, 1);
    EXPECT_EQ(qBlue(dark), 0);

    // The file variant leaves uncovered parts opaque black.
    TBmpBackgroundPictures fitted;
    // The 10 x 10 picture fits the 30 x 10 page at its own size in columns 10 to 19, so column 2
    // is uncovered.
    fitted.SetBMP_GDIPicture_file(path, 100, 30, 10, 0, 1);
    EXPECT_EQ(Decode(fitted.m_bimagestream).pixel(2, 5), 0xFF000000u);
}

TEST(PageRotation, TurnsBeforePlacing) {
    struct Case {
        int rotate;
        QRgb topLeft;
    } cases[] = {{0, 0xFFFF0000u}, {1, 0xFF0000FFu}, {2, 0xFFFF0000u}, {3, 0xFF0000FFu}};
    for (const Case& c : cases) {
        TBmpBackgroundPictures pictures;
        pictures.m_rotate = c.rotate;
        // 20 x 10, red left and blue right; turned by 90 clockwise red lands on top.
        pictures.SetBMP_GDIPicture(TwoColour(20, 10), 100, 20, 20, 0, 2);
        const QImage page = Decode(pictures.m_bimagestream);
        // Unturned, the 20 x 10 picture fills rows 5 to 14 and the probe is in its left half;
        // after a quarter turn it fills columns 5 to 14 and the probe is in its top half. Code 2
        // brings red there, code 3 blue.
        const QPoint probe = (c.rotate >= 2) ? QPoint(10, 2) : QPoint(2, 7);
        EXPECT_EQ(page.pixel(probe), c.topLeft) << c.rotate;
    }
}

TEST(PageErrors, UnreadablePicturesThrow) {
    TBmpBackgroundPictures pictures;
    EXPECT_THROW(pictures.SetBMP_GDIPicture_stream(QByteArray("not a picture"), 100, 10, 10, 0, 0),
                 std::runtime_error);
    EXPECT_THROW(pictures.SetBMP_GDIPicture_file("/nonexistent/picture.png", 100, 10, 10, 0, 0),
                 std::runtime_error);
    // Neither failed call may leave page data behind.
    EXPECT_TRUE(pictures.m_bimagestream.isEmpty());
}

}  // namespace
}  // namespace kav::layers
