/*
 * Draws TVD3D_FrameBmpBackground on a software device and checks the page textures, the pixels on
 * the target and the play index. Most tests go through Scene, which sizes the layer to the target
 * and whose Convert stores the settings and rebuilds the pages; the target stays untouched until a
 * test calls shazzam_effect or its static variant. Built-in textures come from a source the test
 * supplies, except in the one test that loads a shipped texture. Draw counts rest on the default
 * period of 16 milliseconds unless a case sets its own.
 */
#include <QBuffer>

#include <gtest/gtest.h>

#include "platform/d3d/d3dx.h"
#include "player/layers/background/background_layer.h"
#include "player/layers/background/system_colors.h"
#include "player/layers/core/tests/layer_scene.h"
#include "player/layers/gif/tests/gif_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::layers {
namespace {

using namespace testing;
using kav::testing::TempDir;

QImage PageImage(const TexturePtr& texture) {
    return kav::d3d::SurfaceToImage(texture->surface());
}

struct Scene {
    Scene(int w, int h, float alpha = 100.0f) : device(PlayerDevice(w, h)) {
        layer.Create({device, 0, 0, w, h, 0, alpha});
        layer.Initialize();
    }
    void Convert(const sbkbmpfileinfo& settings) {
        layer.initbkfileinfro(settings);
        layer.Convertbackgroundfile();
    }
    // Declared before the layer, so the device is built first and outlives it.
    std::shared_ptr<kav::d3d::SoftwareDevice> device;
    TVD3D_FrameBmpBackground layer;
};

sbkbmpfileinfo Colour(uint32_t bgr) {
    sbkbmpfileinfo s;
    s.bkmode = 4;
    s.bkcolor = bgr;
    return s;
}

TEST(BackgroundLayer, GradientWithHalfAlphaLetsTheTargetShowThrough) {
    Scene scene(200, 100, 50.0f);
    sbkbmpfileinfo s;
    s.bkmode = 2;
    s.bkgradient_index = 0;  // two colours, left to right
    // Both ends are red in BGR order, so the middle pixel does not depend on where the gradient is
    // sampled. Half alpha over the blue target then gives about 128 red and 127 blue.
    s.bkgradient_colora = 0x0000FF;
    s.bkgradient_colorb = 0x0000FF;
    scene.Convert(s);
    ASSERT_EQ(scene.layer.pagecount(), 1);
    const QImage page = PageImage(scene.layer.page(0));
    ASSERT_EQ(page.size(), QSize(200, 100));
    EXPECT_NEAR(qAlpha(page.pixel(100, 50)), 128, 1);
    scene.device->Clear({}, 0xFF0000FFu);
    scene.layer.shazzam_effect();
    const QRgb p = Frame(*scene.device).pixel(100, 50);
    EXPECT_NEAR(qRed(p), 128, 2);
    EXPECT_NEAR(qBlue(p), 127, 2);
}

TEST(BackgroundLayer, PictureFileWithHalfAlphaIsOpaqueAndDarker) {
    TempDir dir;
    const auto file = dir.path() / "red.png";
    Solid(100, 50, 0xFFFF0000u).save(QString::fromStdString(file.string()));
    Scene scene(300, 300, 50.0f);
    sbkbmpfileinfo s;
    s.bkmode = 3;
    s.bkfile_name = QString::fromStdString(file.string());
    s.bkfile_style = 1;  // fit: 300 x 150 at (0, 75)
    scene.Convert(s);
    const QImage page = PageImage(scene.layer.page(0));
    // Unlike the gradient, a picture keeps full alpha on its page and is darkened instead: 255 x
    // 0.5 is about 128. The 100 x 50 file is scaled by 3, so y = 10 falls in the black bar above
    // it.
    EXPECT_EQ(page.pixel(150, 10), 0xFF000000u);
    const QRgb inside = page.pixel(150, 150);
    EXPECT_EQ(qAlpha(inside), 255);
    EXPECT_NEAR(qRed(inside), 128, 1);
}

TEST(BackgroundLayer, MissingPictureFileShowsTheErrorPage) {
    TempDir dir;
    Scene scene(160, 40, 30.0f);
    sbkbmpfileinfo s;
    s.bkmode = 3;
    s.bkfile_name = QString::fromStdString((dir.path() / "gone.jpg").string());
    scene.Convert(s);
    ASSERT_EQ(scene.layer.pagecount(), 1);
    const QImage page = PageImage(scene.layer.page(0));
    // Counts bright pixels in the top 14 rows rather than matching the text, as glyph shapes
    // depend on the font.
    int white = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 160; ++x)
            white += qRed(page.pixel(x, y)) > 200 ? 1 : 0;
    EXPECT_GT(white, 10);
    EXPECT_EQ(page.pixel(159, 39), 0xFF000000u);  // opaque whatever the alpha
}

