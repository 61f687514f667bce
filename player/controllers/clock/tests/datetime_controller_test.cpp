// The clock and timer controller driven the way the renderer drives it: created through the factory
// (or directly with a chosen "gStaticTime"), opened on an area of a program page, played, and drawn
// frame by frame into a software device. The clock thread's one-second sleeps wait for the test to
// let each cycle go, so every cycle is one known second of the test clock.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QImage>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/d3d/d3dx.h"
#include "platform/d3d/software_device.h"
#include "platform/win/clock.h"
#include "player/controllers/clock/mctrl_datetime.h"
#include "player/controllers/clock/tests/picture_area_rig.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/model/clock/datetime_element.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "player/model/timer/timer_element.h"
#include "testing/temp_program_folder.h"

namespace kav::controllers {
namespace {

using namespace std::chrono_literals;
using testing_support::InkCount;
using testing_support::PictureAreaRig;

constexpr int kScreen = testing_support::kRigScreen;
constexpr int kLeft = testing_support::kRigLeft, kTop = testing_support::kRigTop;
constexpr int kW = testing_support::kRigW, kH = testing_support::kRigH;
constexpr QRgb kBackdrop = testing_support::kRigBackdrop;

kav::win::Clock::WallTime At(QDate date, QTime time) {
    return kav::win::Clock::WallTime(std::chrono::milliseconds(QDateTime(date, time).toMSecsSinceEpoch()));
}

// Whether the frame shows exactly the picture `png` over the backdrop: ink where the picture has ink,
// in the picture's colour where it is opaque, the backdrop elsewhere.
::testing::AssertionResult ShowsPicture(const QImage& frame, const QByteArray& png) {
    QImage picture;
    if (!picture.loadFromData(png, "PNG")) return ::testing::AssertionFailure() << "no picture";
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    if (picture.size() != frame.size()) return ::testing::AssertionFailure() << "size";
    int ink = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const int alpha = qAlpha(picture.pixel(x, y));
            ink += alpha != 0;
            if ((frame.pixel(x, y) != kBackdrop) != (alpha != 0) ||
                (alpha == 255 && frame.pixel(x, y) != picture.pixel(x, y))) {
                return ::testing::AssertionFailure() << "pixel " << x << "," << y;
            }
        }
    }
    if (ink < 20) return ::testing::AssertionFailure() << "only " << ink << " pixels of ink";
    return ::testing::AssertionSuccess();
}

void DigitalTimeAlone(kav::model::TMDateTimeN& clock) {
    // "15:30:00" in red.
    clock.FDisplayMode = 2;
    clock.FShowYMD = false;
    clock.FShowWeek = false;
    clock.FTimeSingal = true;
    clock.FHNSStyle = 2;
    clock.FTimeFont.size = 14;
}

void CountDownToMidnight(kav::model::TMTimer& timer) {
    timer.FArriveDate = "2024-03-06";
    timer.FArriveTime = "00:00:00";
    // "08h29m59s": one-letter units keep the text narrow in whatever font stands in for the
    // element's default one, so the changing seconds always lie inside the area.
    timer.FText.showDay = false;
    timer.FText.hourUnit = "h";
    timer.FText.minuteUnit = "m";
    timer.FText.secondUnit = "s";
    timer.FText.showHour = true;
    timer.FText.showMinute = true;
    timer.FText.showSecond = true;
    timer.FMFont.size = 12;
}

struct AreaSetup {
    std::string type = "datetime";
    bool withElement = true;
    int32_t mode = 2;
    bool governing = true;
    int32_t zoneTimes = 1;
    int32_t mainTimes = 1;
    int32_t playTime = 600;
    int32_t border = 0;
    int32_t alpha = 100;
    int32_t staticTime = -1;            // through the factory (the setting's default) when negative
    int32_t environmentStaticTime = 0;  // the environment's "gStaticTime" when above 0
};

