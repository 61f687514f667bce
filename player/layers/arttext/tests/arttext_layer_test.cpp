// The art-text layer on a software device: page cutting per direction, the n + 1 scroll phases with
// the tail phase as long as the text on the last page, PlayOver with and without looping, static
// page holds and pausing.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/d3d/d3dx.h"
#include "platform/d3d/software_device.h"
#include "player/layers/arttext/arttext_layer.h"

namespace kav::layers {
namespace {

constexpr int kPage = 10;
constexpr QRgb kColours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};

// A strip of three pages along the stunt's axis, page k of the strip in colour k.
QImage Strip(bool vertical) {
    // The long side is 30 pixels even when a test loads a shorter text: the length given to the
    // load call decides how much of the strip counts.
    QImage image(vertical ? kPage : 3 * kPage, vertical ? 3 * kPage : kPage, QImage::Format_ARGB32);
    for (int k = 0; k < 3; ++k) {
        // k shifts x in a horizontal strip and y in a vertical one, so pixel 12 along the axis
        // lies in page 1 and is green.
        for (int a = 0; a < kPage; ++a)
            for (int b = 0; b < kPage; ++b)
                image.setPixel(vertical ? a : k * kPage + a, vertical ? k * kPage + b : b, kColours[k]);
    }
    return image;
}

// Samples the middle of the page. A missing texture gives 0, which matches none of the opaque
// strip colours, so the comparison fails instead of crashing.
QRgb TextureColour(const TexturePtr& texture) {
    return texture ? kav::d3d::SurfaceToImage(*texture->GetSurfaceLevel()).pixel(kPage / 2, kPage / 2) : 0;
}

// A 10 x 10 layer at the top left of a 32 x 32 target. A test still has to load a strip before it
// draws. The speed counts quarter pixels per frame, so 8 moves the text by 2 pixels.
struct Fixture {
    std::shared_ptr<kav::d3d::SoftwareDevice> device =
        kav::d3d::SoftwareDevice::Create({32, 32, kav::d3d::Format::A8R8G8B8, nullptr});
    // Declared after the device, so it is destroyed before it.
    TVD3D_FrameBmpScrollArttext layer;