TEST(BackgroundLayer, SingleColourAndSystemColours) {
    Scene scene(10, 10);
    scene.Convert(Colour(0x00FF00));
    EXPECT_EQ(PageImage(scene.layer.page(0)).pixel(5, 5), 0xFF00FF00u);
    scene.Convert(Colour(0x8000000F));  // the button face colour
    EXPECT_EQ(PageImage(scene.layer.page(0)).pixel(5, 5), 0xFFF0F0F0u);
    // The second marker form, with 0xFF on top and index 5 below. On the next line a top byte of 0
    // means a plain colour, which comes back as it is.
    EXPECT_EQ(ResolveSystemColor(0xFF000005u), 0x00FFFFFFu);
    EXPECT_EQ(ResolveSystemColor(0x00123456u), 0x00123456u);
}

struct AnimatedCase {
    std::vector<GifFrameSpec> frames;
    int speed;
    int period;
    std::vector<int> draws;  // draws each page stays
};

class AnimatedTexture : public ::testing::TestWithParam<AnimatedCase> {};

TEST_P(AnimatedTexture, PagesStepByTheirDelaysAndLoop) {
    const AnimatedCase& c = GetParam();
    Scene scene(8, 8);
    const QByteArray gif = MakeGif(4, 4, c.frames);
    scene.layer.set_TextureSource([gif](std::string_view name) -> std::optional<std::vector<uint8_t>> {
        // Answering to dt3 alone proves that the name is built from the prefix and
        // bkmode_custom_index_b.
        if (name != "dt3") return std::nullopt;
        return std::vector<uint8_t>(gif.begin(), gif.end());
    });
    scene.layer.set_FramePeriod(c.period);
    scene.layer.set_runspeed(c.speed);
    sbkbmpfileinfo s;
    s.bkmode = 1;
    s.bkmode_custom_index_b = 3;
    scene.Convert(s);
    ASSERT_EQ(scene.layer.pagecount(), static_cast<int>(c.frames.size()));
    // Two rounds: the last page is followed by the first.
    for (int round = 0; round < 2; ++round) {
        for (size_t p = 0; p < c.frames.size(); ++p) {
            for (int d = 0; d < c.draws[p]; ++d) {
                scene.layer.shazzam_effect();
                ASSERT_EQ(scene.layer.curindex(), static_cast<int>(p)) << "round " << round << " draw " << d;
                EXPECT_EQ(Frame(*scene.device).pixel(2, 2), kGifPalette[c.frames[p].colourIndex]);
            }
        }
    }
}

// GIF delays are hundredths of a second: 20 is 200 ms, and 200 / 16 = 12.5 stays for 12 draws,
// while 5 gives 3 and 10 gives 6. With a period of 20, 100 / 20 gives 5. Speed 2 and a first delay
// of 0 each put one common delay on the frames here.
INSTANTIATE_TEST_SUITE_P(
    Delays, AnimatedTexture,
    ::testing::Values(AnimatedCase{{{0, 0}, {1, 30}}, 0, 16, {6, 6}},  // first delay 0: 10 each
                      AnimatedCase{{{0, 20}, {1, 5}, {2, 10}}, 0, 16, {12, 3, 6}},
                      AnimatedCase{{{0, 20}, {1, 5}}, 2, 16, {12, 12}},  // speed 2: 20 each
                      AnimatedCase{{{0, 10}, {2, 10}}, 0, 20, {5, 5}}));

