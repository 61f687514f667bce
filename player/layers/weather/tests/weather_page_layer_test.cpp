/*
 * Feeds the weather layer picture strips made in memory and checks how they are cut, timed,
 * scrolled and logged. Strip paints each page in one colour, so the centre pixel of a texture
 * tells which page it came from. WeatherScene configures the layer in its constructor, and its
 * Load then performs the cut between startaddbmpstream and finishaddbmpstream.
 */
#include "player/layers/weather/weather_page_layer.h"

#include <gtest/gtest.h>

#include "platform/d3d/d3dx.h"
#include "player/layers/core/gdi_picture.h"
#include "player/layers/core/tests/captured_log.h"
#include "player/layers/core/tests/layer_scene.h"

namespace kav::layers {
namespace {

constexpr int kW = 40, kH = 20;
// Strip takes its colours from here by page number, so a strip can have at most four pages.
constexpr QRgb kColours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};

// A strip of `pages` solid pages (one colour each), stacked or side by side, plus `extra` pixels.
QByteArray Strip(int pages, bool stacked, int extra) {
    // The extra pixels lengthen only the direction in which the pages follow one another, and they
    // stay transparent. Three stacked pages with 19 extra make 40 x 79, and 79 / 20 still gives 3
    // pages.
    QImage strip(stacked ? kW : kW * pages + extra, stacked ? kH * pages + extra : kH, QImage::Format_ARGB32);
    strip.fill(0u);
    for (int p = 0; p < pages; ++p)
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                strip.setPixel(stacked ? x : p * kW + x, stacked ? p * kH + y : y, kColours[p]);
    return EncodePng(strip);
}

struct WeatherScene {
    std::shared_ptr<kav::d3d::SoftwareDevice> device = testing::PlayerDevice(kW, kH);
    TVD3D_FrameBmpWeather layer;
    WeatherScene(bool stacked, int stunt) {
        layer.Create({device, 0, 0, kW, kH, kNoColorKey, 0, 1.0f});
        layer.set_FramePeriod(16);
        layer.Initialize();
        layer.set_Bmp_Showmutil(stacked);
        layer.set_runstunt(stunt);
        layer.set_runspeed(16);
        layer.set_runinterval(4 * 1000);
        layer.set_fxname(stunt == 25 ? "Continuous_left" : stunt == 26 ? "Continuous_upward" : "fade");
    }
    // The blank tail is set after the cut and before the finishing call, the order the layer's
    // header asks for.
    void Load(const QByteArray& strip, int lastblank = 0) {
        layer.startaddbmpstream();
        layer.Convertweatherfilepng(strip);
        layer.set_runlastblank(lastblank);
        layer.finishaddbmpstream();
    }
    QRgb PageColour(int i) {
        return kav::d3d::SurfaceToImage(layer.page(i)->surface()).pixel(kW / 2, kH / 2);
    }
};

TEST(WeatherPageLayer, StripsAreCutIntoWholePagesAndTheRemainderIsDropped) {
    const struct {
        bool stacked;
        int pages;
        int extra;
    } cases[] = {{true, 3, 0}, {true, 3, kH - 1}, {false, 3, 0}, {false, 2, kW / 2}};
    for (const auto& c : cases) {
        WeatherScene scene(c.stacked, 11);
        scene.Load(Strip(c.pages, c.stacked, c.extra));
        ASSERT_EQ(scene.layer.Bmp_Pagecount(), c.pages) << c.stacked << " " << c.extra;
        for (int p = 0; p < c.pages; ++p)
            EXPECT_EQ(scene.PageColour(p), kColours[p]) << "page " << p;
        // The frame time is half the interval: 4000 / 2 = 2000.
        EXPECT_EQ(scene.layer.FrameTimeArr(), 2000u);
        EXPECT_TRUE(scene.layer.startplay());
    }
}

TEST(WeatherPageLayer, StripSmallerThanAPageGivesNoPageAndEndsAtOnce) {
    WeatherScene scene(true, 11);
    // One row short of a page: 19 / 20 is 0 in integer division.
    QImage small(kW, kH - 1, QImage::Format_ARGB32);
    small.fill(0xFFFF0000u);
    scene.Load(EncodePng(small));
    EXPECT_EQ(scene.layer.Bmp_Pagecount(), 0);
    EXPECT_FALSE(scene.layer.startplay());
    EXPECT_TRUE(scene.layer.TranstionsComplete());
    EXPECT_EQ(scene.layer.GetCurtexture(), nullptr);
}

TEST(WeatherPageLayer, ScrollsRunLeftOverTheWidthAndUpOverTheHeight) {
    WeatherScene left(false, 25);
    left.Load(Strip(2, false, 0), 7);
    EXPECT_EQ(left.layer.showlength(), kW);
    EXPECT_EQ(left.layer.runlastblank(), 7);
    ASSERT_TRUE(left.layer.scrolllast());
    EXPECT_EQ(qAlpha(kav::d3d::SurfaceToImage(left.layer.scrolllast()->surface()).pixel(1, 1)), 0);
    WeatherScene up(true, 26);
    up.Load(Strip(2, true, 0));
    EXPECT_EQ(up.layer.showlength(), kH);
}

TEST(WeatherPageLayer, MissingTransitionEffectIsLoggedAndTheCycleNeverCompletes) {
    testing::CapturedLog log(16);
    WeatherScene scene(true, 11);
    scene.layer.set_fxname("no_such_effect");
    scene.Load(Strip(2, true, 0));
    // Many passes are run to show that a failed effect neither moves the sequence on nor logs its
    // error again on each pass.
    for (int i = 0; i < 1000; ++i)
        scene.layer.shazzam_effect_all();
    EXPECT_FALSE(scene.layer.TranstionsComplete()) << "the pages never advance";
    EXPECT_EQ(scene.layer.curindex(), 0);
    int errors = 0;
    for (const auto& line : log.Lines())
        errors += line.rfind("no_such_effect BmpWeather effectx create error!_" +
                                 std::to_string(kav::d3d::kNotFound),
                             0) == 0;
    EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace kav::layers