// One program page with a clock or timer area, a device, the controller and the renderer's frames.
class ClockHarness : public PictureAreaRig {
  public:
    explicit ClockHarness(const AreaSetup& s) : PictureAreaRig(At(QDate(2024, 3, 5), QTime(15, 30, 0))) {
        factory_.Register("datetime", [this] { return std::make_unique<kav::model::TMDateTimeN>(clock_); });
        factory_.Register("timer", [this] { return std::make_unique<kav::model::TMTimer>(clock_); });
        factory_.Register("text", [] { return std::make_unique<kav::model::TElement>(); });
        auto* element = MakePage({s.type, s.withElement, s.mode, s.governing, s.zoneTimes, s.mainTimes,
                                  s.playTime, s.border, s.alpha});
        if (auto* clock = dynamic_cast<kav::model::TMDateTimeN*>(element)) DigitalTimeAlone(*clock);
        if (auto* timer = dynamic_cast<kav::model::TMTimer*>(element)) CountDownToMidnight(*timer);
        if (s.environmentStaticTime > 0) env_.gStaticTime = s.environmentStaticTime;

        if (s.staticTime < 0) {
            ControllerFactory factory;
            RegisterClockController(factory);
            SetController(factory.CreateForElementType(s.type == "text" ? "datetime" : s.type, env_));
        } else {
            SetController(std::make_unique<TMCtrlDatetime>(env_, s.staticTime));
        }
    }

    TMCtrlDatetime& datetime() { return static_cast<TMCtrlDatetime&>(*controller_); }
    int32_t datetime_counted() const {
        auto* t = static_cast<const TMCtrlDatetime&>(*controller_).fshowthread();
        return t ? t->FPlayTimeCount.load() : -1;
    }
};

// Gives the timer element its own background: plain blue at `alpha` percent.
void BlueBackground(ClockHarness& h, int32_t alpha = 100) {
    auto& background = h.element<kav::model::TMTimer>().FBackground;
    background.FBkground = true;
    background.FBkShowMode = kav::model::kBackgroundColour;
    background.FBkColor = 0xFF0000;  // GDI blue
    background.FBkAlpha = alpha;
}

TEST(DatetimeController, ClockAreaShowsTheCurrentTimeAndChangesEverySecond) {
    ClockHarness h(AreaSetup{});
    EXPECT_EQ(h.controller().KindCode(), "3");
    EXPECT_EQ(h.controller().WinHandle(), 0u);
    h.Open();
    EXPECT_EQ(InkCount(h.Frame()), 0);  // nothing before play
    h.controller().play();
    ASSERT_TRUE(h.clock_.WaitForSleeps(1));
    EXPECT_EQ(h.clock_.lastSleep(), 1s);

    // The frame shows exactly the picture of 15:30:00, drawn afresh by another element.
    kav::model::TMDateTimeN reference(h.clock_);
    DigitalTimeAlone(reference);
    reference.SetWidth(kW);
    reference.SetHeight(kH);
    reference.getpngbitmap(true);
    const QImage first = h.Frame();
    EXPECT_TRUE(ShowsPicture(first, reference.Pngstream()));
    EXPECT_EQ(h.Frame(), first);  // no new second, no new picture

    ASSERT_TRUE(h.clock_.Step());
    const QImage second = h.Frame();
    EXPECT_NE(second, first);
    reference.getpngbitmap(true);  // 15:30:01
    EXPECT_TRUE(ShowsPicture(second, reference.Pngstream()));
}

TEST(DatetimeController, PictureThatTakes300MsStillComesOnceASecond) {
    ClockHarness h(AreaSetup{.mode = 2, .mainTimes = 1, .staticTime = 3});
    h.clock_.SetWorkerReadCost(300ms);
    const auto start = h.clock_.Now();
    h.OpenAndPlay();
    EXPECT_EQ(h.clock_.lastSleep(), 700ms);
    kav::model::TMDateTimeN reference(h.clock_);
    DigitalTimeAlone(reference);
    reference.SetWidth(kW);
    reference.SetHeight(kH);
    for (int second = 0; second < 3; ++second) {
        if (second > 0) {
            ASSERT_TRUE(h.clock_.Step());
        }
        // Each cycle is one second of the clock: 300 ms to build and 700 ms of sleep.
        EXPECT_EQ(h.clock_.lastSleep(), 700ms);
        EXPECT_EQ(h.clock_.Now() - start, std::chrono::milliseconds(second * 1000 + 300));
        reference.getpngbitmap(true);  // at the time the cycle read
        EXPECT_TRUE(ShowsPicture(h.Frame(), reference.Pngstream())) << second;
    }
    // Three counted seconds end the area's share.
    EXPECT_FALSE(h.controller().playover());
    ASSERT_TRUE(h.clock_.Step());
    EXPECT_TRUE(h.controller().playover());
}