TEST(BackgroundLayer, MissingBuiltInTextureThrowsAndKeepsThePlainTexture) {
    Scene scene(8, 8);
    scene.layer.set_TextureSource([](std::string_view) { return std::nullopt; });
    sbkbmpfileinfo s;
    s.bkmode = 0;
    s.bkmode_custom_index_a = 999;
    scene.layer.initbkfileinfro(s);
    EXPECT_THROW(scene.layer.Convertbackgroundfile(), std::runtime_error);
    EXPECT_FALSE(scene.layer.startplay());
    // Green first, so the black below can only come from the layer's own draw.
    scene.device->Clear({}, 0xFF00FF00u);
    scene.layer.shazzam_effect();
    EXPECT_EQ(Frame(*scene.device).pixel(4, 4), 0xFF000000u);  // the black texture
}

TEST(BackgroundLayer, BuiltInStillTextureIsTiled) {
    Scene scene(10, 10);
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(0xFF0000FFu);
    // The one red pixel marks the tile's corner. Repeated every 4 pixels it lands on (4, 8), while
    // (5, 5) is (1, 1) inside a tile and blue.
    tile.setPixel(0, 0, 0xFFFF0000u);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        tile.save(&buffer, "PNG");
    }
    scene.layer.set_TextureSource([png](std::string_view name) -> std::optional<std::vector<uint8_t>> {
        if (name != "jt7") return std::nullopt;
        return std::vector<uint8_t>(png.begin(), png.end());
    });
    sbkbmpfileinfo s;
    s.bkmode = 0;
    s.bkmode_custom_index_a = 7;
    scene.Convert(s);
    const QImage page = PageImage(scene.layer.page(0));
    EXPECT_EQ(page.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(page.pixel(4, 8), 0xFFFF0000u);
    EXPECT_EQ(page.pixel(5, 5), 0xFF0000FFu);
}

TEST(BackgroundLayer, ANewConversionKeepsTheOldPictureUntilItsFirstPageStarts) {
    Scene scene(8, 8);
    scene.Convert(Colour(0x0000FF));
    scene.layer.shazzam_effect();
    EXPECT_EQ(Frame(*scene.device).pixel(4, 4), 0xFFFF0000u);
    scene.Convert(Colour(0xFF0000));
    // The static draw uses the last shown texture, which a conversion does not touch; only the
    // next shazzam_effect takes up the blue page.
    scene.layer.shazzam_effect_static();
    EXPECT_EQ(Frame(*scene.device).pixel(4, 4), 0xFFFF0000u);
    scene.layer.shazzam_effect();
    EXPECT_EQ(Frame(*scene.device).pixel(4, 4), 0xFF0000FFu);
}

TEST(BackgroundLayer, StaticDrawBeforeAnyAnimatedDrawShowsTheCurrentPage) {
    Scene scene(8, 8);
    scene.Convert(Colour(0xFF0000));
    scene.device->Clear({}, 0xFF00FF00u);
    // Nothing has been shown yet, so the static draw takes page 0 itself instead of the black
    // fallback.
    scene.layer.shazzam_effect_static();
    EXPECT_EQ(Frame(*scene.device).pixel(4, 4), 0xFF0000FFu);
}

TEST(BackgroundLayer, MissingEffectStaysBlack) {
    // Declared before the device so that it outlives it. With no effects in it the red page is
    // made but never drawn.
    const kav::d3d::EffectLibrary empty;
    auto device = kav::d3d::SoftwareDevice::Create({8, 8, kav::d3d::Format::A8R8G8B8, nullptr}, empty);
    device->SetRenderStates(kav::d3d::RenderStates::Player());
    TVD3D_FrameBmpBackground layer;
    layer.Create({device, 0, 0, 8, 8, 0, 100.0f});
    layer.Initialize();
    layer.initbkfileinfro(Colour(0x0000FF));
    layer.Convertbackgroundfile();
    for (int i = 0; i < 3; ++i) {
        layer.shazzam_effect();
        EXPECT_EQ(Frame(*device).pixel(4, 4), 0xFF000000u);
    }
}

