/*
 * Checks how layer pictures are composed over black or with black keyed out, turned, and read from
 * PNG data. The test picture is half black and half red, so keyed pixels, darkened pixels and
 * turned halves can be told apart by colour; composed results come back as PNG data and are
 * decoded first.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "player/layers/core/gdi_picture.h"

namespace kav::layers {
namespace {

QImage Decode(const QByteArray& png) {
    QImage image;
    image.loadFromData(png, "PNG");
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Left half black, right half red.
QImage BlackAndRed() {
    QImage image(4, 2, QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, x < 2 ? 0xFF000000u : 0xFFFF0000u);
    }
    return image;
}

struct ComposeCase {
    PictureBackground background;
    int alpha;
    QRgb left;   // expected at the black half
    QRgb right;  // expected at the red half
};

class LayerPicture : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(LayerPicture, ComposesOverBlackOrKeysBlackOut) {
    const ComposeCase c = GetParam();
    // The 4 x 2 picture doubles to 8 x 4, so the halves meet at column 4; columns 1 and 6 lie
    // clear of the mixed colours that scaling may leave there.
    const QImage page = Decode(SetBMP_GDIPicture(BlackAndRed(), 0, c.alpha, 8, 4, c.background));
    ASSERT_EQ(page.size(), QSize(8, 4));
    EXPECT_EQ(page.pixel(1, 2), c.left);
    const QRgb right = page.pixel(6, 2);
    EXPECT_NEAR(qRed(right), qRed(c.right), 1);
    EXPECT_NEAR(qAlpha(right), qAlpha(c.right), 1);
}

// At 50 percent, red over opaque black darkens to 0x80 and stays opaque; with black keyed out it
// keeps its full value and its alpha falls to 0x80.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerPicture,
    ::testing::Values(ComposeCase{PictureBackground::OpaqueBlack, 100, 0xFF000000u, 0xFFFF0000u},
                      ComposeCase{PictureBackground::OpaqueBlack, 50, 0xFF000000u, 0xFF800000u},
                      ComposeCase{PictureBackground::KeyBlack, 100, 0x00000000u, 0xFFFF0000u},
                      ComposeCase{PictureBackground::KeyBlack, 50, 0x00000000u, 0x80FF0000u}));

struct RotationCase {
    int rotate;
    QSize size;
    QPoint red;  // where a pixel of the red half lands in the turned picture
};

class PictureRotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P(PictureRotation, TurnsByTheCode) {
    const RotationCase c = GetParam();
    const QImage turned = RotatePicture(BlackAndRed(), c.rotate);
    ASSERT_EQ(turned.size(), c.size);
    EXPECT_EQ(turned.pixel(c.red), 0xFFFF0000u);
}

// Red starts on the right: code 2 brings it to the bottom of the 2 x 4 result, code 3 to the top.
// An unknown code, such as 9, leaves the picture as it is.
INSTANTIATE_TEST_SUITE_P(Codes, PictureRotation,
                         ::testing::Values(RotationCase{0, QSize(4, 2), QPoint(3, 0)},
                                           RotationCase{1, QSize(4, 2), QPoint(0, 0)},
                                           RotationCase{2, QSize(2, 4), QPoint(0, 3)},  // 90 clockwise
                                           RotationCase{3, QSize(2, 4), QPoint(0, 0)},  // 270 clockwise
                                           RotationCase{9, QSize(4, 2), QPoint(3, 0)}));

TEST(AlphaFactor, RoundsToTwoDecimals) {
    EXPECT_DOUBLE_EQ(AlphaFactor(50), 0.5);
    EXPECT_DOUBLE_EQ(AlphaFactor(100), 1.0);
    EXPECT_DOUBLE_EQ(AlphaFactor(33), 0.33);
    EXPECT_DOUBLE_EQ(AlphaFactor(0), 0.0);
}

TEST(LayerPicture, UnreadableStreamGivesNothing) {
    // Unreadable data gives an empty result and does not throw.
    EXPECT_TRUE(SetBMP_GDIstream(QByteArray("junk"), 100, 4, 4, PictureBackground::OpaqueBlack).isEmpty());
    const QByteArray png = EncodePng(BlackAndRed());
    EXPECT_EQ(Decode(SetBMP_GDIstream(png, 100, 8, 4, PictureBackground::KeyBlack)).pixel(6, 1), 0xFFFF0000u);
}

}  // namespace
}  // namespace kav::layers
