/*
 * Checks the still frame of a preview area: fill, background, content and border, drawn in
 * software on a 200 x 150 canvas and read back pixel by pixel. Area sets the layer up in a fixed
 * order, the tests load content or a background into it, and Draw clears the canvas and renders
 * one frame. The fill colour, the border picture and the fitted background are also tested as
 * plain functions without a device. The last test puts the layer through a device loss and
 * compares whole frames.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "player/layers/core/gdi_picture.h"
#include "player/layers/core/tests/layer_scene.h"
#include "player/layers/preview/static_preview.h"
#include "testing/quarters.h"
#include "testing/temp_program_folder.h"

namespace kav::layers {
namespace {

using namespace testing;

// The low byte is red in this colour order, whereas the frames have red in the high byte of the
// three, so the border reads 0xFF0000 there.
constexpr uint32_t kRedTColor = 0x0000FF;

// The rectangle runs from (20, 10) to (120, 70), right and bottom edges excluded, so it is 100 x
// 60. Only still frames are drawn, hence no Initializevideo. The defaults are a 2-pixel border,
// kind 1 and no rotation.
struct Area {
    explicit Area(int border = 2, int areastyle = 1, int rotate = 0) : device(PlayerDevice(200, 150)) {
        sBmpPreviewStreamInfo info;
        info.d3dd = device;
        info.x = 20;
        info.y = 10;
        info.cx = 120;
        info.cy = 70;
        info.border = border;
        info.bordercolor = kRedTColor;
        info.areastyle = areastyle;
        info.rotate = rotate;
        layer.Create(info);
        layer.Initializeborder();
        layer.Initialize();
        layer.Initializebackground();
    }
    QImage Draw() {
        // Black under the layer makes see-through parts read as 0 in the colour bytes.
        device->Clear({}, 0xFF000000u);
        layer.finalrender_static();
        return Frame(*device);
    }
    std::shared_ptr<kav::d3d::SoftwareDevice> device;
    TVD3D_FrameStaticPreview layer;
};

TEST(AreaFillColour, ByKindSettingAndItems) {
    EXPECT_EQ(AreaFillColour(1, true, true), 0x00FFFFFFu);
    // An area of kind 1 without items gets blue at alpha 0x80, and with items a fill of alpha 0,
    // which lets what lies below show.
    EXPECT_EQ(AreaFillColour(1, true, false), 0x800000FFu);
    EXPECT_EQ(AreaFillColour(1, false, false), 0u);
    // These kinds get no fill even with the same flags that give kind 1 its half blue.
    for (int live : {5, 6, 11, 12, 17})
        EXPECT_EQ(AreaFillColour(live, true, false), 0u) << live;
}

struct BorderCase {
    int border;
    bool showborder;
    std::vector<std::pair<QPoint, bool>> lit;  // pixel, drawn (not black)
};

class BorderPictures : public ::testing::TestWithParam<BorderCase> {};

TEST_P(BorderPictures, LinesAlongTheEdges) {
    const BorderCase c = GetParam();
    // The picture is 40 x 30 and black where no line runs, so a pixel counts as drawn when it
    // differs from black.
    const QImage bmp = BorderPicture(40, 30, c.border, kRedTColor, c.showborder);
    ASSERT_EQ(bmp.size(), QSize(40, 30));
    for (const auto& [p, drawn] : c.lit)
        EXPECT_EQ(bmp.pixel(p) != qRgb(0, 0, 0), drawn)
            << "border " << c.border << " at " << p.x() << "," << p.y();
}

// For a width b, columns 0 to b - 1 and 40 - b to 39 are lit, and the bottom line starts at row 30
// - b. With b = 2 that gives columns 1 and 38 and row 28 lit, and column 2 dark. Width 0 draws
// nothing unless showborder is set, and then a line of one pixel.
INSTANTIATE_TEST_SUITE_P(
    Widths, BorderPictures,
    ::testing::Values(
        BorderCase{0, false, {{{0, 0}, false}, {{39, 29}, false}, {{20, 0}, false}}},
        BorderCase{0, true, {{{0, 0}, true}, {{20, 15}, false}, {{1, 1}, false}}},
        BorderCase{1, false, {{{0, 15}, true}, {{39, 15}, true}, {{1, 15}, false}, {{20, 29}, true}}},
        BorderCase{2, false, {{{1, 15}, true}, {{38, 15}, true}, {{2, 15}, false}, {{20, 28}, true}}},
        BorderCase{3, false, {{{2, 15}, true}, {{37, 15}, true}, {{3, 15}, false}, {{20, 27}, true}}}));

TEST(StaticPreview, ContentOverFillWithBorderOnTop) {
    Area area;
    // With an item present the fill is fully transparent; otherwise the empty area's half blue
    // would be laid in.
    area.layer.m_hasitem = true;
    // loadstream returns true on failure, so false is the good result here.
    ASSERT_FALSE(area.layer.loadstream(EncodePng(Solid(100, 60, qRgb(0, 255, 0)))));
    const QImage frame = area.Draw();
    EXPECT_EQ(frame.pixel(21, 11) & 0xFFFFFFu, 0xFF0000u);   // border, red
    EXPECT_EQ(frame.pixel(70, 40) & 0xFFFFFFu, 0x00FF00u);   // content
    EXPECT_EQ(frame.pixel(150, 100) & 0xFFFFFFu, 0u);        // outside the area
    EXPECT_EQ(frame.pixel(119, 40) & 0xFFFFFFu, 0xFF0000u);  // right border
}

TEST(StaticPreview, EmptyAreaShowsHalfBlue) {
    // Without a border and without items only the fill is seen: blue 255 at alpha 128 over black
    // gives about 128, and the tolerance of 3 allows for rounding in the blend.
    Area area(0);
    const QImage frame = area.Draw();
    const QRgb p = frame.pixel(70, 40);
    EXPECT_NEAR(qBlue(p), 128, 3);
    EXPECT_EQ(qRed(p), 0);
}

TEST(StaticPreview, BackgroundShowsThroughALiveArea) {
    Area area(0, 5);  // a date-time area clears its back texture to transparent
    TAreabackground bg;
    // Mode 4 fills the background with FBkColor and needs no picture file.
    bg.FBkShowMode = 4;
    bg.FBkColor = 0xFF0000;  // blue
    area.layer.loadbackground(bg);
    ASSERT_TRUE(area.layer.background_Texture());
    EXPECT_EQ(area.Draw().pixel(70, 40) & 0xFFFFFFu, 0x0000FFu);
    // Once the background is dropped, the clear back texture leaves only the black of the canvas.
    area.layer.nullbackground();
    EXPECT_EQ(area.Draw().pixel(70, 40) & 0xFFFFFFu, 0u);
}

TEST(StaticPreview, UnreadableContentKeepsThePrevious) {
    Area area;
    ASSERT_FALSE(area.layer.loadstream(EncodePng(Solid(100, 60, qRgb(0, 255, 0)))));
    // The failed load is reported as true and must not have replaced the green picture loaded
    // before.
    EXPECT_TRUE(area.layer.loadstream(QByteArray("not a picture")));
    EXPECT_EQ(area.Draw().pixel(70, 40) & 0xFFFFFFu, 0x00FF00u);
}

TEST(AreaBackground, FitCentresThePicture) {
    // A 200 x 100 picture file fitted into 100 x 100 lands at (0, 25) - (100, 75).
    const QString file = QDir::temp().filePath(QStringLiteral("kav_area_bg_fit.png"));
    Solid(200, 100, qRgb(255, 0, 0)).save(file, "PNG");
    TAreabackground bg;
    bg.FBkShowMode = 3;
    bg.FBkPicName = file;
    // Show mode 1 keeps the proportions: the scale is 100 / 200 = 0.5, the height becomes 50, and
    // (100 - 50) / 2 = 25 rows stay transparent above and below.
    bg.FBkPicShowMode = 1;
    const QImage picture = AreaBackgroundPicture(bg, 100, 100, 0, {});
    QFile::remove(file);
    EXPECT_EQ(qAlpha(picture.pixel(50, 24)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(50, 25)), 255);
    EXPECT_EQ(qAlpha(picture.pixel(50, 74)), 255);
    EXPECT_EQ(qAlpha(picture.pixel(50, 75)), 0);
}

// The picture of four quarters as a file in a folder of its own that goes with the object.
struct QuarterPicture {
    // The full name is needed, since inside the struct QuarterPicture means the struct itself.
    // Both members are already initialised when the body saves the file.
    QuarterPicture() { kav::testing::QuarterPicture(40).save(file, "PNG"); }
    // Has to stay declared before file, whose initialiser asks it for the path.
    kav::testing::TempDir dir;
    const QString file = QString::fromStdString((dir.path() / "quarters.png").string());
};

struct TurnCase {
    int32_t rotate;
    // What the background shows in the area's top-left, top-right, bottom-right and bottom-left quarter.
    std::array<std::string, 4> quarters;
};

class BackgroundTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(BackgroundTurn, PictureFileIsTurnedByTheAreaRotationBeforeItIsStretched) {
    const TurnCase& c = GetParam();
    QuarterPicture picture;
    Area area(0, 5, c.rotate);  // a live kind: the back texture stays clear over the background
    TAreabackground bg;
    bg.FBkShowMode = 3;
    bg.FBkPicName = picture.file;
    bg.FBkPicShowMode = 0;
    area.layer.loadbackground(bg);
    ASSERT_TRUE(area.layer.background_Texture());
    const QImage frame = area.Draw();
    // The rectangle is the whole area, as x, y, width and height. With border 0 no line covers its
    // edge.
    EXPECT_EQ(kav::testing::QuartersShown(frame, QRect(20, 10, 100, 60)), c.quarters)
        << "rotation " << c.rotate;
}

// Follow red, which starts top-left: code 1 takes it to the bottom-right (half turn), code 2 to
// the top-right (clockwise), code 3 to the bottom-left (anticlockwise). Code 4 leaves the picture
// as code 0 does.
INSTANTIATE_TEST_SUITE_P(Codes, BackgroundTurn,
                         ::testing::Values(TurnCase{0, {"red", "green", "blue", "white"}},
                                           TurnCase{1, {"blue", "white", "red", "green"}},
                                           TurnCase{2, {"white", "red", "green", "blue"}},
                                           TurnCase{3, {"green", "blue", "white", "red"}},
                                           TurnCase{4, {"red", "green", "blue", "white"}}),
                         [](const ::testing::TestParamInfo<TurnCase>& info) {
                             // Names the cases Rotation0 to Rotation4, so that a failure shows its
                             // code.
                             return "Rotation" + std::to_string(info.param.rotate);
                         });

// After a device loss and reset the layer draws the same frame with what it kept: the quads from
// their stored corners, the back texture made again, content, border and background not loaded anew.
TEST(StaticPreview, DeviceLossAndResetDrawTheSamePixelsWithoutReloading) {
    QuarterPicture picture;
    Area area(2, 1, 2);
    area.layer.m_hasitem = true;
    QImage content(60, 40, QImage::Format_ARGB32);
    // Only columns 0 to 29 of 60 are made opaque below, so the rest of the content lets the
    // background through.
    content.fill(qRgba(0, 0, 0, 0));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 30; ++x)
            content.setPixel(x, y, qRgb(255, 128, 0));
    ASSERT_FALSE(area.layer.loadstream(EncodePng(content)));
    TAreabackground bg;
    bg.FBkShowMode = 3;
    bg.FBkPicName = picture.file;
    area.layer.loadbackground(bg);
    const QImage before = area.Draw();
    // The frame shows all three: content, the background where the content is see-through, the border.
    EXPECT_EQ(before.pixel(40, 30) & 0xFFFFFFu, 0xFF8000u);
    const std::string background = kav::testing::QuarterColourName(before.pixel(100, 60));
    EXPECT_TRUE(background != "other" && background != "black") << background;
    EXPECT_EQ(before.pixel(21, 40) & 0xFFFFFFu, 0xFF0000u);
    // The order matters: the layer gives up its device resources before the device is reset, and
    // makes them again only when the device works.
    area.layer.ondevicelost();
    area.device->RaiseDeviceLost(true);
    ResetDevice(*area.device, 200, 150);
    area.layer.ondevicereset();
    EXPECT_EQ(area.Draw(), before);
}

}  // namespace
}  // namespace kav::layers
