/*
 * Checks the canvas background at three levels: where the titles go, the composed screen picture,
 * and the layer drawing into a software device. The layer tests follow one path: a filled settings
 * record goes in through initbkfileinfro, Convertbackgroundfile turns it into the picture, and a
 * shazzam call draws it, after which the frame is read back. The draw call depends on the level,
 * shazzam_screen for the screen and shazzam_effect for the program.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>

#include "platform/d3d/d3dx.h"
#include "player/layers/core/tests/layer_scene.h"
#include "player/layers/preview/background_preview.h"
#include "testing/temp_program_folder.h"

namespace kav::layers {
namespace {

using namespace testing;

// The box must lie inside the image. QRect's right() and bottom() are the last pixels within it,
// hence the inclusive loops. Only exact, opaque white counts, so a grey text edge would not match.
bool HasWhite(const QImage& image, QRect box) {
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (image.pixel(x, y) == qRgb(255, 255, 255)) return true;
    return false;
}

TEST(TitlePositions, CornersAndCentre) {
    // Far positions are picture size minus text size, 200 - 41 = 159 and 100 - 17 = 83, and the
    // centre is half of each.
    const auto at = TitlePositions(QSize(200, 100), QSize(41, 17));
    EXPECT_EQ(at[0], QPoint(0, 0));
    EXPECT_EQ(at[1], QPoint(159, 0));
    EXPECT_EQ(at[2], QPoint(0, 83));
    EXPECT_EQ(at[3], QPoint(159, 83));
    EXPECT_EQ(at[4], QPoint(79, 41));  // integer division
}

class ScreenTiles : public ::testing::TestWithParam<int> {};

TEST_P(ScreenTiles, TileGridAndTitle) {
    const int id = GetParam();
    const QImage tile = ScreenTile(id).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(tile.isNull()) << "tile " << id;
    const QString title = QStringLiteral("LED1");
    const QImage picture = ScreenBackgroundPicture(true, id, {}, 0, 300, 200, title);
    ASSERT_EQ(picture.size(), QSize(300, 200));

    // These font settings have to match those of the painted title. The positions are computed
    // from the text extent, so another size would move every box except the top-left one.
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font, &picture);
    const QSize extent(metrics.horizontalAdvance(title), metrics.height());
    for (const QPoint& at : TitlePositions(picture.size(), extent)) {
        const QRect box(at, extent);
        EXPECT_TRUE(HasWhite(picture, box)) << "title at " << at.x() << "," << at.y();
        // The text sits on black: no tile pixel shows inside its box except white text.
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                // Grey is rejected as well, so the test also fails if the title is painted with
                // smoothed edges. The ASSERT stops at the first bad pixel instead of reporting
                // each one.
                const QRgb p = picture.pixel(x, y);
                ASSERT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255)) << x << "," << y;
            }
    }
    // Away from the five titles the tile repeats from the top-left corner.
    for (const QPoint p : {QPoint(100, 30), QPoint(60, 120), QPoint(250, 60), QPoint(200, 150)})
        EXPECT_EQ(picture.pixel(p), tile.pixel(p.x() % tile.width(), p.y() % tile.height()))
            << p.x() << "," << p.y();
}

// Range leaves out its end value, so the ids run from 0 to kScreenTileCount - 1.
INSTANTIATE_TEST_SUITE_P(AllTiles, ScreenTiles, ::testing::Range(0, kScreenTileCount));

TEST(ScreenBackground, BlackCases) {
    const auto black = [](const QImage& image) {
        return image.pixel(0, 0) == qRgb(0, 0, 0) &&
               image.pixel(image.width() - 1, image.height() - 1) == qRgb(0, 0, 0) &&
               image.pixel(image.width() / 2, image.height() / 2) == qRgb(0, 0, 0);
    };
    EXPECT_TRUE(black(ScreenBackgroundPicture(false, 0, {}, 0, 80, 60, "x")));              // switched off
    EXPECT_TRUE(black(ScreenBackgroundPicture(true, -1, "/no/such.png", 0, 80, 60, "x")));  // missing file
    EXPECT_TRUE(black(ScreenBackgroundPicture(true, 7, {}, 0, 80, 60, {})));                // no such tile
}

TEST(ScreenBackground, FileFitKeepsOpaqueBlackBars) {
    kav::testing::TempDir dir;
    const QString file = QString::fromStdString((dir.path() / "wide.png").string());
    Solid(200, 100, qRgb(255, 0, 0)).save(file, "PNG");
    // Fitting 200 x 100 into 100 x 100 gives 100 x 50 in rows 25..74, so rows 10 and 90 fall on
    // the bars. Comparing with qRgb also requires their alpha to be 255.
    const QImage picture = ScreenBackgroundPicture(true, -1, file, 1, 100, 100, {});
    EXPECT_EQ(picture.pixel(50, 10), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(50, 50), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(50, 90), qRgb(0, 0, 0));
}

struct Canvas {
    Canvas(int w, int h) : device(PlayerDevice(w, h)) {
        background.Create({device, 0, 0, w, h, 0, 100.0f, QStringLiteral("Screen")});
        background.Initialize();
    }
    // Declared before the layer because members are destroyed in reverse order: the layer goes
    // first, while this reference still keeps the device alive.
    std::shared_ptr<kav::d3d::SoftwareDevice> device;
    TVD3D_FrameBackground_preview background;
};

TEST(BackgroundPreview, ScreenLevelDrawsTheTile) {
    Canvas canvas(240, 160);
    sbkbmpfileinfo_preview s;
    s.bkstyle = 0;
    s.bkshowdestop = true;
    s.bkscreenid = 2;
    canvas.background.initbkfileinfro(s);
    canvas.background.Convertbackgroundfile();
    // Green makes a draw that does nothing visible, since the old target content cannot then pass
    // for the tile.
    canvas.device->Clear({}, 0xFF00FF00u);
    canvas.background.shazzam_screen();
    const QImage frame = Frame(*canvas.device);
    const QImage tile = ScreenTile(2).convertToFormat(QImage::Format_RGB32);
    // The frame's alpha is forced to opaque because the tile's RGB32 pixels read back with alpha
    // 255.
    EXPECT_EQ(frame.pixel(100, 30) | 0xFF000000u, tile.pixel(100 % tile.width(), 30 % tile.height()));

    // Showing the desktop off gives black at once.
    canvas.background.updatedesktop(false);
    // Convertbackgroundfile is not called again here: updatedesktop alone has to change what the
    // next draw shows.
    canvas.background.shazzam_screen();
    EXPECT_EQ(Frame(*canvas.device).pixel(100, 30) & 0xFFFFFFu, 0u);
}

TEST(BackgroundPreview, ProgramLevelColourAndGradient) {
    Canvas canvas(100, 300);
    sbkbmpfileinfo_preview s;
    s.bkstyle = 1;
    s.bkmode = 4;
    s.bkcolor = 0x0000FF;  // red
    canvas.background.initbkfileinfro(s);
    canvas.background.Convertbackgroundfile();
    canvas.background.shazzam_effect();
    // The setting stores red in the low byte, while the frame holds it in bits 16..23, so 0x0000FF
    // comes back as 0xFF0000.
    EXPECT_EQ(Frame(*canvas.device).pixel(50, 50) & 0xFFFFFFu, 0xFF0000u);

    s.bkmode = 2;
    s.bkgradient_index = 5;  // three colours top to bottom: red, orange, yellow by default
    // The same layer is used again, so this conversion has to replace the colour fill made above.
    canvas.background.initbkfileinfro(s);
    canvas.background.Convertbackgroundfile();
    canvas.background.shazzam_effect();
    const QImage frame = Frame(*canvas.device);
    // A leftover red fill would pass both checks on row 0; the green at row 299 is what proves
    // that the gradient was drawn.
    EXPECT_GT(qRed(frame.pixel(50, 0)), 240);
    EXPECT_LT(qGreen(frame.pixel(50, 0)), 15);
    EXPECT_GT(qGreen(frame.pixel(50, 299)), 240);  // yellow at the bottom
    EXPECT_GT(qRed(frame.pixel(50, 299)), 240);
}

}  // namespace
}  // namespace kav::layers
