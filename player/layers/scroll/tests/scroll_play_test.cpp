/*
 * Plays loaded strips frame by frame on a software device and checks when pages change, when a
 * pass ends and what is on screen. A Player is configured first, then loaded with one file, and
 * each later effect call counts as one frame. Most scroll tests use speed level 2, one pixel per
 * frame, so frame numbers can be read as pixel distances. Page changes are observed through the
 * layer's indices, and screen contents through colours that name the band column.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/d3d/software_device.h"
#include "player/layers/core/tests/layer_scene.h"
#include "player/layers/scroll/scroll_layer.h"
#include "player/layers/scroll/tests/scroll_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::layers {
namespace {

using namespace testing;
using kav::testing::TempDir;

struct Player {
    // The initialisers read the parameters u and h, not the members of the same names, so it does
    // not matter that device is initialised before those members.
    Player(int u, int h, bool headtail, int direction, bool loop, float speed, int interval = 0)
        : device(PlayerDevice(u, h)), u(u), h(h) {
        layer.Create({device, 0, 0, u, h, 0, 0, 1.0f, false});
        layer.Initialize();
        layer.set_runheadtail(headtail);
        layer.set_runloop(loop);
        layer.set_runDirection(direction);
        layer.set_fxname(direction == 2   ? "static_art"
                         : direction == 1 ? "Continuous_right"
                                          : "Continuous_left");
        layer.set_runspeed(speed);
        layer.set_runinterval(interval);
    }
    void LoadSingle(int realwh) {
        const auto file = dir.path() / "a.txspic";
        WritePack(file, LinePages(realwh, 0, u, h), realwh);
        layer.startaddscrllbmpstream();
        layer.Convertscrollbmplistfilepngsingle(file);
        layer.finishaddscrllbmpstream();
    }
    // The file is left-aligned and appended with Convertscrollpngmutil_A, so this loader fits run
    // directions 0 and 2 only.
    void LoadHeadTail(int realwh) {
        const auto file = dir.path() / "a.txspic";
        WritePack(file, LinePages(realwh, 0, u, h), realwh);
        layer.startaddscrllbmpstream();
        layer.Convertscrollpngmutil_A(file);
        layer.finishaddscrllbmpstream();
    }
    TempDir dir;
    std::shared_ptr<kav::d3d::SoftwareDevice> device;
    int u, h;
    TVD3D_FrameBmpScrollMutil layer;
};

struct StepCase {
    float speed;
    double step;
};

class SpeedLevel : public ::testing::TestWithParam<StepCase> {};

// The progress grows by the level's step; the page changes once it reaches the length plus one step
// and then starts one step in. The effect gets the whole pixels.
TEST_P(SpeedLevel, ProgressSequence) {
    // Three pages are loaded so that the first change leads to a further page and not to the end
    // of the pass.
    const StepCase c = GetParam();
    Player p(100, 4, false, 0, true, c.speed);
    p.LoadSingle(300);
    EXPECT_FLOAT_EQ(TVD3D_FrameBmpScrollMutil::StepOf(c.speed), static_cast<float>(c.step));
    int frames = 0;
    double expected = 0;
    while (p.layer.curindex() == 0) {
        p.layer.shazzam_effect();
        ++frames;
        // The steps are multiples of 0.5, which a double holds exactly, so the running sum gathers
        // no rounding error over the frames.
        expected += c.step;
        if (p.layer.curindex() == 0) {
            ASSERT_DOUBLE_EQ(p.layer.progress(), expected) << "frame " << frames;
            EXPECT_DOUBLE_EQ(p.layer.realprogress(), std::trunc(expected));
        }
        ASSERT_LT(frames, 1000);
    }
    // For a unit of 100 the change comes at frame 51 with step 2.0, 68 with 1.5, 101 with 1.0 and
    // 201 with 0.5. At 1.5 the division gives 67.67, so the change waits for the next whole frame.
    EXPECT_EQ(frames, static_cast<int>(std::ceil((100 + c.step) / c.step)));
    EXPECT_DOUBLE_EQ(p.layer.progress(), c.step);
}

// Levels -2 and 9 lie outside the range and must behave like 0 and 3.
INSTANTIATE_TEST_SUITE_P(Levels, SpeedLevel,
                         ::testing::Values(StepCase{0, 2.0}, StepCase{1, 1.5}, StepCase{2, 1.0},
                                           StepCase{3, 0.5}, StepCase{-2, 2.0}, StepCase{9, 0.5}));

struct PassCase {
    int realwh;
    bool loop;
    std::vector<int> changes;  // frames at which the page index changes
    int playover;              // frame at which the pass ends
};

class SinglePass : public ::testing::TestWithParam<PassCase> {};

// The line enters over one unit, then each page pushes the one before it out, and the pass ends
// when the last page's content has left. Whether it loops changes only the flags at the end, not
// the timing.
TEST_P(SinglePass, OneUnitInThenTheWholeLineOut) {
    const PassCase c = GetParam();
    Player p(20, 4, false, 0, c.loop, 2);  // one pixel per frame
    p.LoadSingle(c.realwh);
    std::vector<int> changes;
    int index = 0, frame = 0;
    while (!p.layer.Playover() && frame < 1000) {
        ++frame;
        p.layer.shazzam_effect();
        // The end of a pass also resets the index to 0; testing Playover keeps that reset out of
        // the list of changes.
        if (p.layer.curindex() != index && !p.layer.Playover()) changes.push_back(frame);
        index = p.layer.curindex();
    }
    EXPECT_EQ(changes, c.changes);
    EXPECT_EQ(frame, c.playover);
    EXPECT_EQ(p.layer.curindex(), 0);
    EXPECT_EQ(p.layer.TranstionsComplete(), !c.loop);
    EXPECT_EQ(p.layer.startplay(), c.loop);
    // After a looping pass the length is a full unit again, ready for the next entry, even if the
    // last page held less.
    if (c.loop) {
        EXPECT_EQ(p.layer.showlength(), 20);
    }
}

// With 50 columns, page changes come at 21, 41 and 61. Each change starts one pixel in, so the
// remaining 10 columns need 10 more frames and end at 71. With 15 columns the single page enters
// by frame 21 and leaves 15 frames later, at 36.
INSTANTIATE_TEST_SUITE_P(Lines, SinglePass,
                         ::testing::Values(PassCase{50, true, {21, 41, 61}, 71},  // 2.5 units
                                           PassCase{50, false, {21, 41, 61}, 71},
                                           PassCase{15, true, {21}, 36},  // one page: in by u, out by r
                                           PassCase{40, true, {21, 41}, 61}));

// The missing file counts as one page without content. It still takes the normal 21 frames to
// enter, but there is nothing to move out, so the very next frame ends the pass.
TEST(ScrollPlay, MissingFileEndsRightAfterTheEmptyPageEnters) {
    Player p(20, 4, false, 0, true, 2);
    p.layer.startaddscrllbmpstream();
    p.layer.Convertscrollbmplistfilepngsingle(p.dir.path() / "missing.txspic");
    p.layer.finishaddscrllbmpstream();
    for (int i = 0; i < 21; ++i)
        p.layer.shazzam_effect();
    EXPECT_EQ(p.layer.curindex(), 1);
    EXPECT_FALSE(p.layer.Playover());
    p.layer.shazzam_effect();
    EXPECT_TRUE(p.layer.Playover());
}

// The stretches are 20 and 4 pixels in turn, so changes come at 21, 25, 45, 49 and so on, 24
// frames per round. The band keeps running after Playover is set, as the later changes show.
TEST(ScrollPlay, HeadToTailShortBandAlternatesUnitAndRemainder) {
    Player p(20, 4, true, 0, true, 2);
    p.LoadHeadTail(6);  // repeated to 24 columns: 20 + 4
    ASSERT_EQ(p.layer.pagecount(), 2);
    std::vector<int> changes;
    int first = 0;
    for (int frame = 1; frame <= 100; ++frame) {
        p.layer.shazzam_effect();
        if (p.layer.firstlayerindex() != first) {
            changes.push_back(frame);
            first = p.layer.firstlayerindex();
        }
    }
    EXPECT_EQ(changes, (std::vector<int>{21, 25, 45, 49, 69, 73, 93, 97}));
    EXPECT_TRUE(p.layer.Playover());
}

// Page 1 has only 10 columns of content. While they enter, the screen must not show the blank rest
// of that page, which is what the last texture is for.
TEST(ScrollPlay, BandEndMeetsItsBeginningThroughTheLastTexture) {
    Player p(20, 4, true, 0, true, 2);
    p.LoadHeadTail(30);  // strip pages 0..19, 20..29; last texture 10..29
    // The band's end has fully entered after 20 + 10 px: the screen then equals the last texture.
    for (int i = 0; i < 30; ++i)
        p.layer.shazzam_effect();
    // Page 0 took 20 frames to enter and the change at frame 21 left the progress at 1, so frame
    // 30 stands at 10.
    EXPECT_EQ(p.layer.secondlayerindex(), 1);
    EXPECT_DOUBLE_EQ(p.layer.progress(), 10.0);
    const QImage screen = Frame(*p.device);
    const QImage last = TextureImage(p.layer.lasttexture());
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(screen.pixel(x, 1), last.pixel(x, 1)) << "column " << x;
    // Ten frames on, the band's beginning follows its end without a gap.
    for (int i = 0; i < 10; ++i)
        p.layer.shazzam_effect();
    // The second layer has wrapped to page 0. Columns 20 to 29 fill the left half of the screen
    // and columns 0 to 9 the right half.
    EXPECT_EQ(p.layer.secondlayerindex(), 0);
    const QImage later = Frame(*p.device);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(qRed(later.pixel(x, 1)), 20 + x);
    for (int x = 10; x < 20; ++x)
        EXPECT_EQ(qRed(later.pixel(x, 1)), x - 10);
}

// Five frames at one pixel each leave the progress at 5. Neither fifty static draws nor fifty
// ordinary calls under Pause may move it.
TEST(ScrollPlay, StaticCompanionsDoNotAdvance) {
    Player p(20, 4, false, 0, true, 2);
    p.LoadSingle(40);
    for (int i = 0; i < 5; ++i)
        p.layer.shazzam_effect();
    for (int i = 0; i < 50; ++i)
        p.layer.shazzam_effect_static();
    EXPECT_DOUBLE_EQ(p.layer.progress(), 5.0);
    p.layer.set_Pause(true);
    for (int i = 0; i < 50; ++i)
        p.layer.shazzam_effect();
    EXPECT_DOUBLE_EQ(p.layer.progress(), 5.0);
}

struct PageCase {
    int pages;
    int interval;
    int period;
    bool loop;
};

class PagePlayer : public ::testing::TestWithParam<PageCase> {};

// Interval and period are divided as integers and one frame is added: 5000 / 16 gives 312, so 313
// frames, and an interval of 0 still shows each page for one frame. A period of 0 is raised to 1
// before the division, so 40 gives 41 frames.
TEST_P(PagePlayer, EachPageStaysIntervalDivPeriodPlusOneFrames) {
    const PageCase c = GetParam();
    Player p(10, 4, false, 2, c.loop, 0, c.interval);
    p.layer.set_FramePeriod(c.period);
    p.LoadSingle(c.pages * 10);
    ASSERT_EQ(p.layer.pagecount(), c.pages);
    const int per = c.interval / std::max(c.period, 1) + 1;
    for (int page = 0; page < c.pages; ++page) {
        for (int f = 0; f < per; ++f) {
            p.layer.shazzam_effect_directshow();
            p.layer.shazzam_effect_directshow_static();  // a copy of the area counts nothing
            ASSERT_EQ(p.layer.curindex(), page) << "page " << page << " frame " << f;
            EXPECT_EQ(qRed(Frame(*p.device).pixel(2, 1)), page * 10 + 2);
        }
    }
    // One call beyond the last hold ends the pass. A looping player is already showing page 0 in
    // that same frame, while one that does not loop keeps its last page on screen.
    p.layer.shazzam_effect_directshow();
    EXPECT_TRUE(p.layer.Playover());
    EXPECT_EQ(p.layer.TranstionsComplete(), !c.loop);
    EXPECT_EQ(p.layer.curindex(), c.loop ? 0 : c.pages - 1);
    EXPECT_EQ(qRed(Frame(*p.device).pixel(2, 1)), c.loop ? 2 : (c.pages - 1) * 10 + 2);
}

INSTANTIATE_TEST_SUITE_P(Holds, PagePlayer,
                         ::testing::Values(PageCase{2, 5000, 16, false},  // 313 frames each
                                           PageCase{3, 100, 16, true}, PageCase{1, 0, 16, false},
                                           PageCase{2, 40, 0, true}));  // no period known: taken as 1

// The device is built by hand with an empty effect library, so the named effect cannot be found.
// At 2 pixels per frame a 10-column line would finish well within 100 frames; here the progress
// stays at 0 and the screen shows the green original texture.
TEST(ScrollPlay, MissingEffectDrawsThePreviousPictureAndNeverEnds) {
    const kav::d3d::EffectLibrary empty;
    auto device = kav::d3d::SoftwareDevice::Create({10, 4, kav::d3d::Format::A8R8G8B8, nullptr}, empty);
    device->SetRenderStates(kav::d3d::RenderStates::Player());
    TexturePtr before;
    ASSERT_EQ(
        kav::d3d::CreateTextureFromImage(*device, Solid(10, 4, 0xFF00FF00u), kav::d3d::Pool::Managed, before),
        kav::d3d::kOk);
    TempDir dir;
    const auto file = dir.path() / "a.txspic";
    WritePack(file, LinePages(10, 0, 10, 4), 10);
    TVD3D_FrameBmpScrollMutil layer;
    layer.Create({device, 0, 0, 10, 4, 0, 0, 1.0f, false});
    layer.Initialize();
    layer.set_runloop(true);
    layer.set_fxname("Continuous_left");
    layer.set_original_Texture(before);
    layer.startaddscrllbmpstream();
    layer.Convertscrollbmplistfilepngsingle(file);
    layer.finishaddscrllbmpstream();
    for (int i = 0; i < 100; ++i)
        layer.shazzam_effect();
    EXPECT_FALSE(layer.Playover());
    EXPECT_EQ(layer.progress(), 0.0);
    EXPECT_EQ(Frame(*device).pixel(5, 2), 0xFF00FF00u);
}

}  // namespace
}  // namespace kav::layers
