/*
 * Plays page packs through a TVD3D_FrameBmpMutil layer on a software device and checks which page
 * is current, what is on screen and when the sequence ends. Most tests write a pack of solid pages
 * into a temporary folder, load it with Load and then call shazzam_effect_all once per frame, so
 * time is counted in calls and not by a clock. Tests that look at a layer partway through loading
 * make the loading calls themselves.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <fstream>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "platform/d3d/d3dx.h"
#include "player/layers/core/tests/layer_scene.h"
#include "player/layers/sequence/page_sequence_layer.h"
#include "player/layers/sequence/tests/pack_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::layers {
namespace {

using namespace testing;
using kav::testing::WriteFileText;

constexpr int kW = 16;
constexpr int kH = 10;

// Copies the whole surface for one pixel, so a test that scans a page takes the image once with
// SurfaceToImage instead.
QRgb TexturePixel(const TexturePtr& texture, int x, int y) {
    return kav::d3d::SurfaceToImage(texture->surface()).pixel(x, y);
}

using PageScene = SequenceScene<TVD3D_FrameBmpMutil, kNoColorKey>;

// Loads a layer the way the area controllers do.
void Load(TVD3D_FrameBmpMutil& layer, const std::filesystem::path& file, int stunt, int speed, int interval,
          bool loop, const std::string& fx, int filestyle = 2) {
    // In these tests 11 plays the named effect page by page, 0 takes effects from a transition
    // list, and 25 to 28 move the pages along as a strip.
    layer.set_runstunt(stunt);
    layer.set_runspeed(speed);
    layer.set_runinterval(interval);
    layer.set_showfilestyle(filestyle);
    layer.set_loop(loop);
    layer.set_FileName(file);
    layer.set_fxname(fx);
    layer.set_ResMaskfile("");
    layer.set_TranstionsComplete(false);
    layer.set_startplay(false);
    layer.set_Loadeffectfile_finish(false);
    // The stream is opened, filled and closed on the calling thread, after the settings above are
    // in place.
    layer.startaddbmpstream();
    layer.Convertpnglistfile();
    layer.finishaddbmpstream();
    layer.GetCurtexture();
}

struct HoldCase {
    int pages;
    int speed;
    int interval;  // milliseconds
    int period;    // milliseconds per frame
};

class PageTiming : public ::testing::TestWithParam<HoldCase> {};

// Each page comes in over ceil(400 / speed) + 1 frames and is then held for (interval div 2) div
// period frames; the frame after the last hold ends the sequence.
// Loads the case's pages into the scene's layer, fading in; the frames of a page's transition and
// hold.
std::pair<int, int> LoadCase(PageScene& scene, const HoldCase& c) {
    const auto file = scene.Pack("pages.tpic", c.pages, kW, kH);
    scene.layer.set_FramePeriod(c.period);
    Load(scene.layer, file, 11, c.speed, c.interval, false, "fade");
    // Progress runs from 0 to 100 in steps of speed / 4, which takes 400 / speed steps, plus one
    // frame for progress 0. Speed 3 gives ceil(133.3) + 1 = 135 frames; dividing whole numbers
    // would cut 133.3 to 133 before ceil and lose a frame. An interval of 100 at period 16 gives
    // 50 / 16 = 3 held frames.
    return {static_cast<int>(std::ceil(400.0 / c.speed)) + 1, (c.interval / 2) / c.period};
}

TEST_P(PageTiming, TransitionThenHoldPerPage) {
    const HoldCase c = GetParam();
    PageScene scene(kW, kH);
    auto& device = scene.device;
    auto& layer = scene.layer;
    const auto [transition, hold] = LoadCase(scene, c);
    ASSERT_TRUE(layer.startplay());

    int frame = 0;
    for (int p = 0; p < c.pages; ++p) {
        for (int f = 0; f < transition; ++f) {
            ++frame;
            // The index changes inside shazzam_effect_all, so before the first frame of a later
            // page it still names the page before. Page 0 is current from the start and has no
            // such frame.
            ASSERT_EQ(layer.curindex(), f == 0 && p > 0 ? p - 1 : p) << "frame " << frame;
            EXPECT_EQ(layer.shazzam_effect_all(), 0);
            EXPECT_EQ(layer.curindex(), p);
            // The hold begins with the transition's last frame, the one drawn at progress 100, and
            // not with the frame after it.
            EXPECT_EQ(layer.holding(), f == transition - 1) << "page " << p << " transition frame " << f;
        }
        for (int f = 0; f < hold; ++f) {
            ++frame;
            EXPECT_EQ(layer.shazzam_effect_all(), 0);
            EXPECT_TRUE(layer.holding());
            EXPECT_EQ(layer.curindex(), p);
        }
    }
    // Using up the last hold does not complete the sequence by itself; it takes one more call.
    EXPECT_FALSE(layer.TranstionsComplete());
    EXPECT_EQ(layer.shazzam_effect_all(), 1);  // the frame after the last hold ends it
    EXPECT_TRUE(layer.TranstionsComplete());
    EXPECT_FALSE(layer.startplay());
    EXPECT_EQ(layer.shazzam_effect_all(), 0);  // and the last page stays on screen
    EXPECT_EQ(Frame(*device).pixel(3, 3), PageColour(c.pages - 1));
    EXPECT_EQ(layer.GetCurtexture(), layer.page(c.pages - 1));
}

// A frame shown again in place of a held page counts towards the hold: the pages change at the same
// frames as when every frame is drawn, and every held frame but the first is passed.
TEST_P(PageTiming, HeldFramesShownAgainCountTowardsTheHold) {
    const HoldCase c = GetParam();
    PageScene scene(kW, kH);
    auto& layer = scene.layer;
    const auto [transition, hold] = LoadCase(scene, c);
    ASSERT_TRUE(layer.startplay());
    const int perPage = transition + hold;
    std::vector<int> changes;
    int passed = 0;
    int frame = 0;
    // The frame limit stops a layer that never completes from hanging the test. The longest case,
    // two pages of 59 + 1500 frames, needs 3119.
    for (int shown = layer.curindex(); !layer.TranstionsComplete() && frame < 100000;) {
        ++frame;
        if (layer.HeldFrame()) {
            ASSERT_TRUE(layer.holding()) << "frame " << frame;
            layer.PassHeldFrame();
            ++passed;
        } else {
            layer.shazzam_effect_all();
        }
        // The ending frame is left out, so that only changes from page to page are recorded.
        if (!layer.TranstionsComplete() && layer.curindex() != shown) {
            shown = layer.curindex();
            changes.push_back(frame);
        }
    }
    // Page p starts on the frame after p whole pages: with 101 + 156 = 257 frames per page, page 1
    // starts at frame 258.
    std::vector<int> expected;
    for (int p = 1; p < c.pages; ++p)
        expected.push_back(p * perPage + 1);
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(frame, c.pages * perPage + 1);
    // The max covers the case without a hold, where hold - 1 would be -1. With 156 held frames on
    // each of two pages the count is 2 * 155 = 310.
    EXPECT_EQ(passed, c.pages * std::max(hold - 1, 0));
    EXPECT_FALSE(layer.HeldFrame());
}

// The last two cases leave the 16 ms period: 500 / 33 gives 15 held frames after 5 of transition,
// and 1500 / 1 gives 1500 after ceil(400 / 7) + 1 = 59.
INSTANTIATE_TEST_SUITE_P(Examples, PageTiming,
                         ::testing::Values(HoldCase{2, 4, 5000, 16},  // 101 transition frames, 156 held
                                           HoldCase{3, 3, 100, 16},   // 135 and 3
                                           HoldCase{2, 8, 20, 16},    // interval below two periods: no hold
                                           HoldCase{1, 100, 1000, 33}, HoldCase{2, 7, 3000, 1}));

TEST(PageSequenceLayer, TransitionMixesTheOutgoingAndIncomingPages) {
    PageScene scene(kW, kH);
    const auto file = scene.Pack("pages.tpic", 2, kW, kH);
    auto& device = scene.device;
    auto& layer = scene.layer;
    Load(layer, file, 11, 100, 0, false, "fade");
    // Speed 100: progress 0, 25, 50, 75, 100 — then holding.
    const int expectedRed[] = {0, 64, 128, 191, 255};
    for (int f = 0; f < 5; ++f) {
        // Clearing to opaque black makes the red value a measure of the fade alone, since page 0
        // has no page before it: at progress 25 it is about 255 / 4 = 64. The tolerance of 2
        // allows for rounding.
        device->Clear({}, 0xFF000000u);
        layer.shazzam_effect_all();
        EXPECT_NEAR(qRed(Frame(*device).pixel(5, 5)), expectedRed[f], 2) << "frame " << f;
    }
    // Page 1 comes in over page 0.
    layer.shazzam_effect_all();  // hold frame count 1 > 0: page 1's first frame at progress 0
    EXPECT_EQ(layer.curindex(), 1);
    // At progress 0 only the outgoing page shows, although the index already names the incoming
    // one.
    EXPECT_EQ(Frame(*device).pixel(5, 5), 0xFFFF0000u);
    // These two frames are drawn at progress 25 and 50, so red page 0 and green page 1 each give
    // half their colour.
    layer.shazzam_effect_all();
    layer.shazzam_effect_all();
    const QRgb mid = Frame(*device).pixel(5, 5);
    EXPECT_NEAR(qRed(mid), 128, 2);
    EXPECT_NEAR(qGreen(mid), 128, 2);
}

TEST(PageSequenceLayer, PauseFreezesTheTransitionAndTheHold) {
    PageScene scene(kW, kH);
    const auto file = scene.Pack("pages.tpic", 2, kW, kH);
    auto& layer = scene.layer;
    // Speed 4 moves progress by 1 per frame, so ten frames bring it to exactly 10. The interval of
    // 320 is halved to 160 milliseconds of hold.
    Load(layer, file, 11, 4, 320, false, "fade");
    for (int i = 0; i < 10; ++i)
        layer.shazzam_effect_all();
    EXPECT_DOUBLE_EQ(layer.progress(), 10.0);
    layer.set_Pause(true);
    for (int i = 0; i < 50; ++i)
        layer.shazzam_effect_all();
    EXPECT_DOUBLE_EQ(layer.progress(), 10.0);
    EXPECT_EQ(layer.curindex(), 0);
    layer.set_Pause(false);
    // The 10 frames before the pause and these 91 make up the 101 of the whole transition; the 50
    // paused ones do not count.
    for (int i = 0; i < 91; ++i)
        layer.shazzam_effect_all();
    ASSERT_TRUE(layer.holding());
    layer.set_Pause(true);
    for (int i = 0; i < 100; ++i)
        layer.shazzam_effect_all();
    // None of the 100 paused frames has been counted towards the hold, so all of it is still to
    // come.
    EXPECT_EQ(layer.interval_len(), 0);
    EXPECT_EQ(layer.curindex(), 0);
    layer.set_Pause(false);
    // Ten frames use up the hold and the eleventh brings in page 1.
    for (int i = 0; i < 11; ++i)
        layer.shazzam_effect_all();  // Q = 160 div 16 = 10
    EXPECT_EQ(layer.curindex(), 1);
}

// Gives its numbers in order, then the last one again.
class ScriptedRandom final : public kav::foundation::RandomSource {
  public:
    // The script needs at least one number, because RandomRange reads the front on each call
    // without checking.
    explicit ScriptedRandom(std::deque<int> values) : values_(std::move(values)) {}
    int RandomRange(int from, int to) override {
        int v = values_.front();
        if (values_.size() > 1) values_.pop_front();
        // The upper bound is exclusive, so a scripted 7 asked for in 0 to 5 comes back as 4. The
        // max keeps the bounds in order for an empty range, which then gives from; std::clamp is
        // undefined when the low bound is above the high one.
        return std::clamp(v, from, std::max(from, to - 1));
    }

  private:
    std::deque<int> values_;
};

// Entries 0, 1 and 2 have different first effects (mask_alpha_bw, fade and static), so the effect
// name tells which of them was picked. The other entries are all fade, and only entry 0 has two
// directions to choose from.
kav::foundation::TransitionList NineTransitions() {
    return kav::foundation::TransitionList::Parse(R"({"TransitionVersion":"1","TransitionCount":9,
        "Transitionlist":[{"TransitionName":"A","Transitionindex":0},{"TransitionName":"B","Transitionindex":1},
          {"TransitionName":"C","Transitionindex":2},{"TransitionName":"D","Transitionindex":3},
          {"TransitionName":"E","Transitionindex":4},{"TransitionName":"F","Transitionindex":5},
          {"TransitionName":"G","Transitionindex":6},{"TransitionName":"H","Transitionindex":7},{"TransitionName":"I","Transitionindex":8}],
        "TransitionDirection":[
          {"Transitionindex":0,"Direction":[{"Name":"a","FxName":"mask_alpha_bw"},{"Name":"b","FxName":"mask_alpha_wb"}]},
          {"Transitionindex":1,"Direction":[{"Name":"a","FxName":"fade"}]},
          {"Transitionindex":2,"Direction":[{"Name":"a","FxName":"static"}]},
          {"Transitionindex":3,"Direction":[{"Name":"a","FxName":"fade"}]},
          {"Transitionindex":4,"Direction":[{"Name":"a","FxName":"fade"}]},
          {"Transitionindex":5,"Direction":[{"Name":"a","FxName":"fade"}]},
          {"Transitionindex":6,"Direction":[{"Name":"a","FxName":"fade"}]},
          {"Transitionindex":7,"Direction":[{"Name":"a","FxName":"fade"}]},
          {"Transitionindex":8,"Direction":[{"Name":"a","FxName":"fade"}]}]})");
}

TEST(PageSequenceLayer, RandomEffectPicksANewTransitionEachRound) {
    PageScene scene(kW, kH);
    const auto file = scene.Pack("pages.tpic", 1, kW, kH);
    const auto list = NineTransitions();
    auto& layer = scene.layer;
    // Entry 1; then entry 0, its first direction and mask 7; then entry 2.
    layer.set_TransitionChoice(&list, std::make_shared<ScriptedRandom>(std::deque<int>{1, 0, 0, 0, 7, 2, 0}));
    Load(layer, file, 0, 100, 0, true, "fade");
    // The script splits into 1, 0 for entry 1 and its only direction, then 0, 0, 7 for entry 0
    // with its first direction and a mask, then 2, 0 for entry 2. Only the mask effect uses up a
    // third number.
    const char* expected[] = {"fade", "mask_alpha_bw", "static"};
    const char* masks[] = {"", "bmsk7", ""};
    for (int round = 0; round < 3; ++round) {
        // 5 transition frames, then the next frame starts the next round.
        for (int f = 0; f < 5; ++f)
            EXPECT_EQ(layer.shazzam_effect_all(), 0);
        EXPECT_EQ(layer.shazzam_effect_all(), 0);
        EXPECT_EQ(layer.fxname(), expected[round]) << "round " << round;
        // The static round follows the mask round, so its empty name also shows that bmsk7 is not
        // carried over to an effect without a mask.
        EXPECT_EQ(layer.ResMaskfile(), masks[round]);
        EXPECT_FALSE(layer.TranstionsComplete());
    }
}

TEST(PageSequenceLayer, MissingFileShowsTheErrorPageAndCompletes) {
    PageScene scene(80, 20);
    auto& layer = scene.layer;
    Load(layer, scene.dir.path() / "missing.tpic", 11, 100, 64, false, "fade", 1);
    ASSERT_EQ(layer.pagecount(), 1);
    // Half of the interval of 64, as for the pages of a readable pack.
    EXPECT_EQ(layer.FrameTimeArr(), 32u);
    const QImage page = kav::d3d::SurfaceToImage(layer.page(0)->surface());
    // Counts bright pixels instead of comparing the words, so the check does not depend on the
    // exact shapes of the letters.
    int white = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            white += qRed(page.pixel(x, y)) > 200 ? 1 : 0;
    EXPECT_GT(white, 10);                        // the words are there
    // The bottom right pixel of the 80 x 20 page stands for its background.
    EXPECT_EQ(page.pixel(79, 19), 0xFF000000u);  // on opaque black for a picture element
    int frames = 0;
    while (!layer.TranstionsComplete() && frames < 100) {
        layer.shazzam_effect_all();
        ++frames;
    }
    EXPECT_EQ(frames, 5 + 2 + 1);  // transition, hold of 32 div 16, ending frame
}

TEST(PageSequenceLayer, ErrorPageOfATextIsSeeThrough) {
    PageScene scene(80, 20);
    auto& layer = scene.layer;
    Load(layer, scene.dir.path() / "missing.txfpic", 11, 100, 0, false, "fade", 0);
    // The same corner as for the picture element above, but file style 0 leaves the background
    // transparent.
    EXPECT_EQ(qAlpha(TexturePixel(layer.page(0), 79, 19)), 0);
}

TEST(PageSequenceLayer, DamagedPackShowsTheErrorPage) {
    PageScene scene(kW, kH);
    const auto file = scene.Pack("damaged.tpic", 2, kW, kH);
    // A head whose page count cannot fit the file.
    {
        // Opening for reading as well as writing keeps the pack's contents, where writing alone
        // would empty the file. The stream closes with this block, so the changed bytes are in the
        // file before Load reads it.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(-35, std::ios::end);
        // Lowest byte first this is 0x10000000, a count of 268,435,456 pages for a file that holds
        // two tiny ones.
        const char huge[4] = {0x00, 0x00, 0x00, 0x10};
        f.write(huge, 4);
    }
    auto& layer = scene.layer;
    Load(layer, file, 11, 100, 0, false, "fade");
    EXPECT_EQ(layer.pagecount(), 1);
    EXPECT_NE(layer.page(0), nullptr);
    EXPECT_TRUE(layer.startplay());
}

TEST(PageSequenceLayer, FileThatIsNoPackEndsAtOnce) {
    PageScene scene(kW, kH);
    const auto file = scene.dir.path() / "plain.tpic";
    WriteFileText(file, "not a pack at all");
    auto& layer = scene.layer;
    Load(layer, file, 11, 100, 0, false, "fade");
    // A missing file or a damaged head gives one error page to play. A file that is no pack gives
    // no page at all, so the sequence is complete straight after loading and there is no texture
    // to show.
    EXPECT_EQ(layer.pagecount(), 0);
    EXPECT_TRUE(layer.TranstionsComplete());
    EXPECT_FALSE(layer.startplay());
    EXPECT_EQ(layer.GetCurtexture(), nullptr);
}

TEST(PageSequenceLayer, MissingEffectShowsThePreviousPictureAndNeverAdvances) {
    PageScene scene(kW, kH);
    const auto file = scene.Pack("pages.tpic", 1, kW, kH);
    auto& device = scene.device;
    TexturePtr before;
    ASSERT_EQ(kav::d3d::CreateTextureFromImage(*device, Solid(kW, kH, 0xFF0000FFu), kav::d3d::Pool::Managed,
                                               before),
              kav::d3d::kOk);
    auto& layer = scene.layer;
    // Set before loading, so that the layer has a picture to fall back on when the effect is not
    // found.
    layer.set_original_Texture(before);
    Load(layer, file, 11, 100, 0, false, "no_such_effect");
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(layer.shazzam_effect_all(), 1);
    EXPECT_FALSE(layer.TranstionsComplete());
    EXPECT_EQ(Frame(*device).pixel(3, 3), 0xFF0000FFu);
}

// playsBeforeFinish tells whether startplay already allows playing after the pages are converted
// but before finishaddbmpstream.
struct LongPackCase {
    int pages;
    bool playsBeforeFinish;
};

class LongPack : public ::testing::TestWithParam<LongPackCase> {};

TEST_P(LongPack, StartsPlayingWhileLoading) {
    PageScene scene(4, 4);
    const auto file = scene.Pack("pages.tpic", GetParam().pages, 4, 4);
    auto& layer = scene.layer;
    layer.set_runstunt(11);
    layer.set_FileName(file);
    layer.set_fxname("fade");
    layer.startaddbmpstream();
    layer.Convertpnglistfile();
    // Asked between converting and finishing, which is why this test does not use Load. A short
    // pack has to wait for finishaddbmpstream.
    EXPECT_EQ(layer.startplay(), GetParam().playsBeforeFinish);
    EXPECT_EQ(layer.Loadeffectfile_finish(), GetParam().playsBeforeFinish);
    layer.finishaddbmpstream();
    EXPECT_TRUE(layer.startplay());
    EXPECT_EQ(layer.pagecount(), GetParam().pages);
    for (int i = 0; i < GetParam().pages; ++i)
        EXPECT_NE(layer.page(i), nullptr);
}

// 20 and 21 pages lie on either side of the limit for playing early, so a shift of one page in
// either direction fails a case.
INSTANTIATE_TEST_SUITE_P(Sizes, LongPack,
                         ::testing::Values(LongPackCase{20, false}, LongPackCase{21, true},
                                           LongPackCase{25, true}, LongPackCase{3, false}));

// For the vertical directions realwh is the length of the whole strip, and the last page gets what
// the full pages before it leave: 240 - 2 * 100 = 40 and 150 - 100 = 50. The horizontal cases
// expect the full width of 60 whatever realwh says.
struct MovementCase {
    int stunt;
    int speed;
    int pages;
    int realwh;
    int expectedLast;  // movement length of the last page
};

class Movement : public ::testing::TestWithParam<MovementCase> {};

// Every page moves over the shown length, the last over its content, then the tail ends it.
TEST_P(Movement, PagesPassAsOneStrip) {
    const MovementCase c = GetParam();
    constexpr int w = 60, h = 100;
    PageScene scene(w, h);
    const auto file = scene.Pack("strip.txfpic", c.pages, w, h, c.realwh);
    auto& layer = scene.layer;
    const char* fx[] = {"Continuous_left", "Continuous_upward", "Continuous_right", "Continuous_downward"};
    // The names are in the order of stunts 25 to 28; a case with another stunt would read outside
    // the array.
    Load(layer, file, c.stunt, c.speed, 0, false, fx[c.stunt - 25], 0);
    const int shown = (c.stunt == 25 || c.stunt == 27) ? w : h;
    EXPECT_EQ(layer.showlength(), shown);
    EXPECT_EQ(layer.lastblankheight(), c.expectedLast);
    // Before the first frame the blank tail already serves as the previous picture, so page 0
    // moves in over it.
    EXPECT_EQ(layer.original_Texture(), layer.scrolllast());
    EXPECT_EQ(layer.GetCurtexture(), layer.scrolllast());
    EXPECT_EQ(qAlpha(TexturePixel(layer.scrolllast(), 1, 1)), 0);  // text: the tail is see-through

    // The same quarter of the speed as in the transitions, but counted here in pixels per frame.
    const double step = c.speed * 0.25;
    // Frames until each change: first page from 0, later pages from one step in.
    std::vector<int> changes;
    int frame = 0, index = 0;
    // The limit ends the loop if the layer never completes; the assertion after the loop then
    // reports it.
    while (!layer.TranstionsComplete() && frame < 10000) {
        ++frame;
        layer.shazzam_effect_all();
        if (layer.curindex() != index) {
            changes.push_back(frame);
            index = layer.curindex();
        }
    }
    ASSERT_TRUE(layer.TranstionsComplete());
    const int perPage = static_cast<int>(std::ceil(shown / step));
    // For stunt 26 at speed 4 the step is 1: the first change comes at frame 101 and the next one
    // 100 frames later, at 201. The loop leaves expected at 301, and the last page's 40 rows make
    // the total 341.
    int expected = static_cast<int>(std::ceil((shown + step) / step));  // first change
    for (int p = 1; p < c.pages; ++p) {
        // Checked before the list is indexed, so a missing change fails the test instead of
        // reading past the end.
        ASSERT_GE(changes.size(), static_cast<size_t>(p));
        EXPECT_EQ(changes[static_cast<size_t>(p - 1)], expected) << "change " << p;
        expected += perPage;
    }
    const int lastFrames = static_cast<int>(std::ceil(c.expectedLast / step));
    EXPECT_EQ(frame, expected + lastFrames);
}

INSTANTIATE_TEST_SUITE_P(Examples, Movement,
                         ::testing::Values(MovementCase{26, 4, 3, 240, 40},  // up: last page holds 40 rows
                                           MovementCase{28, 8, 2, 150, 50},  // down
                                           MovementCase{25, 4, 2, 70, 60},   // left: always the width
                                           MovementCase{27, 8, 3, 10, 60}));

TEST(PageSequenceLayer, MovementTailIsOpaqueForPictures) {
    PageScene scene(8, 8);
    const auto file = scene.Pack("strip.ppic", 1, 8, 8, 8);
    auto& layer = scene.layer;
    Load(layer, file, 26, 4, 0, false, "Continuous_upward", 1);
    // File style 1 gives a tail of opaque black, where the strips of style 0 above have a
    // transparent one.
    EXPECT_EQ(TexturePixel(layer.scrolllast(), 4, 4), 0xFF000000u);
}

TEST(PageSequenceLayer, LoopedMovementStartsAgainOverTheTail) {
    PageScene scene(10, 10);
    // The strip length of 20 fills both pages of 10, so the last page needs as many frames as a
    // full one.
    const auto file = scene.Pack("strip.txfpic", 2, 10, 10, 20);
    auto& layer = scene.layer;
    Load(layer, file, 26, 4, 0, true, "Continuous_upward", 0);
    // 11 frames to page 1, 10 to the tail, 10 more to wrap back to page 0.
    for (int i = 0; i < 31; ++i)
        layer.shazzam_effect_all();
    EXPECT_EQ(layer.curindex(), 0);
    EXPECT_DOUBLE_EQ(layer.progress(), 0.0);
    EXPECT_FALSE(layer.TranstionsComplete());
    // Progress has started again from 0 and moves by one step of 4 / 4 = 1, so the second round
    // runs at the same speed as the first.
    layer.shazzam_effect_all();
    EXPECT_DOUBLE_EQ(layer.progress(), 1.0);
}

struct PictureCase {
    bool bpng;
    QRgb expected;  // where the picture is transparent
};

class SinglePicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(SinglePicture, FirstPageOnlyOverBlackOrTransparency) {
    PageScene scene(8, 8);
    const auto file = scene.dir.path() / "picture.ppic";
    QImage picture(4, 4, QImage::Format_ARGB32);
    // Transparent everywhere but in the red corner pixel, so the far corner of the texture shows
    // what was put behind the picture.
    picture.fill(0u);
    picture.setPixel(0, 0, 0xFFFF0000u);
    WritePack(file, {picture, SolidPage(4, 4, 0xFF00FF00u)});
    auto& layer = scene.layer;
    layer.set_runstunt(11);
    layer.set_FileName(file);
    layer.set_fxname("fade");
    layer.startaddbmpstream();
    layer.Convertpiclistfile(GetParam().bpng);
    layer.finishaddbmpstream();
    // Both pages are counted, but only the first gets a texture. Code that walks the pages up to
    // pagecount has to expect null here.
    ASSERT_EQ(layer.pagecount(), 2);
    ASSERT_NE(layer.page(0), nullptr);
    EXPECT_EQ(layer.page(1), nullptr);
    // The texture has the layer's size of 8, not the picture's 4.
    EXPECT_EQ(layer.page(0)->width(), 8);
    EXPECT_EQ(TexturePixel(layer.page(0), 7, 7), GetParam().expected);
    EXPECT_EQ(TexturePixel(layer.page(0), 0, 0), 0xFFFF0000u);
}

// Without bpng the transparent parts turn opaque black; with it they stay transparent.
INSTANTIATE_TEST_SUITE_P(Backgrounds, SinglePicture,
                         ::testing::Values(PictureCase{false, 0xFF000000u}, PictureCase{true, 0x00000000u}));

TEST(PageSequenceLayer, DeviceLossStopsDrawingUntilReset) {
    PageScene scene(kW, kH);
    const auto file = scene.Pack("pages.tpic", 1, kW, kH);
    auto& layer = scene.layer;
    Load(layer, file, 11, 100, 0, false, "fade");
    layer.ondevicelost();
    // A frame asked for while the device is lost returns 1 and leaves progress alone, so the first
    // frame after the reset brings it to 25, a single step at speed 100.
    EXPECT_EQ(layer.shazzam_effect_all(), 1);
    EXPECT_EQ(layer.progress(), 0.0);
    layer.ondevicereset();
    EXPECT_EQ(layer.shazzam_effect_all(), 0);
    EXPECT_EQ(layer.progress(), 25.0);
}

}  // namespace
}  // namespace kav::layers

namespace kav::layers {
namespace {

using namespace testing;

TEST(PageSequenceLayer, LongPackPlaysWhileItsLaterPagesLoad) {
    PageScene scene(32, 32);
    const auto file = scene.Pack("pages.txfpic", 40, 32, 32);
    auto& layer = scene.layer;
    layer.set_runstunt(11);
    layer.set_runspeed(100);
    layer.set_runinterval(0);
    layer.set_FileName(file);
    layer.set_fxname("fade");
    layer.startaddbmpstream();
    // Atomic because the loader thread sets it while this thread polls it. It turns true only
    // after Convertpnglistfile has returned.
    std::atomic<bool> loaded{false};
    std::thread loader([&] {
        layer.Convertpnglistfile();
        loaded = true;
    });
    // Waits for the loader to bring in enough pages, giving up its time slice between attempts.
    while (!layer.startplay())
        std::this_thread::yield();
    // Playing is allowed once page index 11 is in; the first twelve pages are there.
    for (int i = 0; i <= 11; ++i)
        EXPECT_NE(layer.page(i), nullptr) << "page " << i;
    // Frames run beside the loader, never more than the pages loaded so far: every page shows for at
    // least one frame, so the play cannot run past the loader however slowly the loader is scheduled.
    const auto loadedPages = [&] {
        // Counts the pages that have a texture to give, asking for all 40 each time because the
        // loader may add more between calls.
        int count = 0;
        for (int i = 0; i < 40; ++i)
            count += layer.page(i) != nullptr ? 1 : 0;
        return count;
    };
    int frames = 0;
    while (!loaded) {
        if (frames >= loadedPages()) {
            std::this_thread::yield();
            continue;
        }
        EXPECT_EQ(layer.shazzam_effect_all(), 0);
        ++frames;
    }
    // The loader has to be done before the stream is closed, so that finishaddbmpstream does not
    // run beside Convertpnglistfile.
    loader.join();
    layer.finishaddbmpstream();
    for (int i = 0; i < 40; ++i)
        EXPECT_NE(layer.page(i), nullptr);
    // At most 40 frames were drawn, one for each loaded page, while 40 pages of five frames need
    // 200, so the end cannot have been reached.
    EXPECT_FALSE(layer.TranstionsComplete());
}

// A pack whose writer goes on (its first pages put in place alone, marked as more to come) holds its
// last page instead of ending, and plays the later pages once the whole pack replaced it.
TEST(PageSequenceLayer, GrowingPackHoldsItsLastPageUntilThePackGrows) {
    PageScene scene(kW, kH);
    const auto file = scene.dir.path() / "pages.txfpic";
    // Fills in the head itself because WritePack has no parameter for the effect field, which
    // carries the growing mark. Each call writes the whole pack again under the same name.
    const auto writePack = [&](int pages, int32_t effect) {
        std::vector<std::vector<std::byte>> encoded;
        for (const QImage& page : SolidPages(pages, kW, kH))
            encoded.push_back(PngBytes(page));
        kav::foundation::TinerFile_head head;
        head.Count = pages;
        head.Width = kW;
        head.Height = kH;
        head.effect = effect;
        kav::foundation::WritePagePackFile(file, head, encoded);
    };
    writePack(3, kav::foundation::kPackGrowing);
    auto& layer = scene.layer;
    layer.set_FramePeriod(16);
    Load(layer, file, 11, 100, 0, false, "fade");
    ASSERT_TRUE(layer.growing());
    // Three pages of five frames each would end in 15 frames: the third page stays.
    for (int frame = 0; frame < 60; ++frame) {
        layer.shazzam_effect_all();
        layer.FollowGrowingPack();  // the page thread: nothing new yet
    }
    EXPECT_FALSE(layer.TranstionsComplete());
    // Index 2 is the last of the three pages. It stays current and on screen well past the 15
    // frames after which a finished pack would have ended.
    EXPECT_EQ(layer.curindex(), 2);
    EXPECT_EQ(Frame(*scene.device).pixel(3, 3), PageColour(2));

    // An effect of 0 takes the growing mark away, so this pack may end after its sixth page.
    writePack(6, 0);
    // Another stamp than the first pack's, however coarse the file system's clock.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
    layer.FollowGrowingPack();
    EXPECT_FALSE(layer.growing());
    EXPECT_EQ(layer.pagecount(), 6);
    // Set when a page is current and its full colour is on screen in the same frame. The six
    // colours are all different, so a page still covered by the one before it does not count.
    std::vector<bool> shown(6, false);
    for (int frame = 0; frame < 200 && !layer.TranstionsComplete(); ++frame) {
        layer.shazzam_effect_all();
        layer.PrepareNextPage();
        const QRgb pixel = Frame(*scene.device).pixel(3, 3);
        for (int p = 3; p < 6; ++p)
            shown[p] = shown[p] || (layer.curindex() == p && pixel == PageColour(p));
    }
    EXPECT_TRUE(layer.TranstionsComplete());
    for (int p = 3; p < 6; ++p)
        EXPECT_TRUE(shown[p]) << "page " << p;
}

TEST(PageSequenceLayer, ALongPackShowsEveryPageWithOnlyAFewDecoded) {
    constexpr int kPages = 24;
    PageScene scene(kW, kH);
    const auto file = scene.Pack("pages.tpic", kPages, kW, kH);
    auto& layer = scene.layer;
    layer.set_FramePeriod(16);
    Load(layer, file, 11, 100, 0, false, "fade");
    ASSERT_TRUE(layer.startplay());
    std::vector<bool> shown(kPages, false);
    // 24 pages of five frames and the ending frame need 121, far below the limit of 960.
    for (int frame = 0; frame < 40 * kPages && !layer.TranstionsComplete(); ++frame) {
        layer.shazzam_effect_all();
        // Any five frames in a row include a multiple of 3, so this runs at least once during each
        // page's transition.
        if (frame % 3 == 0) layer.PrepareNextPage();  // the page thread, between some frames
        const QRgb pixel = Frame(*scene.device).pixel(3, 3);
        // The colours repeat after six pages, so page 6 looks like page 0; comparing the index as
        // well tells them apart.
        for (int p = 0; p < kPages; ++p)
            shown[p] = shown[p] || (layer.curindex() == p && pixel == PageColour(p));
        // Checked after each frame and not just at the end, so going over the limit even briefly
        // fails the test.
        ASSERT_LE(layer.DecodedPages(), PageStore::kDecodedPages) << "frame " << frame;
    }
    EXPECT_TRUE(layer.TranstionsComplete());
    for (int p = 0; p < kPages; ++p)
        EXPECT_TRUE(shown[p]) << "page " << p;
}

TEST(PageSequenceLayer, DeviceResetUsesTheKeptQuad) {
    // The layer covers only the left upper quarter of the 16 x 16 device, which leaves room to see
    // whether the quad has moved.
    PageScene scene(8, 8, 16, 16);
    const auto file = scene.Pack("pages.tpic", 1, 8, 8);
    auto& device = scene.device;
    auto& layer = scene.layer;
    Load(layer, file, 11, 100, 0, false, "fade");
    layer.ondevicelost();
    layer.set_x(8);
    // With x at 8 and a width of 16 the quad would cover pixel (12, 2) and leave (2, 2) free, the
    // reverse of what is checked below.
    layer.set_cx(16);  // not applied: no Initialize
    layer.ondevicereset();
    // Five frames at speed 100 take the fade to progress 100, so the page shows in its full
    // colour.
    for (int i = 0; i < 5; ++i)
        layer.shazzam_effect_all();
    const QImage frame = Frame(*device);
    EXPECT_EQ(frame.pixel(2, 2), PageColour(0));
    EXPECT_EQ(qAlpha(frame.pixel(12, 2)), 0);
}

}  // namespace
}  // namespace kav::layers