TEST(DatetimeController, TimerAreaCountsDownOnePictureASecond) {
    ClockHarness h(AreaSetup{.type = "timer"});
    h.OpenAndPlay();
    kav::model::TMTimer reference(h.clock_);
    CountDownToMidnight(reference);
    reference.SetWidth(kW);
    reference.SetHeight(kH);
    // The whole text fits the area in the font that the system gives for the element's font name.
    ASSERT_LE(QFontMetrics(reference.FMFont.ToQFont())
                  .horizontalAdvance(QString::fromStdString(reference.FormatTimerText())),
              kW);
    QImage previous;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            ASSERT_TRUE(h.clock_.Step());
        }
        const QImage frame = h.Frame();
        reference.getpngbitmap();
        EXPECT_TRUE(ShowsPicture(frame, reference.Pngstream())) << i;
        if (i > 0) {
            EXPECT_NE(frame, previous) << i;
        }
        previous = frame;
    }
    EXPECT_EQ(h.datetime_counted(), 3);
}

struct OverCase {
    const char* name;
    AreaSetup setup;
    int share;  // U x R: counted seconds until the report
    bool reports;
};

class PlayOverByMode : public ::testing::TestWithParam<OverCase> {};

TEST_P(PlayOverByMode, AreaReportsAfterItsShareOfWholeSeconds) {
    const OverCase& c = GetParam();
    ClockHarness h(c.setup);
    h.OpenAndPlay();
    // Whether the area governs the count is decided by its own id against the page's.
    EXPECT_EQ(h.datetime().FZoneID(), "area-0");
    ASSERT_TRUE(h.clock_.Steps(c.share - 1));
    EXPECT_FALSE(h.controller().playover());
    ASSERT_TRUE(h.clock_.Step());
    EXPECT_EQ(h.controller().playover(), c.reports);
    if (!c.reports) return;
    // The count starts again; cleared by the renderer, the area reports after another share.
    EXPECT_EQ(h.datetime_counted(), 0);
    h.controller().set_playover(false);
    ASSERT_TRUE(h.clock_.Steps(c.share - 1));
    EXPECT_FALSE(h.controller().playover());
    ASSERT_TRUE(h.clock_.Step());
    EXPECT_TRUE(h.controller().playover());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayOverByMode,
    ::testing::Values(
        // The setting's default of 30 seconds, play mode 2, main times 2: after 60 seconds.
        OverCase{"ThroughModeDefaultSetting", {.mode = 2, .mainTimes = 2}, 60, true},
        OverCase{"ThroughModeEnvironmentSetting",
                 {.mode = 2, .mainTimes = 2, .environmentStaticTime = 4},
                 8,
                 true},
        OverCase{"ThroughModeTimer", {.type = "timer", .mode = 2, .mainTimes = 3, .staticTime = 2}, 6, true},
        OverCase{"GoverningAreaUsesZoneTimes",
                 {.mode = 1, .governing = true, .zoneTimes = 4, .mainTimes = 1, .staticTime = 1},
                 4,
                 true},
        OverCase{"OtherAreaUsesMainTimes",
                 {.mode = 1, .governing = false, .zoneTimes = 4, .mainTimes = 2, .staticTime = 1},
                 2,
                 true},
        OverCase{"TimedPlayNeverReports", {.mode = 0, .playTime = 1, .staticTime = 1}, 40, false}),
    [](const ::testing::TestParamInfo<OverCase>& info) { return info.param.name; });

