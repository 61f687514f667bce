/*
 * Drives a TVD3D_FrameBmpgif layer on a software device, from loading a GIF file to the pixels it
 * draws. A load sets the play options, then calls startaddgifbmpstream, Convertgiffile and
 * finishaddgifbmpstream in that order; after that a shazzam_effect call stands for one screen draw
 * of FramePeriod milliseconds. The call returns 1 when a play without loop ends, and
 * TranstionsComplete tells that end from a failure. The tests therefore count calls to measure
 * time and read the device to see which frame is on it.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "platform/d3d/d3dx.h"
#include "player/layers/core/tests/layer_scene.h"
#include "player/layers/gif/gif_layer.h"
#include "player/layers/gif/tests/gif_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::layers {
namespace {

using namespace testing;
using kav::testing::TempDir;

// Binary mode matters: a delay of 10 is written as the byte 0x0A, which a text stream on Windows
// would turn into two bytes. The stream closes on return, so the layer reads a complete file.
void WriteBytes(const std::filesystem::path& path, const QByteArray& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.constData(), bytes.size());
}

// Keeps the layer together with the device it draws on and a temporary folder for its files. Load
// may be called again on the same layer, as the loop test does, since it first puts the play flags
// back.
struct GifLayerFixture {
    explicit GifLayerFixture(int w = 8, int h = 8, float alpha = 1.0f) : device(PlayerDevice(w, h)) {
        layer.Create({device, 0, 0, w, h, kNoColorKey, 0, alpha});
        layer.set_transprent_clr(kNoColorKey);
        layer.Initialize();
    }
    void Load(const std::filesystem::path& file, bool loop, int speed, int intervalMs, int effect = 0) {
        layer.set_Areastyle(1);
        layer.set_startplay(false);
        layer.set_Loadeffectfile_finish(false);
        layer.set_TranstionsComplete(false);
        layer.set_loop(loop);
        layer.set_runeffect(effect);
        layer.set_runspeed(speed);
        layer.set_runinterval(intervalMs);
        layer.set_filename(file);
        layer.startaddgifbmpstream();
        layer.Convertgiffile();
        layer.finishaddgifbmpstream();
        layer.GetCurtexture();
    }
    std::shared_ptr<kav::d3d::SoftwareDevice> device;
    TVD3D_FrameBmpgif layer;
    TempDir dir;
};

struct TimingCase {
    std::vector<GifFrameSpec> frames;
    int speed;
    int interval;
    // Milliseconds between two draws. A frame stays for its hold time divided by this, rounded
    // down: 20 hundredths are 200 ms, and 200 / 16 gives 12 draws.
    int period;
    std::vector<int> draws;  // draws each frame stays on screen
};

class GifTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(GifTiming, EachFrameStaysForItsDelay) {
    const TimingCase& c = GetParam();
    GifLayerFixture f;
    const auto file = f.dir.path() / "a.gif";
    WriteBytes(file, MakeGif(8, 8, c.frames));
    f.layer.set_FramePeriod(c.period);
    f.Load(file, false, c.speed, c.interval);
    ASSERT_EQ(f.layer.pagecount(), static_cast<int>(c.frames.size()));
    std::vector<int> shown(c.frames.size(), 0);
    int draws = 0;
    while (f.layer.startplay() && draws < 10000) {
        // Read before the draw, because the draw may pass over frames too short to show; the frame
        // found on the device may then be later than this index, but not earlier.
        const int index = f.layer.curindex();
        if (f.layer.shazzam_effect() == 1) break;
        ++draws;
        // A frame that starts is drawn whole; which one the render shows tells the frame.
        const QRgb colour = Frame(*f.device).pixel(4, 4);
        // Stays -1 when the colour matches no frame, which fails the check below. The match is
        // unambiguous because no case uses a colour twice.
        int drawn = -1;
        for (size_t i = 0; i < c.frames.size(); ++i)
            if (kGifPalette[c.frames[i].colourIndex] == colour) drawn = static_cast<int>(i);
        ASSERT_GE(drawn, index);
        // Counted by the index after the draw, so a frame passed over keeps 0, as with a delay of
        // 1: 10 ms / 16 is 0.
        ++shown[static_cast<size_t>(f.layer.curindex())];
    }
    EXPECT_TRUE(f.layer.TranstionsComplete());
    EXPECT_FALSE(f.layer.startplay());
    EXPECT_EQ(shown, c.draws);
}

INSTANTIATE_TEST_SUITE_P(
    Delays, GifTiming,
    ::testing::Values(TimingCase{{{0, 7}}, 0, 3000, 16, {62}},           // one frame: 100 of interval
                      TimingCase{{{0, 0}, {1, 0}}, 0, 0, 16, {6, 6}},    // first delay 0: 10 each
                      TimingCase{{{0, 20}, {1, 5}}, 0, 0, 16, {12, 3}},  // own delays
                      TimingCase{{{0, 20}, {1, 5}, {2, 9}}, 5, 0, 16, {31, 31, 31}},  // speed 5: 50
                      TimingCase{{{0, 1}, {1, 10}}, 0, 0, 16, {0, 6}},  // 1 -> 0 draws: passed over
                      TimingCase{{{0, 10}, {1, 10}}, 0, 0, 33, {3, 3}}));

TEST(GifLayer, LoopStartsAgainAndCompletionKeepsTheLastFrame) {
    GifLayerFixture f;
    const auto file = f.dir.path() / "a.gif";
    WriteBytes(file, MakeGif(8, 8, {{0, 10}, {1, 10}}));
    f.Load(file, true, 0, 0);
    // Ten hundredths at 16 ms are 6 draws a frame, so 12 calls show both frames once.
    for (int i = 0; i < 12; ++i)
        ASSERT_EQ(f.layer.shazzam_effect(), 0);
    EXPECT_EQ(f.layer.curindex(), 1);
    EXPECT_EQ(f.layer.shazzam_effect(), 0);  // 13th draw: frame 0 again
    EXPECT_EQ(f.layer.curindex(), 0);
    EXPECT_EQ(Frame(*f.device).pixel(4, 4), kGifPalette[0]);
    EXPECT_FALSE(f.layer.TranstionsComplete());

    f.Load(file, false, 0, 0);
    for (int i = 0; i < 12; ++i)
        f.layer.shazzam_effect();
    EXPECT_EQ(f.layer.shazzam_effect(), 1);
    EXPECT_TRUE(f.layer.TranstionsComplete());
    for (int i = 0; i < 3; ++i) {
        // Black on the device before the call proves that the finished layer draws its last frame
        // again and does not just leave old pixels.
        f.device->Clear({}, 0xFF000000u);
        EXPECT_EQ(f.layer.shazzam_effect(), 0);
        EXPECT_EQ(Frame(*f.device).pixel(4, 4), kGifPalette[1]);
    }
    EXPECT_FALSE(f.layer.startplay());
    EXPECT_EQ(f.layer.GetCurtexture(), f.layer.frame(1));
}

TEST(GifLayer, PauseStopsTheFrameTime) {
    GifLayerFixture f;
    const auto file = f.dir.path() / "a.gif";
    WriteBytes(file, MakeGif(8, 8, {{0, 10}, {1, 10}}));
    f.Load(file, false, 0, 0);
    for (int i = 0; i < 3; ++i)
        f.layer.shazzam_effect();
    f.layer.set_Pause(true);
    // Fifty draws would be enough to end this animation. Under the pause they must count for
    // nothing, so that 3 draws before it and 3 after it make up the 6 of frame 0.
    for (int i = 0; i < 50; ++i)
        f.layer.shazzam_effect();
    EXPECT_EQ(f.layer.curindex(), 0);
    f.layer.set_Pause(false);
    for (int i = 0; i < 3; ++i)
        f.layer.shazzam_effect();
    EXPECT_EQ(f.layer.curindex(), 0);
    f.layer.shazzam_effect();
    EXPECT_EQ(f.layer.curindex(), 1);
}

// A thousand frames: each is made as it comes, a few held at any time, each shown for its draw.
TEST(GifLayer, ALongAnimationPlaysWithAFewFramesMadeAtATime) {
    constexpr int kFrames = 1000, kW = 40, kH = 30;
    GifLayerFixture f(kW, kH);
    const auto file = f.dir.path() / "long.gif";
    WriteBytes(file, MakeSparseGif(kW, kH, kFrames, 2));  // 20 ms: one draw each at 16 ms
    f.Load(file, false, 0, 0);
    ASSERT_EQ(f.layer.pagecount(), kFrames);
    int draws = 0;
    while (f.layer.startplay() && draws < 2 * kFrames) {
        const int index = f.layer.curindex();
        if (f.layer.shazzam_effect() == 1) break;
        ++draws;
        const QPoint at((index * 7) % kW, (index * 3) % kH);
        ASSERT_EQ(Frame(*f.device).pixel(at), kGifPalette[1 + index % 3]) << "frame " << index;
        ASSERT_LE(f.layer.frames().KeptCount(), GifFrameWindow::kKeptFrames);
        // Leaving it out after odd draws checks that playback does not depend on a preparation
        // between any two draws.
        if (draws % 2 == 0) f.layer.PrepareFrames();  // the loading thread, between some draws
    }
    EXPECT_EQ(draws, kFrames);
    EXPECT_TRUE(f.layer.TranstionsComplete());
    // The frames were read about twice: once at the load (for the first and the last), once to show.
    EXPECT_LE(f.layer.frames().DecodedFrames(), static_cast<size_t>(2 * kFrames + 8));
}

// 23 kilobytes whose frames would take a thousand million pixels and more: the area says it is too
// large instead of decoding them.
TEST(GifLayer, AnAnimationPastTheLimitsShowsThatItIsTooLarge) {
    GifLayerFixture f(120, 20);
    const auto file = f.dir.path() / "bomb.gif";
    WriteBytes(file, MakeSparseGif(1024, 1024, 1000));
    f.Load(file, true, 0, 960);
    ASSERT_EQ(f.layer.pagecount(), 1);
    // The single page is not a frame from the window but a picture the layer supplies itself.
    EXPECT_EQ(f.layer.frames().Count(), 0u);
    const QImage picture = kav::d3d::SurfaceToImage(f.layer.frame(0)->surface());
    // Bright pixels in the top 14 rows stand for written text. The test asks only for some of
    // them, since the exact number depends on the font.
    int white = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 120; ++x)
            white += qRed(picture.pixel(x, y)) > 200 ? 1 : 0;
    EXPECT_GT(white, 20);
    EXPECT_EQ(f.layer.GetCurtexture(), f.layer.frame(0));
}

struct BadFileCase {
    const char* name;
    const char* content;  // nullptr: missing
};

class GifErrorFrame : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(GifErrorFrame, ShowsTheErrorPictureForTheInterval) {
    GifLayerFixture f(90, 20);
    const auto file = f.dir.path() / GetParam().name;
    if (GetParam().content) kav::testing::WriteFileText(file, GetParam().content);
    f.Load(file, false, 0, 960);  // 960 div 30 = 32 hundredths: 20 draws
    ASSERT_EQ(f.layer.pagecount(), 1);
    EXPECT_EQ(f.layer.FrameTimeArr(), std::vector<uint32_t>{32});
    const QImage picture = kav::d3d::SurfaceToImage(f.layer.frame(0)->surface());
    int white = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 90; ++x)
            white += qRed(picture.pixel(x, y)) > 200 ? 1 : 0;
    EXPECT_GT(white, 10);
    // The corner lies outside the text and shows the opaque black behind it.
    EXPECT_EQ(picture.pixel(89, 19), 0xFF000000u);
    int draws = 0;
    while (f.layer.shazzam_effect() == 0 && draws < 100)
        ++draws;
    EXPECT_EQ(draws, 20);
    EXPECT_TRUE(f.layer.TranstionsComplete());
}

// Only broken.gif has an accepted signature; it fails when it is read, and must end in the same
// kind of picture as a missing file.
INSTANTIATE_TEST_SUITE_P(Files, GifErrorFrame,
                         ::testing::Values(BadFileCase{"missing.gif", nullptr},
                                           BadFileCase{"png.gif", "\x89PNG\r\nxx"},
                                           BadFileCase{"short.gif", "GIF"},
                                           BadFileCase{"broken.gif", "GIF89a but nothing after"}));

struct PlacementCase {
    int frameW, frameH;
    int mode;
    float alpha;
    int probeX, probeY;
    QRgb expected;
};

class GifPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(GifPlacement, FramesAreOpaqueAreaPictures) {
    const PlacementCase& c = GetParam();
    GifLayerFixture f(200, 200, c.alpha);
    const auto file = f.dir.path() / "a.gif";
    WriteBytes(file, MakeGif(c.frameW, c.frameH, {{0, 10}, {1, 10}}));
    f.Load(file, false, 0, 0, c.mode);
    const QImage picture = kav::d3d::SurfaceToImage(f.layer.frame(0)->surface());
    ASSERT_EQ(picture.size(), QSize(200, 200));
    const QRgb p = picture.pixel(c.probeX, c.probeY);
    // Opacity darkens the colour and leaves alpha at 255. Red 255 at 0.5 is 127.5, which may
    // become 127 or 128, hence the tolerance of 1.
    EXPECT_EQ(qAlpha(p), 255);
    EXPECT_NEAR(qRed(p), qRed(c.expected), 1);
    EXPECT_EQ(qGreen(p), qGreen(c.expected));
    EXPECT_EQ(qBlue(p), qBlue(c.expected));
}

// A 300 x 100 frame centred in 200 x 200 begins at row (200 - 100) / 2 = 50 and ends at row 149,
// with 50 columns cut on each side; the probes at 149 and 150 sit on that edge.
INSTANTIATE_TEST_SUITE_P(
    Modes, GifPlacement,
    ::testing::Values(PlacementCase{300, 100, 2, 1.0f, 100, 40, 0xFF000000u},  // centre: above the frame
                      PlacementCase{300, 100, 2, 1.0f, 100, 60, 0xFFFF0000u},  // centre: the frame's middle
                      PlacementCase{300, 100, 2, 1.0f, 0, 149, 0xFFFF0000u},
                      PlacementCase{300, 100, 2, 1.0f, 0, 150, 0xFF000000u},
                      PlacementCase{50, 20, 0, 1.0f, 199, 199, 0xFFFF0000u},  // stretch
                      PlacementCase{100, 50, 1, 1.0f, 100, 45, 0xFF000000u},  // fit: 200 x 100 at y 50
                      PlacementCase{100, 50, 1, 1.0f, 100, 55, 0xFFFF0000u},
                      PlacementCase{30, 30, 5, 1.0f, 10, 10, 0xFF000000u},    // unknown mode: black
                      PlacementCase{50, 20, 0, 0.5f, 10, 10, 0xFF800000u}));  // half opacity darkens

}  // namespace
}  // namespace kav::layers

namespace kav::layers {
namespace {

// A return of 1 alone does not mean that the animation is done: here no effect can be found, each
// call returns 1, and TranstionsComplete stays false. A caller that waits for the end has to ask
// for the flag.
TEST(GifLayer, MissingEffectShowsThePreviousPictureAndNeverCompletes) {
    const kav::d3d::EffectLibrary empty;
    // Created directly, so that it can be given a library without effects.
    auto device = kav::d3d::SoftwareDevice::Create({8, 8, kav::d3d::Format::A8R8G8B8, nullptr}, empty);
    device->SetRenderStates(kav::d3d::RenderStates::Player());
    TexturePtr before;
    ASSERT_EQ(kav::d3d::CreateTextureFromImage(*device, testing::Solid(8, 8, 0xFF00FFFFu),
                                               kav::d3d::Pool::Managed, before),
              kav::d3d::kOk);
    kav::testing::TempDir dir;
    const auto file = dir.path() / "a.gif";
    WriteBytes(file, testing::MakeGif(8, 8, {{0, 1}}));
    TVD3D_FrameBmpgif layer;
    layer.Create({device, 0, 0, 8, 8, kNoColorKey, 0, 1.0f});
    layer.Initialize();
    // The layer falls back on this picture, so cyan on the device at the end shows that the red
    // GIF frame was not drawn.
    layer.set_original_Texture(before);
    layer.set_filename(file);
    layer.startaddgifbmpstream();
    layer.Convertgiffile();
    layer.finishaddgifbmpstream();
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(layer.shazzam_effect(), 1);
    EXPECT_FALSE(layer.TranstionsComplete());
    EXPECT_EQ(testing::Frame(*device).pixel(4, 4), 0xFF00FFFFu);
}

}  // namespace
}  // namespace kav::layers
