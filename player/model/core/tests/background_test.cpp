/*
 * Checks how an element's picture is composed, from the parts up to the finished layers. The first
 * tests cover gradients, colour numbers, textures, picture fitting and rotation codes on their
 * own; the layering tests then run whole compositions through Layer(), which decodes the resulting
 * PNG so that single pixels can be probed. Most layering tests use black content, because pure
 * black lets the background through and so leaves the background alone to be measured. Expected
 * pixels sit on edges, corners and rounding limits, where an error of one pixel or one step shows.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>

#include "player/model/core/colors.h"
#include "player/model/core/element_background.h"
#include "player/model/core/gradient.h"
#include "player/model/core/picture_fit.h"
#include "player/model/core/tests/image_test_helpers.h"
#include "player/model/core/textures.h"
#include "testing/temp_program_folder.h"

namespace kav::model {
namespace {

using testing::Describe;
using testing::Near;
using testing::Solid;

// Taken from a default-constructed ElementBackground, so changing those defaults also changes what
// the gradient tests below expect.
const GradientColours kDefaultColours = ElementBackground{}.Colours();
const QColor kRed(255, 0, 0), kOrange(243, 151, 0), kYellow(255, 255, 0), kGreen(0, 255, 0),
    kCyan(0, 255, 255), kBlue(0, 0, 255), kMagenta(255, 0, 255);

// Takes the width first, while MakeGradientPngStream takes the height first; the swap in the call
// is intended. The conversion to ARGB32 gives every probe the same pixel format.
QImage GradientPicture(int style, int width, int height) {
    return QImage::fromData(MakeGradientPngStream(style, kDefaultColours, height, width), "PNG")
        .convertToFormat(QImage::Format_ARGB32);
}

TEST(GradientTest, ColourCountFollowsTheStyle) {
    // The rows from 0 to 23 follow style / 4 + 2 in whole numbers: style 19 gives 4 + 2 = 6 and
    // style 20 gives 5 + 2 = 7. Numbers outside that range, negative ones included, have no
    // colours.
    const std::pair<int, int> cases[] = {{0, 2},  {3, 2},  {4, 3},  {7, 3},  {8, 4},  {12, 5}, {16, 6},
                                         {19, 6}, {20, 7}, {23, 7}, {24, 0}, {-1, 0}, {99, 0}};
    for (const auto& [style, count] : cases)
        EXPECT_EQ(GradientColourCount(style), count) << style;
}

TEST(GradientTest, ColoursSitAtTheirPositions) {
    // Row 50 of 100 in style 1 is halfway between (255, 0, 0) and (243, 151, 0), hence (249, 76,
    // 0). Style 20 is drawn 201 wide so that the last column is 200 and a position turns into a
    // whole column: .17 * 200 = 34, .84 * 200 = 168.
    const struct {
        int style;
        int width;
        int height;
        int x;
        int y;
        QColor expected;
    } cases[] = {
        // Style 1: vertical, red at the top, orange at the bottom.
        {1, 20, 100, 10, 0, kRed},
        {1, 20, 100, 10, 99, kOrange},
        {1, 20, 100, 0, 50, QColor(249, 76, 0)},
        // Style 0: horizontal.
        {0, 100, 20, 0, 10, kRed},
        {0, 100, 20, 99, 10, kOrange},
        // Style 20: seven colours left to right at 0, .17, .33, .49, .66, .84, 1.
        {20, 201, 10, 0, 5, kRed},
        {20, 201, 10, 34, 5, kOrange},
        {20, 201, 10, 66, 5, kYellow},
        {20, 201, 10, 98, 5, kGreen},
        {20, 201, 10, 132, 5, kCyan},
        {20, 201, 10, 168, 5, kBlue},
        {20, 201, 10, 200, 5, kMagenta},
        // Style 5: three colours top to bottom, orange in the middle.
        {5, 10, 101, 5, 0, kRed},
        {5, 10, 101, 5, 50, kOrange},
        {5, 10, 101, 5, 100, kYellow},
        // Style 2: forward diagonal; the other two corners share the middle colour.
        {2, 100, 40, 0, 0, kRed},
        {2, 100, 40, 99, 39, kOrange},
        // Style 3: backward diagonal, from the top-right corner.
        {3, 100, 40, 99, 0, kRed},
        {3, 100, 40, 0, 39, kOrange},
    };
    for (const auto& c : cases) {
        const QColor got = GradientPicture(c.style, c.width, c.height).pixelColor(c.x, c.y);
        EXPECT_TRUE(Near(got, c.expected, 6)) << "style " << c.style << " at " << c.x << "," << c.y << ": "
                                              << Describe(got) << " expected " << Describe(c.expected);
    }
    // The table pins only the two end corners of the diagonal; here the other two are compared
    // with each other, without fixing their colour.
    const QImage forward = GradientPicture(2, 100, 40);
    EXPECT_TRUE(Near(forward.pixelColor(99, 0), forward.pixelColor(0, 39), 3));
}

TEST(GradientTest, StyleOutsideTheTablePaintsNothing) {
    // 24 is the first number past the table. The PNG still has the size asked for, but each pixel
    // is fully transparent.
    const QImage png = GradientPicture(24, 30, 20);
    ASSERT_EQ(png.size(), QSize(30, 20));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(png.pixelColor(x, y).alpha(), 0);
    // The bitmap form starts from a null image and must give it the right size itself. For an
    // unknown style it leaves black where the PNG form leaves transparency.
    QImage bitmap;
    PaintGradientBitmap(24, kDefaultColours, 20, 30, bitmap);
    ASSERT_EQ(bitmap.size(), QSize(30, 20));
    EXPECT_EQ(bitmap.pixelColor(15, 10), QColor(Qt::black));
    // The same bitmap goes in again, so a real style must replace the black left by the call
    // before.
    PaintGradientBitmap(1, kDefaultColours, 20, 30, bitmap);
    EXPECT_TRUE(Near(bitmap.pixelColor(15, 0), kRed, 6));
}

TEST(ColorTest, BlueGreenRedValuesAndSystemColours) {
    // The low byte is red: 255 is 0x0000FF, and 13395456 is 0xCC6600, so blue CC, green 66, red
    // 00. With FF in the top byte the rest is a system colour index, not a colour.
    EXPECT_EQ(ColorFromBgr(255), kRed);
    EXPECT_EQ(ColorFromBgr(13395456), QColor(0x00, 0x66, 0xCC));
    EXPECT_EQ(ColorFromBgr(3355443, 128), QColor(0x33, 0x33, 0x33, 128));
    EXPECT_EQ(ColorFromBgr(static_cast<int32_t>(0xFF000005)), QColor(Qt::white));  // window colour
    EXPECT_EQ(BgrFromRgb(0xCC, 0x66, 0x00), 0x0066CC);
}

TEST(TextureTest, LoadersChooseTheFormatByNumber) {
    // The formats are recognised by their first two bytes: FF D8 for JPEG and "BM" for a bitmap.
    // The GIF frame is expected as a bitmap too. The size assertions stop the test before an empty
    // result would be indexed.
    const auto jpeg = LoadTextureJpgStream("jt8");
    ASSERT_GE(jpeg.size(), 2u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    const auto bmp = LoadTextureBmpStream("jt7");
    ASSERT_GE(bmp.size(), 2u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    const auto frame = LoadTextureGifFrame("dt1");
    ASSERT_GE(frame.size(), 2u);
    EXPECT_EQ(frame[0], 'B');
    EXPECT_EQ(frame[1], 'M');
    for (int n = 1; n <= 10; ++n)
        EXPECT_FALSE(LoadStaticTexture(n).isNull()) << n;
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(LoadAnimatedTexture(n).isNull()) << n;
    // The first frame of dt1 starts with its first palette colour.
    EXPECT_EQ(LoadAnimatedTexture(1).pixelColor(0, 0), QColor(255, 64, 0));
}

TEST(TextureTest, MissingTextureRaises) {
    // A missing texture must raise instead of giving a null image. Animated numbers start at 1, so
    // 0 is missing as well.
    EXPECT_THROW(LoadStaticTexture(99), ResourceNotFoundError);
    EXPECT_THROW(LoadAnimatedTexture(0), ResourceNotFoundError);
    EXPECT_THROW(LoadTextureGifFrame("dt99"), ResourceNotFoundError);
}

TEST(PictureFitTest, PlacementOfEachMode) {
    // Mode 0 stretches, mode 1 scales with the ratio kept and centres, mode 2 keeps the size,
    // centres and crops. In mode 1, 300x200 into 100x100 gives height 66.7, rounded to 67, and the
    // 33 rows left over put the top at 16. In mode 2, 400x100 into 200x200 cuts (400 - 200) / 2 =
    // 100 columns from the left and starts at row 50.
    const struct {
        int mode;
        QSize picture;
        QSize target;
        QRect source;
        QRect placed;
    } cases[] = {
        {0, {400, 100}, {200, 200}, {0, 0, 400, 100}, {0, 0, 200, 200}},
        {1, {400, 100}, {200, 200}, {0, 0, 400, 100}, {0, 75, 200, 50}},
        {1, {100, 400}, {200, 200}, {0, 0, 100, 400}, {75, 0, 50, 200}},
        {1, {300, 200}, {100, 100}, {0, 0, 300, 200}, {0, 16, 100, 67}},
        {1, {4, 1}, {10, 10}, {0, 0, 4, 1}, {0, 4, 10, 2}},  // 2.5 rounds to even
        {1, {4, 3}, {10, 10}, {0, 0, 4, 3}, {0, 1, 10, 8}},  // 7.5 rounds to even
        {2, {400, 100}, {200, 200}, {100, 0, 200, 100}, {0, 50, 200, 100}},
        {2, {50, 30}, {200, 200}, {0, 0, 50, 30}, {75, 85, 50, 30}},
    };
    for (const auto& c : cases) {
        const auto placement = PlaceFitted(c.picture, c.target, c.mode);
        // An assertion, because the next lines dereference the placement.
        ASSERT_TRUE(placement) << c.mode;
        EXPECT_EQ(placement->source, c.source) << c.mode;
        EXPECT_EQ(placement->target, c.placed) << c.mode;
    }
    // An unknown mode and a picture without width both give no placement.
    EXPECT_FALSE(PlaceFitted({400, 100}, {200, 200}, 4));
    EXPECT_FALSE(PlaceFitted({0, 100}, {200, 200}, 0));
}

TEST(PictureFitTest, RotationCodesTurnClockwise) {
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixelColor(0, 0, kRed);
    picture.setPixelColor(1, 0, kBlue);
    // Codes 0, 1, 2 and 3 turn by 0, 180, 90 and 270 degrees, so the code does not rise with the
    // angle. Codes 2 and 3 swap width and height; red, first on the left, ends at the top for 2
    // and at the bottom for 3.
    const struct {
        int code;
        QSize size;
        QPoint red;
    } cases[] = {{0, {2, 1}, {0, 0}}, {1, {2, 1}, {1, 0}}, {2, {1, 2}, {0, 0}}, {3, {1, 2}, {0, 1}}};
    for (const auto& c : cases) {
        const QImage turned = RotateByCode(picture, c.code);
        EXPECT_EQ(turned.size(), c.size) << c.code;
        EXPECT_EQ(turned.pixelColor(c.red), kRed) << c.code;
    }
}

QImage Layer(const QImage& content, int w, int h, int border, int rotate, const ElementBackground& bg) {
    return QImage::fromData(ComposeElementPng(content, w, h, border, rotate, bg), "PNG")
        .convertToFormat(QImage::Format_ARGB32);
}

TEST(LayeringTest, ColourBackgroundOpacity) {
    // Percent becomes alpha as percent * 255 / 100, rounded: 50 gives 127.5 and so 128, 1 gives
    // 2.55 and so 3, 99 gives 252.45 and so 252.
    const std::pair<int, int> cases[] = {{50, 128}, {100, 255}, {0, 0}, {1, 3}, {99, 252}};
    for (const auto& [percent, alpha] : cases) {
        ElementBackground bg;
        bg.FBkground = true;
        bg.FBkShowMode = kBackgroundColour;
        bg.FBkColor = 0x0000FF;  // red
        bg.FBkAlpha = percent;
        const QImage png = Layer(Solid(10, 10, Qt::black), 10, 10, 0, 0, bg);
        EXPECT_EQ(png.pixelColor(5, 5).alpha(), alpha) << percent;
        // A fully transparent pixel has no colour worth comparing.
        if (alpha > 0) {
            EXPECT_TRUE(Near(png.pixelColor(5, 5), QColor(255, 0, 0, alpha), 2)) << percent;
        }
    }
}

TEST(LayeringTest, ContentIsStretchedInsideTheBorder) {
    ElementBackground none;
    // A border of 2 on 100x40 leaves columns 2 to 97 and rows 2 to 37 for the content. The probes
    // take the last pixel inside and the first one outside on each side.
    const QImage png = Layer(Solid(50, 20, QColor(0, 200, 0)), 100, 40, 2, 0, none);
    ASSERT_EQ(png.size(), QSize(100, 40));
    const struct {
        int x;
        int y;
        bool content;
    } cases[] = {{1, 1, false}, {2, 2, true},   {97, 37, true},  {98, 38, false}, {1, 20, false},
                 {2, 20, true}, {97, 20, true}, {98, 20, false}, {50, 1, false},  {50, 38, false}};
    for (const auto& c : cases)
        EXPECT_EQ(png.pixelColor(c.x, c.y).alpha(), c.content ? 255 : 0) << c.x << "," << c.y;
}

TEST(LayeringTest, OnlyPureBlackContentShowsTheBackground) {
    ElementBackground bg;
    bg.FBkground = true;
    bg.FBkShowMode = kBackgroundColour;
    bg.FBkColor = 0xFF0000;  // blue
    // The second pixel is one step away from black in each channel and must stay opaque, so the
    // test for black allows no tolerance.
    QImage content = Solid(2, 1, Qt::black);
    content.setPixelColor(1, 0, QColor(1, 1, 1));
    const QImage png = Layer(content, 2, 1, 0, 0, bg);
    EXPECT_EQ(png.pixelColor(0, 0), kBlue);
    EXPECT_EQ(png.pixelColor(1, 0), QColor(1, 1, 1));
}

TEST(LayeringTest, RotationTurnsBackgroundAndContent) {
    ElementBackground bg;
    bg.FBkground = true;
    bg.FBkShowMode = kBackgroundGradient;
    bg.FBKgradientstyle = 1;  // vertical: red at the top, orange at the bottom
    const QImage plain = Layer(Solid(1, 1, Qt::black), 40, 40, 0, 0, bg);
    EXPECT_TRUE(Near(plain.pixelColor(20, 0), kRed, 8));
    EXPECT_TRUE(Near(plain.pixelColor(20, 39), kOrange, 8));
    // Code 2 is a clockwise quarter turn: the red top edge moves to the right and the orange
    // bottom edge to the left.
    const QImage turned = Layer(Solid(1, 1, Qt::black), 40, 40, 0, 2, bg);
    EXPECT_TRUE(Near(turned.pixelColor(39, 20), kRed, 8)) << Describe(turned.pixelColor(39, 20));
    EXPECT_TRUE(Near(turned.pixelColor(0, 20), kOrange, 8)) << Describe(turned.pixelColor(0, 20));

    // Content: left half green, right half blue; a quarter turn puts green at the top.
    QImage content = Solid(2, 2, kBlue);
    content.setPixelColor(0, 0, kGreen);
    content.setPixelColor(0, 1, kGreen);
    const QImage content2 = Layer(content, 40, 40, 0, 2, ElementBackground{});
    EXPECT_EQ(content2.pixelColor(20, 5), kGreen);
    EXPECT_EQ(content2.pixelColor(20, 35), kBlue);
}

TEST(LayeringTest, TexturesTileFromTheCornerAndHonourOpacity) {
    for (int number : {7, 8}) {
        ElementBackground bg;
        bg.FBkground = true;
        bg.FBkShowMode = kBackgroundTexture;
        bg.FBKlomaraA = number;
        const QImage texture = LoadStaticTexture(number).convertToFormat(QImage::Format_ARGB32);
        const QImage png = Layer(Solid(1, 1, Qt::black), 100, 70, 0, 0, bg);
        // The modulo finds the texture pixel a tiled point must show; (tw + 3, 2), for instance,
        // is pixel (3, 2) of the second tile. The last point lies inside the 100x70 picture only
        // while the tile is at most 49 wide and 69 high.
        const int tw = texture.width(), th = texture.height();
        for (const QPoint p :
             {QPoint(0, 0), QPoint(5, 9), QPoint(tw + 3, 2), QPoint(99, 69), QPoint(2 * tw, th)})
            EXPECT_EQ(png.pixelColor(p), texture.pixelColor(p.x() % tw, p.y() % th))
                << number << " " << p.x() << "," << p.y();
        bg.FBkAlpha = 50;
        EXPECT_EQ(Layer(Solid(1, 1, Qt::black), 100, 70, 0, 0, bg).pixelColor(3, 3).alpha(), 128) << number;
    }
    ElementBackground animated;
    animated.FBkground = true;
    animated.FBkShowMode = kBackgroundAnimatedTexture;
    animated.FBKlomaraB = 1;
    EXPECT_EQ(Layer(Solid(1, 1, Qt::black), 40, 40, 0, 0, animated).pixelColor(0, 0), QColor(255, 64, 0));
    // The texture error must pass through the composition to the caller, unlike a missing picture
    // file, which the next test expects to be ignored.
    ElementBackground missing = animated;
    missing.FBKlomaraB = 77;
    EXPECT_THROW(Layer(Solid(1, 1, Qt::black), 40, 40, 0, 0, missing), ResourceNotFoundError);
}

TEST(LayeringTest, PictureBackgroundIsPlacedByItsFit) {
    kav::testing::TempDir dir;
    const std::string file = (dir / "wide.png").string();
    ASSERT_TRUE(Solid(400, 100, kGreen).save(QString::fromStdString(file)));
    ElementBackground bg;
    bg.FBkground = true;
    bg.FBkShowMode = kBackgroundPicture;
    bg.FBkPicName = file;
    bg.FBkPicShowMode = 1;
    // Fit 1 scales 400x100 to 200x50 and centres it, so it fills rows 75 to 124; rows 74 and 125
    // must stay transparent.
    const QImage png = Layer(Solid(1, 1, Qt::black), 200, 200, 0, 0, bg);
    EXPECT_EQ(png.pixelColor(100, 74).alpha(), 0);
    EXPECT_EQ(png.pixelColor(100, 75), kGreen);
    EXPECT_EQ(png.pixelColor(100, 124), kGreen);
    EXPECT_EQ(png.pixelColor(100, 125).alpha(), 0);
    bg.FBkPicName = (dir / "missing.png").string();
    EXPECT_EQ(Layer(Solid(1, 1, Qt::black), 20, 20, 0, 0, bg).pixelColor(10, 10).alpha(), 0);
}

TEST(LayeringTest, NoBackgroundWhenSwitchedOff) {
    // The show mode is set but FBkground is not, and the flag alone decides.
    ElementBackground bg;
    bg.FBkShowMode = kBackgroundColour;
    const QImage png = Layer(Solid(4, 4, Qt::black), 4, 4, 0, 0, bg);
    EXPECT_EQ(png.pixelColor(2, 2).alpha(), 0);
}

TEST(LayeringTest, PngContentKeepsItsBlackAndIsOnlyTurnedAndStretched) {
    QImage content = Solid(2, 1, Qt::black);
    content.setPixelColor(1, 0, kRed);
    QByteArray png;
    {
        // The block ends the buffer's life, and with it the writing, before `png` is read below.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        content.save(&buffer, "PNG");
    }
    // Border 1 leaves 8x22 inside the 10x24 picture. The turned content is one pixel wide and two
    // high, so each pixel covers 11 rows: black in rows 1 to 11, red in 12 to 22. Row 3 stays
    // opaque black, since this form does not treat black as see-through.
    const QImage out = QImage::fromData(ComposeElementPngFromPng(png, 10, 24, 1, 2), "PNG")
                           .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(out.size(), QSize(10, 24));
    EXPECT_EQ(out.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(out.pixelColor(5, 3), QColor(Qt::black));  // a quarter turn puts the first pixel at the top
    EXPECT_EQ(out.pixelColor(5, 20), kRed);
}

}  // namespace
}  // namespace kav::model