TEST(DatetimeController, PauseKeepsThePictureAndTheCount) {
    ClockHarness h(AreaSetup{.mode = 2, .mainTimes = 1, .staticTime = 3});
    h.OpenAndPlay();
    ASSERT_TRUE(h.clock_.Step());
    const QImage atPause = h.Frame();
    h.controller().pause();
    EXPECT_TRUE(h.controller().Paused());
    ASSERT_TRUE(h.clock_.Steps(5));
    EXPECT_EQ(h.Frame(), atPause);
    EXPECT_EQ(h.datetime_counted(), 1);
    EXPECT_FALSE(h.controller().playover());

    h.controller().play();
    EXPECT_FALSE(h.controller().Paused());
    ASSERT_TRUE(h.clock_.Step());  // the current time again within a second
    EXPECT_NE(h.Frame(), atPause);
    ASSERT_TRUE(h.clock_.Step());
    EXPECT_TRUE(h.controller().playover());  // three counted seconds: one before, two after
}

TEST(DatetimeController, PauseBeforeTheFirstPlayStillStartsTheClock) {
    ClockHarness h(AreaSetup{});
    h.Open();
    h.controller().pause();
    h.controller().play();
    EXPECT_FALSE(h.controller().Paused());
    ASSERT_TRUE(h.clock_.WaitForSleeps(1));
    EXPECT_GT(InkCount(h.Frame()), 20);
}

TEST(DatetimeController, PictureThatCannotBeBuiltKeepsThePreviousOne) {
    ClockHarness h(AreaSetup{});
    h.OpenAndPlay();
    const QImage before = h.Frame();
    h.element<kav::model::TMDateTimeN>().FHNSStyle = 99;  // a template the catalog lacks
    ASSERT_TRUE(h.clock_.Steps(2));
    EXPECT_EQ(h.Frame(), before);
    EXPECT_EQ(h.datetime_counted(), 2);  // the cycles go on
}

TEST(DatetimeController, StopEndsTheThreadAndReturns) {
    ClockHarness h(AreaSetup{});
    h.OpenAndPlay();
    ASSERT_TRUE(h.clock_.Step());
    h.flags_.Set(0, true);
    h.controller().Stop_new();  // the thread is asleep in its cycle: the stop wakes it
    EXPECT_TRUE(h.controller().Stoped());
    EXPECT_EQ(h.datetime().fshowthread(), nullptr);
    EXPECT_EQ(InkCount(h.Frame()), 0);  // nothing is drawn once stopped
    h.controller().Stop_new();          // a second stop finds nothing left to end
}

TEST(DatetimeController, StopWithoutTheStopFlagGivesUpAfterTheBound) {
    ClockHarness h(AreaSetup{});
    h.env_.waitBound = 2s;
    h.OpenAndPlay();
    h.controller().Stop_new();
    EXPECT_EQ(h.datetime().fshowthread(), nullptr);
}

TEST(DatetimeController, StopFlagUpBeforePlayStartsNoThread) {
    ClockHarness h(AreaSetup{});
    h.Open();
    h.flags_.Set(0, true);
    h.controller().play();
    EXPECT_EQ(h.datetime().fshowthread(), nullptr);
    EXPECT_EQ(InkCount(h.Frame()), 0);
}

TEST(DatetimeController, SecondPlayWhileRunningKeepsOneThread) {
    ClockHarness h(AreaSetup{});
    h.OpenAndPlay();
    const threadtimeshow* first = h.datetime().fshowthread();
    h.controller().play();
    EXPECT_EQ(h.datetime().fshowthread(), first);
    ASSERT_TRUE(h.clock_.Step());
    EXPECT_EQ(h.datetime().fshowthread()->cycles.load(), 2);
}

TEST(DatetimeController, AreaOfAnotherTypeShowsNothing) {
    ClockHarness h(AreaSetup{.type = "text", .border = 2});
    h.Open();
    EXPECT_FALSE(h.controller().Opened());
    EXPECT_FALSE(h.datetime().FHasPic());
    h.controller().play();
    EXPECT_EQ(h.datetime().fshowthread(), nullptr);
    EXPECT_EQ(InkCount(h.Frame()), 0);
}

