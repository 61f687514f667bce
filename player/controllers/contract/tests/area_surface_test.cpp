/*
 * Checks how an area's own surface reaches the frame: the centred rectangle that keeps a ratio,
 * the opacity in the final quad, the copy styles, the rebuild after a device loss and the direct
 * show of a whole picture. Most tests build a Fixture with a software device and one area on it,
 * draw an entry and read pixels of the back buffer. Settings and position are given first, drawing
 * happens between BeginArea and FinishArea, and the frame is read last.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "platform/d3d/d3dx.h"
#include "platform/d3d/software_device.h"
#include "player/controllers/contract/area_surface.h"
#include "player/layers/core/quad.h"

namespace kav::controllers {
namespace {

using kav::d3d::Rect;

// W and H are the box, width and height the size whose ratio is kept. The expected Rect is left,
// top, right, bottom: 40 x 20 in a 40 x 40 box ends at row 30, not at a height of 30.
struct FitCase {
    int32_t W, H, width, height;
    Rect expected;
};

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, CentresTheAreaRatioInTheBox) {
    const auto& c = GetParam();
    EXPECT_EQ(aroutrect(c.W, c.H, c.width, c.height), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitTest,
    ::testing::Values(FitCase{40, 40, 40, 20, {0, 10, 40, 30}},    // bars above and below
                      FitCase{40, 40, 20, 40, {10, 0, 30, 40}},    // bars left and right
                      FitCase{80, 40, 40, 20, {0, 0, 80, 40}},     // same ratio: no bars
                      FitCase{45, 40, 40, 20, {0, 9, 45, 31}},     // 22.5 high: halves to even
                      FitCase{33, 10, 30, 30, {12, 0, 22, 10}}));  // 11.5 left rounds to 12

struct Fixture {
    std::shared_ptr<kav::d3d::SoftwareDevice> device;
    TAreaSurface area;
    // The first two numbers size the area itself and alpha is its opacity in percent. Setup comes
    // first because it hands over the device the area works with.
    Fixture(int areaW, int areaH, int alpha) {
        device = kav::d3d::SoftwareDevice::Create({100, 100, kav::d3d::Format::A8R8G8B8, nullptr});
        device->SetRenderStates(kav::d3d::RenderStates::Player());
        area.Setup(device, 0, 0, areaW, areaH, alpha);
        area.InitializefinalTexture();
        area.create_areatexture();
    }
    // Draws the area filled with `colour` through one frame entry and answers the frame.
    QImage DrawEntry(uint32_t colour, int left, int top, int w, int h, int style, bool copy) {
        device->SetRenderTarget(device->GetBackBuffer());
        device->Clear({}, 0xFF808080u);
        area.setcopyinfo(left, top, w, h, style, copy);
        area.refreshfinalposition(left, top, w, h);
        EXPECT_TRUE(area.BeginArea());
        // After BeginArea drawing goes to the area's surface, so this clear fills the area and
        // leaves the grey of the back buffer alone until FinishArea.
        device->Clear({}, colour);
        area.FinishArea();
        return kav::d3d::SurfaceToImage(*device->GetBackBuffer());
    }
};

struct AlphaCase {
    int32_t percent;
    uint32_t alpha;
};

class FinalAlphaTest : public ::testing::TestWithParam<AlphaCase> {};

// The percentage becomes a byte as percent * 255 / 100, rounded to the nearest: 50 gives 127.5 and
// so 128, 33 gives 84.15 and so 84. It fills the top byte of each vertex colour.
TEST_P(FinalAlphaTest, VertexAlphaFollowsTheAreaOpacity) {
    Fixture f(10, 10, GetParam().percent);
    f.area.refreshfinalposition(5, 6, 20, 30);
    for (const auto& v : f.area.final_vertices())
        EXPECT_EQ(v.color, (GetParam().alpha << 24) | 0xFF0000u);
    // Vertex 2 is the right bottom corner: 5 + 20 = 25 and 6 + 30 = 36.
    EXPECT_EQ(f.area.final_vertices()[2].x, 25.0f);
    EXPECT_EQ(f.area.final_vertices()[2].y, 36.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, FinalAlphaTest,
                         ::testing::Values(AlphaCase{80, 204}, AlphaCase{100, 255}, AlphaCase{0, 0},
                                           AlphaCase{50, 128}, AlphaCase{33, 84}));

TEST(AreaCopy, FitStyleDrawsBlackBarsOnlyForAnotherRatio) {
    Fixture f(40, 20, 100);
    // The picture keeps its height of 20 in the 40 high entry, so it covers rows 20 to 39, with
    // bars in rows 10 to 19 and 40 to 49.
    QImage frame = f.DrawEntry(0xFFFF0000u, 10, 10, 40, 40, 1, true);
    EXPECT_EQ(frame.pixel(30, 12), 0xFF000000u);  // bar above
    EXPECT_EQ(frame.pixel(30, 45), 0xFF000000u);  // bar below
    EXPECT_EQ(frame.pixel(30, 30), 0xFFFF0000u);  // picture in the middle
    EXPECT_EQ(frame.pixel(5, 5), 0xFF808080u);    // outside the entry

    // 80 x 40 has the area's ratio of 2 to 1, so even pixels next to the corners must show the
    // picture.
    frame = f.DrawEntry(0xFF00FF00u, 0, 0, 80, 40, 1, true);
    EXPECT_EQ(frame.pixel(1, 1), 0xFF00FF00u);
    EXPECT_EQ(frame.pixel(78, 38), 0xFF00FF00u);
}

TEST(AreaCopy, UnscaledStyleCutsOrPadsWithBlack) {
    Fixture f(20, 20, 100);
    // Style 2 keeps the 20 x 20 picture at the entry's left top corner. Column 30 and row 25 lie
    // inside the entry but past the picture, hence black.
    QImage frame = f.DrawEntry(0xFF0000FFu, 0, 0, 50, 30, 2, true);
    EXPECT_EQ(frame.pixel(10, 10), 0xFF0000FFu);
    EXPECT_EQ(frame.pixel(30, 10), 0xFF000000u);
    EXPECT_EQ(frame.pixel(10, 25), 0xFF000000u);
    frame = f.DrawEntry(0xFF0000FFu, 0, 0, 10, 10, 2, true);
    EXPECT_EQ(f.area.fdstdisplayRectC(), (Rect{0, 0, 10, 10}));
    EXPECT_EQ(frame.pixel(5, 5), 0xFF0000FFu);
    // This pixel would be blue if the 20 x 20 area were drawn uncut, as the entry ends at 10.
    EXPECT_EQ(frame.pixel(15, 15), 0xFF808080u);
}

TEST(AreaCopy, StretchStyleAndOwnEntryFillTheEntry) {
    Fixture f(20, 10, 100);
    // Style 0 scales width and height separately: 20 x 10 fills 60 x 60, from pixel 5 to pixel 64,
    // without bars although the ratio differs.
    QImage frame = f.DrawEntry(0xFFFFFF00u, 5, 5, 60, 60, 0, true);
    EXPECT_EQ(frame.pixel(6, 6), 0xFFFFFF00u);
    EXPECT_EQ(frame.pixel(63, 63), 0xFFFFFF00u);
    frame = f.DrawEntry(0xFF00FFFFu, 5, 5, 20, 10, -1, false);
    EXPECT_EQ(frame.pixel(6, 6), 0xFF00FFFFu);
    EXPECT_EQ(frame.pixel(26, 6), 0xFF808080u);
}

TEST(AreaCopy, OpacityBlendsTheAreaIntoTheFrame) {
    Fixture f(10, 10, 50);
    const QImage frame = f.DrawEntry(0xFFFFFFFFu, 0, 0, 10, 10, -1, false);
    const QRgb p = frame.pixel(5, 5);
    // White over grey at half opacity gives 128 + 127 / 2 = 191. The tolerance of 2 leaves room
    // for rounding, since 50 percent is stored as 128 of 255.
    EXPECT_NEAR(qRed(p), 0x80 + (0xFF - 0x80) / 2, 2);
}

TEST(AreaSurface, DeviceResetMakesTheTexturesAgainFromTheKeptQuad) {
    Fixture f(10, 10, 80);
    f.area.setcopyinfo(0, 0, 30, 30, 0, true);
    f.area.refreshfinalposition(3, 4, 30, 30);
    const auto kept = f.area.final_vertices();
    f.area.ondevicelost();
    EXPECT_FALSE(f.area.area_texture());
    EXPECT_FALSE(f.area.final_buffer());
    f.area.ondevicereset();
    ASSERT_TRUE(f.area.area_texture());
    ASSERT_TRUE(f.area.copy_texture());
    // 30 is the entry's width, not the area's 10: the copy texture comes back at the size of the
    // last entry.
    EXPECT_EQ(f.area.copy_texture()->width(), 30);
    EXPECT_TRUE(f.area.final_buffer());
    EXPECT_EQ(f.area.final_vertices()[0].color, kept[0].color);
}

// An opaque picture of the area's size with a different colour in every pixel.
kav::layers::TexturePtr OpaquePicture(kav::d3d::Device& device, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 9 % 256, y * 13 % 256, (x + y) * 5 % 256));
    kav::layers::TexturePtr texture;
    kav::d3d::CreateTextureFromImage(device, image, kav::d3d::Pool::Managed, texture);
    return texture;
}

struct WholeCase {
    const char* name;
    int style;  // copy style, -1 for none
    bool copy;
    int alpha;
};

class WholeTextureTest : public ::testing::TestWithParam<WholeCase> {};

// An opaque picture shown whole gives the frame that drawing it over the cleared area surface gives,
// whether the area is copied into its entry or not and at any opacity.
TEST_P(WholeTextureTest, GivesTheFrameOfThePictureDrawnIntoTheArea) {
    const WholeCase c = GetParam();
    Fixture f(40, 30, c.alpha);
    const auto picture = OpaquePicture(*f.device, 40, 30);
    ASSERT_TRUE(picture);
    const auto quad =
        kav::layers::CreateQuadBuffer(*f.device, kav::layers::MakeQuadVertices(0, 0, 40, 30, 0xFFFF0000u));
    // Both ways take the same steps and differ only in how the picture gets in between BeginArea
    // and FinishArea, so a difference between the frames comes from ShowWhole.
    auto frame = [&](bool whole) {
        f.device->SetRenderTarget(f.device->GetBackBuffer());
        f.device->Clear({}, 0xFF808080u);
        f.area.setcopyinfo(10, 20, 50, 60, c.style, c.copy);
        f.area.refreshfinalposition(10, 20, 50, 60);
        EXPECT_TRUE(f.area.BeginArea());
        f.device->Clear({}, 0x00FFFFFFu);
        if (whole) {
            EXPECT_TRUE(f.area.ShowWhole(picture));
        } else {
            kav::layers::DrawTexturedQuad(*f.device, quad, picture);
        }
        f.area.FinishArea();
        return kav::d3d::SurfaceToImage(*f.device->GetBackBuffer());
    };
    const QImage drawn = frame(false);
    EXPECT_EQ(frame(true), drawn);
    // Shown whole once: the next frame draws through the area surface again.
    f.area.setcopyinfo(10, 20, 50, 60, c.style, c.copy);
    EXPECT_TRUE(f.area.BeginArea());
    f.device->Clear({}, 0xFF0000FFu);
    f.area.FinishArea();
    EXPECT_NE(kav::d3d::SurfaceToImage(*f.device->GetBackBuffer()), drawn);
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeTextureTest,
                         ::testing::Values(WholeCase{"OwnRectangle", -1, false, 100},
                                           WholeCase{"Stretched", 0, true, 100},
                                           WholeCase{"Fitted", 1, true, 100},
                                           WholeCase{"HalfOpaque", -1, false, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AreaSurface, ShowsWholeOnlyAnOpaquePictureOfItsSize) {
    Fixture f(40, 30, 100);
    // One row too many is enough to be refused, and so is a null texture.
    EXPECT_FALSE(f.area.ShowWhole(OpaquePicture(*f.device, 40, 31)));
    EXPECT_FALSE(f.area.ShowWhole(nullptr));
    QImage translucent(40, 30, QImage::Format_ARGB32);
    translucent.fill(0x80FF0000u);
    kav::layers::TexturePtr texture;
    kav::d3d::CreateTextureFromImage(*f.device, translucent, kav::d3d::Pool::Managed, texture);
    EXPECT_FALSE(f.area.ShowWhole(texture));
    EXPECT_TRUE(f.area.ShowWhole(OpaquePicture(*f.device, 40, 30)));
}

}  // namespace
}  // namespace kav::controllers
