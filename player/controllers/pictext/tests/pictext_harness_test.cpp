// The picture-and-text controller driven the way the renderer drives it: created through the factory,
// opened on an area of a program page, played, and drawn frame by frame into a software device.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QThread>
#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/d3d/d3dx.h"
#include "platform/d3d/software_device.h"
#include "platform/win/clock.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/contract/testing/area_rig.h"
#include "player/controllers/contract/testing/paced_clock.h"
#include "player/controllers/pictext/mctrl_pictext.h"
#include "player/foundation/pagepack/page_pack_writer.h"
#include "player/model/core/element_background.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "testing/temp_program_folder.h"

namespace kav::controllers {
namespace {

constexpr int kScreen = 64;
constexpr int kW = 40, kH = 30;
constexpr int kLeft = 8, kTop = 10;
constexpr QRgb kPages[2][2] = {{0xFFFF0000u, 0xFF00FF00u}, {0xFF0000FFu, 0xFFFFFF00u}};
constexpr QRgb kBackdrop = 0xFF808080u;

std::vector<std::byte> Png(QRgb colour, int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const auto* data = reinterpret_cast<const std::byte*>(bytes.constData());
    return {data, data + bytes.size()};
}

kav::foundation::TransitionList FadeList() {
    return kav::foundation::TransitionList::Parse(R"({"TransitionVersion":"1","TransitionCount":2,
        "Transitionlist":[{"TransitionName":"A","Transitionindex":0},{"TransitionName":"B","Transitionindex":1}],
        "TransitionDirection":[{"Transitionindex":0,"Direction":[{"Name":"a","FxName":"fade"}]},
          {"Transitionindex":1,"Direction":[{"Name":"a","FxName":"fade"}]}]})");
}

struct PlaySetup {
    int32_t mode = 2;
    bool governing = true;
    int32_t zoneTimes = 1;
    int32_t mainTimes = 1;
    int32_t proCount = 1;
    int32_t areas = 1;
    int32_t elements = 2;
    int32_t alpha = 100;
};

// One program page with a text area (and further empty areas), its page packs, a device and the
// controller, and the renderer's frame loop. The area's threads run on a clock that moves one frame
// period with every frame drawn.
class Harness : testing::ProgramHome, public testing::AreaRig {
  public:
    explicit Harness(const PlaySetup& s) {
        factory_.Register("text", [] { return std::make_unique<kav::model::TElement>(); });
        page_.FPlayMode = s.mode;
        page_.FPlayZoneTimes = s.zoneTimes;
        page_.FPlayMainTimes = s.mainTimes;
        page_.FPlayZoneUsid = s.governing ? "area-0" : "area-other";
        for (int a = 0; a < s.areas; ++a)
            AddArea("text", a, kLeft, kTop, kW, kH).SetECuniqulid("area-" + std::to_string(a));
        area().SetAlpha(s.alpha);
        area().SetPName("Area one");
        for (int e = 0; e < s.elements; ++e) {
            const std::string id = "elem" + std::to_string(e);
            auto* element = area().AddItem("e" + std::to_string(e), "text", "pid", id);
            element->SetStunt(1);  // the fade
            element->SetSpeed(2);  // 16 per frame
            element->SetInterval(1);
            kav::foundation::TinerFile_head head;
            head.Count = 2;
            head.Width = kW;
            head.Height = kH;
            const std::vector<std::vector<std::byte>> pages{Png(kPages[e % 2][0], kW, kH),
                                                            Png(kPages[e % 2][1], kW, kH)};
            kav::foundation::WritePagePackFile(cache_.path() / (id + ".txfpic"), head, pages);
        }
        transitions_ = FadeList();
        env_.processMessages = [this] {
            if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
                QCoreApplication::processEvents();
            } else if (raiseStopOnPumpAfterPlayOver_ && controller_->playover()) {
                // The renderer's stop arrives while the area waits after its play-over.
                flags_.Set(0, true);
            }
        };
        env_.clock = &frameClock_;
        frameClock_.SetPump([] { QCoreApplication::processEvents(); });
        env_.cacheFolder = cache_.path();
        env_.transitions = &transitions_;
        env_.random = std::make_shared<kav::foundation::ReseededRandomSource>();
        env_.framePeriod = 100;
        env_.areaNullTime = 1;
        env_.waitBound = std::chrono::hours(1000);
        CreateController(kScreen, "text", RegisterPicTextController, s.proCount);
    }

    // The controller reaches transitions_ and raiseStopOnPumpAfterPlayOver_: it stops before they go.
    ~Harness() { StopController(); }

    TMCtrlPicText& pictext() { return static_cast<TMCtrlPicText&>(*controller_); }
    TAreaController& controller() { return *controller_; }

    // One frame of the renderer for the area's own entry, a frame period after the last; answers the
    // colour at the area's centre.
    QRgb Frame() {
        EXPECT_TRUE(frameClock_.Advance(std::chrono::milliseconds(env_.framePeriod)))
            << "a thread of the area did not come back to its sleep";
        QCoreApplication::processEvents();
        ClearFrame(kBackdrop);
        controller_->setcopyinfo({kLeft, kTop, kW, kH, -1, false});
        controller_->refreshfinalposition(kLeft, kTop);
        controller_->draw2DSence(true);
        ++frames_;
        return BackBufferImage().pixel(kLeft + kW / 2, kTop + kH / 2);
    }

    // Draws frames until `done` holds; false when it did not before the test deadline.
    template <typename Pred>
    bool RunUntil(Pred done) {
        return PumpUntil(done, [this] { NotePage(Frame()); });
    }

    // A page counts once a frame shows exactly its colour (a frame between pages shows a blend or the
    // backdrop).
    void NotePage(QRgb c) {
        if (std::find(std::begin(kPages[0]), std::end(kPages[0]), c) != std::end(kPages[0]) ||
            std::find(std::begin(kPages[1]), std::end(kPages[1]), c) != std::end(kPages[1])) {
            if (seen_.empty() || seen_.back() != c) seen_.push_back(c);
        }
    }

    // Plays until the controller has come back to element 0 from the last element (one whole loop),
    // or until the area has stopped on its last element.
    bool RunOneLoop() {
        bool wasLast = false;
        return RunUntil([&] {
            const int id = pictext().fplayid();
            if (id >= 1) wasLast = true;
            return (wasLast && id == 0 && pictext().FOneElementBusy()) || pictext().AtListEnd();
        });
    }

    // Time the area's clock has moved since the harness was made.
    std::chrono::nanoseconds Elapsed() const { return frameClock_.Elapsed(); }

    testing::PacedClock frameClock_;
    kav::foundation::TransitionList transitions_;
    std::vector<QRgb> seen_;
    int frames_ = 0;
    std::atomic<bool> raiseStopOnPumpAfterPlayOver_{false};
};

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
    kav::foundation::TinerFile_head head;
    head.Count = 1;
    head.Width = kW;
    head.Height = kH;
    const std::vector<std::vector<std::byte>> pages{Png(0x00000000u, kW, kH)};
    kav::foundation::WritePagePackFile(h.cache_.path() / "elem0.txfpic", head, pages);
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
