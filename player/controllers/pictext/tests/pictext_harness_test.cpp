// The picture-and-text controller driven the way the renderer drives it: created through the factory,
// opened on an area of a program page, played, and drawn frame by frame into a software device.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "player/controllers/contract/testing/failing_draw_device.h"
#include "player/controllers/pictext/tests/pictext_harness.h"
#include "player/model/core/element_background.h"

namespace kav::controllers {
namespace {

using namespace kav::controllers::testing;

TEST(PicTextController, PlaysBothElementsPageByPageThroughAWholeLoop) {
    Harness h(PlaySetup{});
    EXPECT_EQ(h.controller().KindCode(), "1");
    EXPECT_EQ(h.Frame(), kBackdrop);  // nothing is drawn before play
    h.OpenAndPlay();
    ASSERT_TRUE(h.pictext().FHasPic());
    ASSERT_TRUE(h.RunOneLoop());
    EXPECT_TRUE(h.controller().playover());
    EXPECT_TRUE(h.pictext().F_finish());
    EXPECT_EQ(h.pictext().FPlayTimes(), 0);
    ASSERT_TRUE(h.RunUntil([&] { return h.seen_.size() >= 5; }));
    const std::vector<QRgb> expected{kPages[0][0], kPages[0][1], kPages[1][0], kPages[1][1], kPages[0][0]};
    EXPECT_EQ(std::vector<QRgb>(h.seen_.begin(), h.seen_.begin() + 5), expected);
}

struct ResultCase {
    const char* name;
    PlaySetup setup;
    bool raiseStopFlagAtEnd;
    int loops;
    bool playOver;       // after the loops
    int32_t playTimes;   // after the loops
    bool stoppedOnLast;  // the area stays on its last element
};

class PlayResultByMode : public ::testing::TestWithParam<ResultCase> {};

TEST_P(PlayResultByMode, EndOfTheListFollowsThePlayMode) {
    const ResultCase& c = GetParam();
    Harness h(c.setup);
    h.OpenAndPlay();
    for (int loop = 0; loop < c.loops; ++loop) {
        if (c.raiseStopFlagAtEnd && loop == c.loops - 1) h.raiseStopOnPumpAfterPlayOver_ = true;
        ASSERT_TRUE(h.RunOneLoop()) << "loop " << loop;
    }
    EXPECT_EQ(h.controller().playover(), c.playOver);
    EXPECT_EQ(h.pictext().FPlayTimes(), c.playTimes);
    EXPECT_EQ(h.pictext().AtListEnd(), c.stoppedOnLast);
    if (c.stoppedOnLast) {
        EXPECT_EQ(h.pictext().fplayid(), 2);
        EXPECT_FALSE(h.pictext().FOneElementBusy());
    }
}

// setup: mode, governing, zone times, main times, programs, areas
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayResultByMode,
    ::testing::Values(
        ResultCase{"RepeatModeRunsOnWithoutPlayOver", {0, true, 1, 1, 3, 3}, false, 3, false, 0, false},
        ResultCase{"GoverningAreaCountsItsRuns", {1, true, 3, 1, 1, 2}, false, 2, false, 2, false},
        ResultCase{"GoverningAreaReportsAtItsCount", {1, true, 2, 1, 1, 2}, false, 2, true, 2, false},
        ResultCase{"OtherAreaNeverReports", {1, false, 1, 1, 1, 2}, false, 3, false, 0, false},
        ResultCase{"ThroughModeOneProgramStartsAgain", {2, true, 1, 2, 1, 1}, false, 2, true, 0, false},
        ResultCase{"ThroughModeSingleAreaStopsOnLast", {2, true, 1, 1, 2, 1}, false, 1, true, 0, true},
        ResultCase{"SeveralAreasWithoutStopStartAgain", {2, true, 1, 1, 2, 3}, false, 1, true, 0, false},
        ResultCase{"SeveralAreasSeeTheStopAndStay", {2, true, 1, 1, 2, 3}, true, 1, true, 0, true}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return info.param.name; });

TEST(PicTextController, TextElementBackgroundShowsThroughTransparentPages) {
    Harness h(PlaySetup{.elements = 1});
    // One page pack of see-through pages and an element background of one colour.
    h.WritePack("elem0.txfpic", {0x00000000u});
    kav::model::ElementBackground background;
    background.FBkground = true;
    background.FBkShowMode = kav::model::kBackgroundColour;
    background.FBkColor = 0x0000FF;  // GDI red
    background.FBkAlpha = 100;
    h.env_.elementBackground = [&](const kav::model::TElement&) { return &background; };
    h.OpenAndPlay();
    ASSERT_TRUE(h.RunUntil([&] { return h.Frame() == 0xFFFF0000u; }));
    h.env_.elementBackground = nullptr;
}

TEST(PicTextController, ContentDrawThatThrowsShowsTheAreaCyanForThatFrame) {
    Harness h(PlaySetup{.mode = 0});
    auto device = std::make_shared<testing::FailingDrawDevice>(h.device_);
    // Held on the first element once its pages are over: the area draws its kept picture itself
    // (the page layer keeps failures of its own draws to itself).
    h.controller().set_playstatic(true);
    h.OpenAndPlay(device);
    ASSERT_TRUE(
        h.RunUntil([&] { return h.seen_.size() >= 2 && h.pictext().D3D_bmplist()->TranstionsComplete(); }));
    ASSERT_EQ(h.Frame(), kPages[0][1]);
    const size_t logged = h.LogCount();
    device->FailNextDraw();
    h.Frame();
    ASSERT_EQ(device->Failures(), 1);
    // The whole area, and nothing around it, is opaque cyan in that frame.
    const QImage frame = h.BackBufferImage();
    for (const QPoint p :
         {QPoint(kLeft, kTop), QPoint(kLeft + kW - 1, kTop + kH - 1), QPoint(kLeft + kW / 2, kTop + kH / 2)})
        EXPECT_EQ(frame.pixel(p), 0xFF00FFFFu) << p.x() << "," << p.y();
    EXPECT_EQ(frame.pixel(kLeft - 1, kTop), kBackdrop);
    EXPECT_EQ(frame.pixel(kLeft + kW, kTop + kH - 1), kBackdrop);
    const auto log = h.Log();
    EXPECT_EQ(
        std::count(log.begin() + static_cast<std::ptrdiff_t>(logged), log.end(), "pictext render error"), 1);
    // The next frame draws the content again.
    EXPECT_EQ(h.Frame(), kPages[0][1]);
    EXPECT_EQ(device->Failures(), 1);
}

TEST(PicTextController, FinalQuadCarriesTheAreaOpacity) {
    Harness h(PlaySetup{.alpha = 80});
    h.OpenAndPlay();
    h.controller().refreshfinalpositionnew(1, 2, 30, 20);
    const auto& v = h.pictext().area().final_vertices();
    for (const auto& vertex : v)
        EXPECT_EQ(vertex.color >> 24, 204u);
    EXPECT_EQ(v[2].x, 31.0f);
    EXPECT_EQ(v[2].y, 22.0f);
}

TEST(PicTextController, PlaceholderReportsAfterItsTicksAndShowsTheAreaName) {
    Harness h(PlaySetup{.elements = 0});
    h.OpenAndPlay();
    ASSERT_TRUE(h.pictext().FHasNull());
    EXPECT_EQ(h.pictext().fcurplaystyle(), 99);
    EXPECT_TRUE(h.pictext().FOneElementBusy());
    EXPECT_EQ(h.Frame(), 0xFF000000u);  // the black placeholder picture
    ASSERT_TRUE(h.RunUntil([&] { return h.controller().playover(); }));
    EXPECT_TRUE(h.pictext().placeholderRunning());
}

TEST(PicTextController, PlaceholderNeverReportsInRepeatMode) {
    Harness h(PlaySetup{.mode = 0, .elements = 0});
    h.page_.FPlayTime = 1;  // five ticks per report if it reported
    h.OpenAndPlay();
    ASSERT_TRUE(h.RunUntil([&] { return h.Elapsed() > std::chrono::seconds(30); }));
    EXPECT_FALSE(h.controller().playover());
}

TEST(PicTextController, StopBeforeThePlaceholderTicksReturnsAndEndsIt) {
    Harness h(PlaySetup{.elements = 0});
    h.OpenAndPlay();
    h.flags_.Set(0, true);
    h.controller().Stop_new();
    EXPECT_FALSE(h.pictext().placeholderRunning());
    EXPECT_TRUE(h.controller().Stoped());
}

TEST(PicTextController, DeviceLossWhilePausedKeepsThePlaceholderPaused) {
    Harness h(PlaySetup{.elements = 0});
    h.OpenAndPlay();
    h.controller().pause();
    // The placeholder may have counted its share before the pause took hold; the report it makes
    // for it comes at its next tick, paused or not, and is cleared once that tick has passed.
    const auto paused = h.Elapsed();
    ASSERT_TRUE(h.RunUntil([&] { return h.Elapsed() - paused > std::chrono::seconds(10); }));
    h.controller().set_playover(false);
    h.controller().ondevicelost();
    h.device_->RaiseDeviceLost(true);
    h.device_->Reset({kScreen, kScreen, kav::d3d::Format::A8R8G8B8, nullptr});
    h.device_->SetRenderStates(kav::d3d::RenderStates::Player());
    h.controller().ondevicereset();
    const auto before = h.Elapsed();
    ASSERT_TRUE(h.RunUntil([&] { return h.Elapsed() - before > std::chrono::seconds(10); }));
    EXPECT_FALSE(h.controller().playover());
    h.controller().play();
    ASSERT_TRUE(h.RunUntil([&] { return h.controller().playover(); }));
}

TEST(PicTextController, StopNeverHangsWhenTheStopFlagIsNotRaisedOrThreadsHaveEnded) {
    Harness h(PlaySetup{});
    h.env_.waitBound = std::chrono::seconds(2);
    h.OpenAndPlay();
    ASSERT_TRUE(h.RunUntil([&] { return h.pictext().fplayid() == 1; }));
    h.controller().Stop_new();  // the flag is still clear: the bounded wait gives up
    EXPECT_TRUE(h.controller().Stoped());
    EXPECT_EQ(h.Frame(), kBackdrop);  // nothing is drawn once stopped
    h.flags_.Set(0, true);
    h.controller().Stop_new();  // again, with every thread already ended
    const auto log = h.Log();
    EXPECT_NE(std::find(log.begin(), log.end(), "0_mutilfile thread look destroy"), log.end());
}

TEST(PicTextController, StartingWhileTheStopFlagIsUpLogsAndPlaysNothing) {
    Harness h(PlaySetup{});
    h.flags_.Set(0, true);
    h.OpenAndPlay();
    EXPECT_FALSE(h.pictext().FOneElementBusy());
    const auto log = h.Log();
    EXPECT_NE(std::find(log.begin(), log.end(), "0_playstatic"), log.end());
}

TEST(PicTextController, HoldKeepsTheFinishedElementOnScreenUntilItIsLifted) {
    Harness h(PlaySetup{.mode = 0});
    // Held before the play starts.
    h.controller().set_playstatic(true);
    h.OpenAndPlay();
    EXPECT_TRUE(h.pictext().playstatic());
    // The first element shows both pages and completes.
    ASSERT_TRUE(
        h.RunUntil([&] { return h.seen_.size() >= 2 && h.pictext().D3D_bmplist()->TranstionsComplete(); }));
    // Long after its end (hundreds of passes of the page thread and the watcher) it is still on screen,
    // in every frame.
    const auto completed = h.Elapsed();
    std::vector<QRgb> otherFrames;
    ASSERT_TRUE(h.PumpUntil([&] { return h.Elapsed() - completed > std::chrono::seconds(20); },
                            [&] {
                                const QRgb c = h.Frame();
                                if (c != kPages[0][1]) otherFrames.push_back(c);
                            }));
    EXPECT_TRUE(otherFrames.empty()) << otherFrames.size() << " frames, the first " << std::hex
                                     << otherFrames.front();
    EXPECT_EQ(h.pictext().fplayid(), 0);
    EXPECT_TRUE(h.pictext().FOneElementBusy());
    EXPECT_EQ(h.seen_, (std::vector<QRgb>{kPages[0][0], kPages[0][1]}));
    EXPECT_EQ(h.Frame(), kPages[0][1]);  // the element's last page stays
    // Lifted: the area goes on with the next element.
    h.controller().set_playstatic(false);
    ASSERT_TRUE(h.RunUntil([&] { return h.seen_.size() >= 3; }));
    EXPECT_EQ(h.seen_[2], kPages[1][0]);
    EXPECT_EQ(h.pictext().fplayid(), 1);
}

}  // namespace
}  // namespace kav::controllers