TEST(DatetimeController, AreaWithoutElementShowsItsBorderAndCountsItsShare) {
    ClockHarness h(AreaSetup{.withElement = false, .mode = 2, .mainTimes = 2, .border = 2, .staticTime = 1});
    h.OpenAndPlay();
    const QImage frame = h.Frame();
    EXPECT_EQ(frame.pixel(1, 1), 0xFF00FF00u);
    EXPECT_EQ(frame.pixel(kW / 2, kH / 2), kBackdrop);
    ASSERT_TRUE(h.clock_.Steps(2));
    EXPECT_TRUE(h.controller().playover());
}

TEST(DatetimeController, HalfTransparentBackgroundBuildsUpBecauseTheAreaIsNotCleared) {
    ClockHarness h(AreaSetup{.type = "timer"});
    BlueBackground(h, 50);
    h.OpenAndPlay();
    ASSERT_TRUE(h.datetime().fshow_bkpic());
    // A corner without timer ink: the blue gets stronger frame by frame over the first black.
    const QRgb first = h.Frame().pixel(1, 1);
    const QRgb second = h.Frame().pixel(1, 1);
    EXPECT_GT(qBlue(first), 0);
    EXPECT_GT(qBlue(second), qBlue(first));
    EXPECT_EQ(qRed(second), 0);
}

TEST(DatetimeController, OpaqueBackgroundStartsEveryFrameFromTheBackground) {
    ClockHarness h(AreaSetup{.type = "timer"});
    BlueBackground(h, 100);
    h.OpenAndPlay();
    const QImage first = h.Frame();
    EXPECT_EQ(first.pixel(1, 1), 0xFF0000FFu);
    EXPECT_EQ(h.Frame(), first);
}

// A copy fitted into a box twice as high as the area shows bars above and below it: in the copy
// background colour when the entry asks for one, else black.
TEST(DatetimeController, FittedCopyBarsTakeTheCopyBackgroundColour) {
    const struct {
        bool pcopybk;
        int32_t pcopybkcolor;
        QRgb bar;
    } cases[] = {
        {true, 0x0000FF, 0xFFFF0000u}, {true, 0x00FF00, 0xFF00FF00u}, {false, 0x0000FF, 0xFF000000u}};
    for (const auto& c : cases) {
        ClockHarness h(AreaSetup{.type = "timer"});
        BlueBackground(h);
        h.OpenAndPlay();
        h.Frame();
        h.device_->SetRenderTarget(h.device_->GetBackBuffer());
        h.device_->Clear({}, kBackdrop);
        const int copyW = kW, copyH = kH * 2;
        CopyEntry entry{0, 0, copyW, copyH, 1, true, c.pcopybkcolor, c.pcopybk};
        h.controller().setcopyinfo(entry);
        h.controller().refreshfinalpositionnew(0, 0, copyW, copyH);
        h.controller().draw2DSence(false);
        const QImage frame = kav::d3d::SurfaceToImage(*h.device_->GetBackBuffer());
        EXPECT_EQ(frame.pixel(copyW / 2, 1), c.bar) << c.pcopybkcolor << " " << c.pcopybk;
        EXPECT_EQ(frame.pixel(copyW / 2, copyH - 2), c.bar) << c.pcopybkcolor << " " << c.pcopybk;
        // The picture's top-left corner, clear of the timer's text: the blue background.
        EXPECT_EQ(frame.pixel(1, copyH / 4 + 1), 0xFF0000FFu);
    }
}