    Fixture(int32_t stunt, const std::string& fx, bool loop, float speed) {
        device->SetRenderStates(kav::d3d::RenderStates::Player());
        layer.Create({device, 0, 0, kPage, kPage, 0, 0, 1.0f});
        layer.Setrunloop(loop);
        layer.Initialize();
        layer.Setrunstunt(stunt);
        layer.Setfxname(fx);
        layer.Setrunspeed(speed);
    }
    ~Fixture() { layer.Destory(); }
};

// For the right and down stunts the strip is cut from its far end, so page 0 is strip page 2 and
// page 2 is strip page 0.
struct ScrollCase {
    int32_t stunt;
    const char* fx;
    bool vertical;
    int strip_page_for_page0;  // which strip page becomes page 0
};

TEST(ArtTextLayer, ScrollRunsThroughNPlusOnePhasesInEveryDirection) {
    for (const ScrollCase c : {ScrollCase{kStuntLeft, "Continuous_left", false, 0},
                               ScrollCase{kStuntRight, "Continuous_right", false, 2},
                               ScrollCase{kStuntUp, "Continuous_upward", true, 0},
                               ScrollCase{kStuntDown, "Continuous_downward", true, 2}}) {
        SCOPED_TRACE(c.fx);
        for (const bool loop : {true, false}) {
            Fixture f(c.stunt, c.fx, loop, 8.0f);  // 2 pixels per frame
            // The text is 25 pixels long: three pages, the last holding 5 pixels of it.
            f.layer.loadscrollartstream_normal(c.vertical ? 7 : 25, c.vertical ? 25 : 7, Strip(c.vertical));
            ASSERT_TRUE(f.layer.startplay());
            EXPECT_EQ(f.layer.pagecount(), 3);
            EXPECT_EQ(f.layer.realwh(), 25);
            EXPECT_EQ(TextureColour(f.layer.page(0)), kColours[c.strip_page_for_page0]);
            EXPECT_EQ(TextureColour(f.layer.page(2)), kColours[2 - c.strip_page_for_page0]);
            // Phase 0 ends when the progress reaches a page and a step: 6 frames; phases 1 and 2
            // start at one step and take 5; the tail phase is 5 pixels long and takes 3.
            const int phaseFrames[4] = {6, 5, 5, 3};
            // Progress runs 2, 4 and so on to 12 in phase 0, since 10 + 2 ends it. Each later
            // phase opens at 2, so 4 to 12 is five frames, and the tail ends at 5 + 2 = 7, passed
            // by 4, 6, 8.
            for (int phase = 0; phase < 4; ++phase) {
                // All frames of a phase but its last leave the index alone; the last one, drawn
                // after this loop, is the one that moves it.
                for (int k = 0; k < phaseFrames[phase] - 1; ++k) {
                    EXPECT_EQ(f.layer.shazzam_effect_normal(), 0);
                    EXPECT_EQ(f.layer.curindex(), phase) << "frame " << k;
                }
                EXPECT_FALSE(f.layer.PlayOver());
                f.layer.shazzam_effect_normal();
                if (phase < 3) {
                    EXPECT_EQ(f.layer.curindex(), phase + 1);
                    // The step that finished the phase is carried over, so the new phase opens at
                    // 2 rather than 0.
                    EXPECT_EQ(f.layer.progress(), 2.0);
                }
                // The tail phase has just begun: 25 - 2 x 10 = 5 pixels are left to scroll.
                if (phase == 2) {
                    EXPECT_EQ(f.layer.showlength(), 5);
                }
            }
            EXPECT_TRUE(f.layer.PlayOver());
            // A looping layer rewinds itself to phase 0 with a full page length. A single run
            // stays ended, and a further call returns 1 in place of the 0 seen while scrolling.
            if (loop) {
                EXPECT_EQ(f.layer.curindex(), 0);
                EXPECT_EQ(f.layer.showlength(), kPage);
                EXPECT_TRUE(f.layer.startplay());
            } else {
                EXPECT_FALSE(f.layer.startplay());
                EXPECT_TRUE(f.layer.TranstionsComplete());
                EXPECT_EQ(f.layer.shazzam_effect_normal(), 1);
            }
        }
    }
}

TEST(ArtTextLayer, ExactMultipleHasAFullTailAndAShortTextOnePage) {
    {
        // Phase 0 needs 10 + 10 = 20, which is two frames; the next two phases open at 10 and take
        // one each, so four frames reach the tail. 30 divides evenly by 10, and the tail must then
        // be 10 long, not 0.
        Fixture f(kStuntLeft, "Continuous_left", true, 40.0f);  // 10 pixels per frame
        f.layer.loadscrollartstream_normal(30, 7, Strip(false));
        EXPECT_EQ(f.layer.pagecount(), 3);
        for (int k = 0; k < 4; ++k)
            f.layer.shazzam_effect_normal();
        EXPECT_EQ(f.layer.curindex(), 3);
        EXPECT_EQ(f.layer.showlength(), kPage);
    }
    {
        // Phase 0 ends at 10 + 1 = 11, on frame 11. The tail opens at 1 and ends at 4 + 1 = 5,
        // four frames later.
        Fixture f(kStuntLeft, "Continuous_left", false, 4.0f);  // 1 pixel per frame
        f.layer.loadscrollartstream_normal(4, 7, Strip(false));
        EXPECT_EQ(f.layer.pagecount(), 1);
        for (int k = 0; k < 11; ++k)
            f.layer.shazzam_effect_normal();
        EXPECT_EQ(f.layer.curindex(), 1);
        EXPECT_EQ(f.layer.showlength(), 4);
        for (int k = 0; k < 4; ++k)
            f.layer.shazzam_effect_normal();
        EXPECT_TRUE(f.layer.PlayOver());
    }
}

TEST(ArtTextLayer, PauseHoldsTheScrollOnItsPixel) {
    Fixture f(kStuntUp, "Continuous_upward", true, 8.0f);
    f.layer.loadscrollartstream_normal(7, 25, Strip(true));
    f.layer.shazzam_effect_normal();
    f.layer.shazzam_effect_normal();
    EXPECT_EQ(f.layer.realprogress(), 4.0);
    f.layer.SetPause(true);
    for (int k = 0; k < 10; ++k)
        f.layer.shazzam_effect_normal();
    EXPECT_EQ(f.layer.realprogress(), 4.0);
    f.layer.SetPause(false);
    f.layer.shazzam_effect_normal();
    EXPECT_EQ(f.layer.realprogress(), 6.0);
}

TEST(ArtTextLayer, StaticPagesHoldTheirTimeAndPausingStopsOnlyThePlainHold) {
    for (const bool colourful : {false, true}) {
        SCOPED_TRACE(colourful);
        Fixture f(kStuntStatic, colourful ? "static_art_colorbk" : "static_art", true, 1.0f);
        f.layer.SetInterval(1);  // 33 frames
        if (colourful)
            f.layer.loadscrollartstream(25, 7, Strip(false), Strip(false));
        else
            f.layer.loadscrollartstream_normal(25, 7, Strip(false));
        colourful ? f.layer.shazzam_effect_static_colorful() : f.layer.shazzam_effect_static();
        f.layer.SetPause(true);
        // 40 frames outlast one hold of 33 but not two, so a hold that ignores the pause is on
        // page 1 and one that obeys it is still on page 0.
        for (int k = 0; k < 40; ++k)
            colourful ? f.layer.shazzam_effect_static_colorful() : f.layer.shazzam_effect_static();
        EXPECT_EQ(f.layer.curindex(), colourful ? 1 : 0);
        f.layer.SetPause(false);
        int frames = 0;
        while (!f.layer.PlayOver() && frames < 500) {
            colourful ? f.layer.shazzam_effect_static_colorful() : f.layer.shazzam_effect_static();
            ++frames;
        }
        EXPECT_TRUE(f.layer.PlayOver());
        // Looping: the first page is held again.
        EXPECT_EQ(f.layer.curindex(), 0);
        EXPECT_EQ(TextureColour(f.layer.original_Texture()), kColours[0]);
    }
}

TEST(ArtTextLayer, ColourfulScrollFillsTheGlyphsWithColourAndKeepsTheOutline) {
    // Each page: outline on its left half; the glyph on its right half is a hole in the text strip
    // and white in the mask strip.
    QImage text(3 * kPage, kPage, QImage::Format_ARGB32), mask(3 * kPage, kPage, QImage::Format_ARGB32);
    for (int y = 0; y < kPage; ++y) {
        for (int x = 0; x < 3 * kPage; ++x) {
            const bool outline = x % kPage < kPage / 2;
            text.setPixel(x, y, outline ? 0xFF0000FFu : 0x00000000u);
            mask.setPixel(x, y, outline ? 0xFF0000FFu : 0xFFFFFFFFu);
        }
    }
    QImage green(kPage, kPage, QImage::Format_ARGB32);
    green.fill(0xFF00FF00u);
    Fixture f(kStuntLeft, "Continuous_left_Colorbk", true, 8.0f);
    std::shared_ptr<kav::d3d::Texture> colour;
    ASSERT_EQ(kav::d3d::CreateTextureFromImage(*f.device, green, kav::d3d::Pool::Managed, colour),
              kav::d3d::kOk);
    f.layer.SetBMP_ColorfulTexture(colour);
    f.layer.loadscrollartstream(25, 7, text, mask);
    // After five steps of 2 pixels page 0 has come in whole.
    for (int k = 0; k < 5; ++k) {
        // Each frame starts from black, so the picture read below is the fifth frame alone. A
        // sixth would end phase 0.
        f.device->SetRenderTarget(f.device->GetBackBuffer());
        f.device->Clear({}, 0xFF000000u);
        f.layer.shazzam_effect();
    }
    const QImage frame = kav::d3d::SurfaceToImage(*f.device->GetBackBuffer());
    // x = 2 lies in the outline half and keeps its blue; x = 7 lies in the glyph half, where the
    // white mask takes the green.
    EXPECT_EQ(frame.pixel(2, 5), 0xFF0000FFu);
    EXPECT_EQ(frame.pixel(7, 5), 0xFF00FF00u);
}

TEST(ArtTextLayer, MissingEffectDrawsThePlainTextureAndNeverAdvances) {
    Fixture f(kStuntLeft, "no_such_effect", true, 8.0f);
    f.layer.loadscrollartstream_normal(25, 7, Strip(false));
    // A full run at this speed takes 6 + 5 + 5 + 3 = 19 frames, so 100 would show any progress.
    for (int k = 0; k < 100; ++k)
        EXPECT_EQ(f.layer.shazzam_effect_normal(), 1);
    EXPECT_EQ(f.layer.curindex(), 0);
    EXPECT_FALSE(f.layer.PlayOver());
}

}  // namespace
}  // namespace kav::layers
