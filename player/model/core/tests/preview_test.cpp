/*
 * Renders previews with known options and probes single pixels to pin down the layers.
 * BitmapToBackgroundPng makes black content see-through and adds a border or dotted frame, with a
 * picture or a colour behind; PngStreamToBackgroundPng keeps the PNG's own alpha and draws no
 * background colour. Option colours hold red in the low byte, and option opacities are
 * percentages.
 */
#include <gtest/gtest.h>

#include <QBuffer>

#include "player/model/core/element_preview.h"
#include "player/model/core/tests/image_test_helpers.h"
#include "testing/temp_program_folder.h"

namespace kav::model {
namespace {

using testing::Solid;

TEST(PreviewTest, BorderOrDottedFrame) {
    PreviewOptions o;
    o.width = 40;
    o.height = 20;
    o.borderWidth = 3;
    o.borderColour = 0x0000FF;  // red
    o.frame = true;
    // The content is 34 by 14 because the border takes 3 pixels on each side of 40 by 20. Its
    // black pixels come out with alpha 0, so inside the border nothing is visible.
    const QImage bordered = BitmapToBackgroundPng(Solid(34, 14, Qt::black), o);
    for (int x : {0, 1, 2, 37, 38, 39})
        EXPECT_EQ(bordered.pixelColor(x, 10), QColor(Qt::red)) << x;
    for (int x : {3, 20, 36})
        EXPECT_EQ(bordered.pixelColor(x, 10).alpha(), 0) << x;
    for (int y : {0, 2, 17, 19})
        EXPECT_EQ(bordered.pixelColor(20, y), QColor(Qt::red)) << y;

    // At border width 0 the frame flag draws the edge instead. Counting white and clear pixels
    // avoids tying the test to an exact dot pattern.
    o.borderWidth = 0;
    const QImage framed = BitmapToBackgroundPng(Solid(40, 20, Qt::black), o);
    int white = 0, clear = 0;
    for (int x = 0; x < 40; ++x) {
        const QColor p = framed.pixelColor(x, 0);
        if (p == QColor(Qt::white)) ++white;
        if (p.alpha() == 0) ++clear;
    }
    EXPECT_GT(white, 5);
    EXPECT_GT(clear, 5);  // dotted, not solid
    EXPECT_EQ(framed.pixelColor(20, 10).alpha(), 0);

    o.frame = false;
    const QImage plain = BitmapToBackgroundPng(Solid(40, 20, Qt::black), o);
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(plain.pixelColor(x, 0).alpha(), 0);
}

TEST(PreviewTest, ContentAtItsOwnSizeOverTheColour) {
    PreviewOptions o;
    o.width = 20;
    o.height = 20;
    o.borderWidth = 2;
    o.colourBackground = true;
    o.backgroundColour = 0xFF0000;  // blue
    // Half of 255 is 127.5, and the checks below expect it rounded up to 128.
    o.backgroundAlpha = 50;
    o.contentAlpha = 100;
    const QImage out = BitmapToBackgroundPng(Solid(5, 5, Qt::green), o);
    EXPECT_EQ(out.pixelColor(4, 4), QColor(Qt::green));  // content at (2, 2), own size
    EXPECT_EQ(out.pixelColor(10, 10).alpha(), 128);      // background colour at half opacity
    EXPECT_EQ(out.pixelColor(10, 10).blue(), 255);
    o.contentAlpha = 0;
    EXPECT_EQ(BitmapToBackgroundPng(Solid(5, 5, Qt::green), o).pixelColor(4, 4).alpha(), 128);
}

TEST(PreviewTest, PictureFileWinsOverTheColour) {
    kav::testing::TempDir dir;
    const QString file = QString::fromStdString((dir / "p.png").string());
    ASSERT_TRUE(Solid(10, 10, Qt::red).save(file));
    PreviewOptions o;
    o.width = 20;
    o.height = 20;
    // The file is 10 by 10, so at its own size it would not reach the pixel probed at (15, 15).
    o.pictureFile = file.toStdString();
    o.colourBackground = true;
    o.backgroundColour = 0xFF0000;
    const QImage out = BitmapToBackgroundPng(Solid(1, 1, Qt::black), o);
    EXPECT_EQ(out.pixelColor(15, 15), QColor(Qt::red));  // stretched picture
}

TEST(PreviewTest, PngContentKeepsItsOwnAlphaAndHasNoBackground) {
    QImage content = Solid(4, 4, Qt::black);
    // This alpha of 100 is on QColor's scale of 0 to 255, not a percentage, and must come through
    // unchanged.
    content.setPixelColor(1, 1, QColor(0, 0, 255, 100));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    content.save(&buffer, "PNG");
    PreviewOptions o;
    o.width = 8;
    o.height = 8;
    o.colourBackground = true;
    o.backgroundColour = 0x00FF00;
    const QImage out = PngStreamToBackgroundPng(png, o);
    EXPECT_EQ(out.pixelColor(0, 0), QColor(Qt::black));  // black is kept
    EXPECT_EQ(out.pixelColor(1, 1).alpha(), 100);
    EXPECT_EQ(out.pixelColor(6, 6).alpha(), 0);  // no background colour
}

}  // namespace
}  // namespace kav::model