TEST(DatetimeController, CopyEntryShowsTheAreaStretchedIntoItsBox) {
    ClockHarness h(AreaSetup{.type = "timer"});
    BlueBackground(h);
    h.OpenAndPlay();
    h.Frame();  // the own entry comes first in the frame, then the copy
    h.device_->SetRenderTarget(h.device_->GetBackBuffer());
    h.device_->Clear({}, kBackdrop);
    constexpr int kCopyW = kW / 2, kCopyH = kH / 2;
    h.controller().setcopyinfo({0, 0, kCopyW, kCopyH, 0, true});
    h.controller().refreshfinalpositionnew(0, 0, kCopyW, kCopyH);
    h.controller().draw2DSence(false);
    const QImage frame = kav::d3d::SurfaceToImage(*h.device_->GetBackBuffer());
    EXPECT_EQ(frame.pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(frame.pixel(kCopyW - 1, kCopyH - 1), 0xFF0000FFu);
    EXPECT_EQ(frame.pixel(kCopyW, kCopyH / 2), kBackdrop);
    EXPECT_EQ(frame.pixel(kCopyW / 2, kCopyH), kBackdrop);
}

TEST(DatetimeController, FinalAndInnerQuadsCarryTheAreaOpacity) {
    ClockHarness h(AreaSetup{.border = 3, .alpha = 80});
    h.Open();
    h.controller().refreshfinalpositionnew(1, 2, 30, 20);
    for (const auto& v : h.datetime().area().final_vertices())
        EXPECT_EQ(v.color >> 24, 204u);
    for (const auto& v : h.datetime().inner_vertices())
        EXPECT_EQ(v.color >> 24, 204u);
    const auto& inner = h.datetime().inner_vertices();
    EXPECT_EQ(inner[0].x, 3.0f);
    EXPECT_EQ(inner[2].x, static_cast<float>(kW - 3));
    EXPECT_EQ(inner[2].y, static_cast<float>(kH - 3));
}

TEST(DatetimeController, DeviceLossStopsPicturesAndCountingUntilTheReset) {
    ClockHarness h(AreaSetup{.mode = 2, .mainTimes = 1, .staticTime = 2});
    h.area().SetAlpha(100);
    h.OpenAndPlay();
    h.controller().ondevicelost();
    h.device_->RaiseDeviceLost(true);
    ASSERT_TRUE(h.clock_.Steps(4));
    EXPECT_EQ(h.datetime_counted(), 0);
    EXPECT_FALSE(h.controller().playover());
    h.device_->Reset({kScreen, kScreen, kav::d3d::Format::A8R8G8B8, nullptr});
    h.device_->SetRenderStates(kav::d3d::RenderStates::Player());
    h.area().SetAlpha(50);  // taken again by the reset
    h.controller().ondevicereset();
    EXPECT_EQ(h.datetime().inner_vertices()[0].color >> 24, 128u);
    ASSERT_TRUE(h.clock_.Step());
    EXPECT_FALSE(h.controller().playover());
    ASSERT_TRUE(h.clock_.Step());
    EXPECT_TRUE(h.controller().playover());
    EXPECT_GT(InkCount(h.Frame()), 20);
}

TEST(DatetimeController, ClockFaceIsDrawnAgainOnlyForANewPictureOrAfterADeviceReset) {
    ClockHarness h(AreaSetup{});
    h.OpenAndPlay();
    // The triangles one frame draws: the picture twice over into the cleared area texture and the final
    // quad make six; a frame that shows the area texture as it stands draws the final quad alone.
    auto triangles = [&h] {
        const uint64_t before = h.device_->TrianglesDrawn();
        static_cast<void>(h.Frame());
        return h.device_->TrianglesDrawn() - before;
    };
    EXPECT_EQ(triangles(), 6u);
    const QImage first = h.Frame();
    EXPECT_GT(InkCount(first), 20);
    EXPECT_EQ(triangles(), 2u);
    EXPECT_EQ(h.Frame(), first);

    ASSERT_TRUE(h.clock_.Step());  // 15:30:01
    EXPECT_EQ(triangles(), 6u);
    EXPECT_EQ(triangles(), 2u);
    const QImage second = h.Frame();
    EXPECT_NE(second, first);

    // The reset makes the area texture again, black: the same second is drawn into it anew.
    h.controller().ondevicelost();
    h.device_->RaiseDeviceLost(true);
    h.device_->Reset({kScreen, kScreen, kav::d3d::Format::A8R8G8B8, nullptr});
    h.device_->SetRenderStates(kav::d3d::RenderStates::Player());
    h.controller().ondevicereset();
    EXPECT_EQ(triangles(), 6u);
    EXPECT_EQ(h.Frame(), second);
}

}  // namespace
}  // namespace kav::controllers