TEST(BackgroundLayer, PauseFreezesAndStopDrawsNothing) {
    Scene scene(8, 8);
    const QByteArray gif = MakeGif(4, 4, {{0, 10}, {1, 10}});
    scene.layer.set_TextureSource([gif](std::string_view) -> std::optional<std::vector<uint8_t>> {
        return std::vector<uint8_t>(gif.begin(), gif.end());
    });
    sbkbmpfileinfo s;
    s.bkmode = 1;
    scene.Convert(s);
    // A delay of 10 holds for 6 draws. Four draws leave the count at 3, the 40 paused ones add
    // nothing, two more make 5, and the next reaches 6 and steps.
    for (int i = 0; i < 4; ++i)
        scene.layer.shazzam_effect();
    scene.layer.set_Pause(true);
    for (int i = 0; i < 40; ++i)
        scene.layer.shazzam_effect();
    EXPECT_EQ(scene.layer.curindex(), 0);
    scene.layer.set_Pause(false);
    for (int i = 0; i < 2; ++i)
        scene.layer.shazzam_effect();
    EXPECT_EQ(scene.layer.curindex(), 0);
    scene.layer.shazzam_effect();
    EXPECT_EQ(scene.layer.curindex(), 1);

    scene.layer.stop();
    // A fresh clear colour, so a draw by either method after stop() would show.
    scene.device->Clear({}, 0xFF123456u);
    for (int i = 0; i < 3; ++i)
        scene.layer.shazzam_effect();
    scene.layer.shazzam_effect_static();
    EXPECT_EQ(Frame(*scene.device).pixel(4, 4), 0xFF123456u);
}

TEST(BackgroundLayer, ShippedAnimatedTextureLoads) {
    Scene scene(40, 40);
    sbkbmpfileinfo s;
    s.bkmode = 1;
    s.bkmode_custom_index_b = 1;
    scene.Convert(s);
    // The number of frames in the shipped texture is left open; what counts is that it has pages
    // and one hold for each.
    EXPECT_GE(scene.layer.pagecount(), 1);
    EXPECT_EQ(scene.layer.FrameTimeArr().size(), static_cast<size_t>(scene.layer.pagecount()));
    EXPECT_TRUE(scene.layer.startplay());
}

}  // namespace
}  // namespace kav::layers

namespace kav::layers {
namespace {

TEST(BackgroundLayer, ANewConversionStartsAtItsFirstPage) {
    Scene scene(8, 8);
    const QByteArray gif = MakeGif(4, 4, {{0, 10}, {1, 10}, {2, 10}});
    scene.layer.set_TextureSource([gif](std::string_view) -> std::optional<std::vector<uint8_t>> {
        return std::vector<uint8_t>(gif.begin(), gif.end());
    });
    sbkbmpfileinfo animated;
    animated.bkmode = 1;
    scene.Convert(animated);
    // Pages 0 and 1 take six draws each and the 13th starts page 2, an index that the single page
    // of the next conversion does not have.
    for (int i = 0; i < 13; ++i)
        scene.layer.shazzam_effect();
    ASSERT_EQ(scene.layer.curindex(), 2);
    scene.Convert(Colour(0x00FFFF));
    scene.layer.shazzam_effect();
    EXPECT_EQ(scene.layer.curindex(), 0);
    EXPECT_EQ(Frame(*scene.device).pixel(4, 4), 0xFFFFFF00u);
}

TEST(BackgroundLayer, NewRectangleAndAlphaTakeEffectAtTheNextConversion) {
    Scene scene(20, 20);
    // The last two coordinates are edges, so the layer covers 10 to 20 and its page is 10 x 10.
    scene.layer.initbkinfro({scene.device, 10, 10, 20, 20, 0, 50.0f});
    scene.Convert(Colour(0x0000FF));
    const QImage page = PageImage(scene.layer.page(0));
    EXPECT_EQ(page.size(), QSize(10, 10));
    EXPECT_NEAR(qAlpha(page.pixel(5, 5)), 128, 1);
    // Cleared to transparent, so alpha alone tells where the quad was drawn: (5, 5) lies outside
    // it, (15, 15) inside.
    scene.device->Clear({}, 0u);
    scene.layer.shazzam_effect();
    EXPECT_EQ(qAlpha(Frame(*scene.device).pixel(5, 5)), 0);
    EXPECT_GT(qAlpha(Frame(*scene.device).pixel(15, 15)), 100);
}

}  // namespace
}  // namespace kav::layers
