// The sensor controller driven the way the renderer drives it: created through the factory (or with a
// chosen "gStaticTime"), opened on a "sensor" area of a program page, played and drawn frame by frame
// into a software device. The element reads its value from a fake reading source that the test
// changes, and that can make each picture take a known time to build on the test clock; the sensor
// thread's 200 ms sleeps wait for the test to let each cycle go.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <atomic>
#include <mutex>

#include "platform/d3d/d3dx.h"
#include "platform/d3d/software_device.h"
#include "player/controllers/clock/tests/stepped_clock.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/sensor/mctrl_sensor.h"
#include "player/controllers/sensor/sensor_cycle.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "player/model/sensor/sensor_element.h"
#include "testing/temp_program_folder.h"

namespace kav::controllers {
namespace {

using namespace std::chrono_literals;
using testing_support::SteppedClock;

constexpr int kScreen = 128;
constexpr int kLeft = 4, kTop = 6;
constexpr int kW = 112, kH = 40;
constexpr QRgb kBackdrop = 0xFF000000u;

// The readings the main window's sensor poll would have stored; each picture may take `buildTime`
// of the test clock.
class FakeReadings {
  public:
    explicit FakeReadings(SteppedClock& clock) : clock_(clock) {}
    kav::model::SensorTexts operator()() {
        clock_.Advance(buildTime.load());
        std::lock_guard lock(mutex_);
        return texts_;
    }
    void SetCelsius(const std::string& value) {
        std::lock_guard lock(mutex_);
        texts_.temperature1Celsius = value;
    }
    std::atomic<std::chrono::milliseconds> buildTime{0ms};

  private:
    SteppedClock& clock_;
    std::mutex mutex_;
    kav::model::SensorTexts texts_;
};

struct AreaSetup {
    std::string type = "sensor";
    bool withElement = true;
    int32_t mode = 2;
    bool governing = true;
    int32_t zoneTimes = 1;
    int32_t mainTimes = 1;
    int32_t border = 0;
    int32_t alpha = 100;
    int32_t staticTime = -1;  // through the factory (the setting's default of 30) when negative
    std::chrono::milliseconds buildTime{0};
    bool blueBackground = false;
};

class SensorHarness {
  public:
    explicit SensorHarness(const AreaSetup& s) : clock_(kav::win::Clock::WallTime{}), readings_(clock_) {
        readings_.buildTime = s.buildTime;
        readings_.SetCelsius("21.5");
        factory_.Register("sensor", [this] {
            return std::make_unique<kav::model::TMSensorTH>([this] { return readings_(); });
        });
        factory_.Register("text", [] { return std::make_unique<kav::model::TElement>(); });
        page_.FPlayMode = s.mode;
        page_.FPlayZoneTimes = s.zoneTimes;
        page_.FPlayMainTimes = s.mainTimes;
        page_.FPlayZoneUsid = s.governing ? "area-0" : "area-other";
        page_.fPlayAreaList.push_back(std::make_unique<kav::model::TElementContainer>(
            s.type, 0, 0, "program", "pid", "area", kLeft, kTop, kW, kH, factory_));
        area().SetECuniqulid("area-0");
        area().SetBorderWidth(s.border);
        area().SetBorderColor(0x00FF00);  // GDI green
        area().SetAlpha(s.alpha);
        if (s.withElement) {
            auto* element = area().AddItem("e0", s.type, "pid", "elem0");
            if (auto* sensor = dynamic_cast<kav::model::TMSensorTH*>(element)) {
                sensor->FTempFont.size = 14;
                if (s.blueBackground) {
                    sensor->FBackground.FBkground = true;
                    sensor->FBackground.FBkShowMode = kav::model::kBackgroundColour;
                    sensor->FBackground.FBkColor = 0xFF0000;  // GDI blue
                    sensor->FBackground.FBkAlpha = 100;
                }
            }
        }

        env_.clock = &clock_;
        env_.stopFlags = &flags_;
        env_.processMessages = [] { QCoreApplication::processEvents(); };
        env_.waitBound = 1000h;
        device_ = kav::d3d::SoftwareDevice::Create({kScreen, kScreen, kav::d3d::Format::A8R8G8B8, nullptr});
        device_->SetRenderStates(kav::d3d::RenderStates::Player());

        if (s.staticTime < 0) {
            ControllerFactory factory;
            RegisterSensorController(factory);
            controller_ = factory.CreateForElementType("sensor", env_);
        } else {
            controller_ = std::make_unique<TMCtrlSensor>(env_, s.staticTime);
        }
        ControllerIdentity identity;
        identity.fcaption = "area-0";
        identity.fPlayZoneUsid = page_.FPlayZoneUsid;
        controller_->SetIdentity(identity);
    }

    ~SensorHarness() {
        flags_.Set(0, true);
        controller_->Stop_new();
        controller_.reset();
    }

    kav::model::TElementContainer& area() { return *page_.fPlayAreaList.front(); }
    TMCtrlSensor& sensor() { return static_cast<TMCtrlSensor&>(*controller_); }
    TAreaController& controller() { return *controller_; }

    void Open() {
        ControllerOpenArgs args;
        args.aContainer = &area();
        args.playlist = &page_;
        args.d3dDevice = device_;
        controller_->Open(args);
    }
    void OpenAndPlay() {
        Open();
        controller_->play();
        ASSERT_TRUE(clock_.WaitForSleeps(1));
    }

    // One frame for an entry of the page; answers the entry's rectangle of the frame.
    QImage Frame(const CopyEntry& entry) {
        device_->SetRenderTarget(device_->GetBackBuffer());
        device_->Clear({}, kBackdrop);
        controller_->setcopyinfo(entry);
        controller_->refreshfinalpositionnew(entry.p_left, entry.p_top, entry.p_width, entry.p_height);
        controller_->draw2DSence(!entry.p_iscopy);
        return kav::d3d::SurfaceToImage(*device_->GetBackBuffer())
            .copy(entry.p_left, entry.p_top, entry.p_width, entry.p_height);
    }
    QImage Frame() { return Frame({kLeft, kTop, kW, kH, -1, false}); }

    int32_t counted() const {
        auto* t = static_cast<const TMCtrlSensor&>(*controller_).fshowthread();
        return t ? t->FPlayTimeCount.load() : -1;
    }

    kav::testing::TempProgramFolder program_;
    SteppedClock clock_;
    FakeReadings readings_;
    PlayStopFlags flags_{1};
    kav::model::ElementFactory factory_;
    kav::model::TPlayD3DBillList page_{"program", 1, clock_};
    ControllerEnvironment env_;
    std::shared_ptr<kav::d3d::SoftwareDevice> device_;
    std::unique_ptr<TAreaController> controller_;
};

int InkCount(const QImage& frame) {
    int count = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (frame.pixel(x, y) != kBackdrop) ++count;
    return count;
}

TEST(SensorCycle, PlayOverOnceTheAccountedTimeReachesTheShareLessOneCycle) {
    const struct {
        int32_t mode;
        bool set;
        int32_t cycles;
        int64_t buildMs;
        bool due;
    } cases[] = {
        {2, false, 299, 0, true},     // 59 800 ms of a 60 s share
        {2, false, 298, 199, false},  // 59 799 ms
        {2, false, 199, 100, false},  // 39 900 ms
        {1, false, 0, 59800, true},   // building time counts as well
        {2, true, 400, 0, false},     // already reported
        {0, false, 100000, 0, false}  // timed play never reports
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SensorPlayOverDue(c.mode, c.set, c.cycles, std::chrono::milliseconds(c.buildMs), 30, 2),
                  c.due)
            << c.mode << " " << c.cycles << " " << c.buildMs;
    }
}

struct OverCase {
    const char* name;
    AreaSetup setup;
    int steps;  // the cycle (counted from 0) whose check reports
    bool reports;
    int again = 0;  // the cycles after a report until the next one (`steps` when 0)
};

class SensorPlayOver : public ::testing::TestWithParam<OverCase> {};

TEST_P(SensorPlayOver, AreaReportsWhenItsAccountedTimeReachesTheShare) {
    const OverCase& c = GetParam();
    SensorHarness h(c.setup);
    h.OpenAndPlay();
    EXPECT_EQ(h.controller().KindCode(), "6");
    ASSERT_TRUE(h.clock_.Steps(c.steps - 1));
    EXPECT_FALSE(h.controller().playover());
    ASSERT_TRUE(h.clock_.Step());
    EXPECT_EQ(h.controller().playover(), c.reports);
    if (!c.reports) return;
    // The account starts again; cleared by the renderer, the area reports after another share.
    EXPECT_EQ(h.counted(), 0);
    h.controller().set_playover(false);
    ASSERT_TRUE(h.clock_.Steps((c.again > 0 ? c.again : c.steps) - 1));
    EXPECT_FALSE(h.controller().playover());
    ASSERT_TRUE(h.clock_.Step());
    EXPECT_TRUE(h.controller().playover());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SensorPlayOver,
    ::testing::Values(
        // The setting's default of 30 seconds and two passes: 299 cycles of 200 ms give 59 800 ms.
        OverCase{"DefaultSettingTwoPasses", {.mode = 2, .mainTimes = 2}, 299, true, 0},
        // 100 ms to build each picture: cycle k accounts k x 200 + (k + 1) x 100 ms; after the
        // report the account starts from nothing, so the next report needs j x 300 >= 59 800.
        OverCase{"BuildingTimeCounts", {.mode = 2, .mainTimes = 2, .buildTime = 100ms}, 199, true, 200},
        OverCase{"GoverningAreaUsesZoneTimes",
                 {.mode = 1, .governing = true, .zoneTimes = 3, .mainTimes = 1, .staticTime = 1},
                 14,
                 true,
                 0},
        OverCase{"OtherAreaUsesMainTimes",
                 {.mode = 1, .governing = false, .zoneTimes = 3, .mainTimes = 1, .staticTime = 1},
                 4,
                 true,
                 0},
        OverCase{"RepeatModeNeverReports", {.mode = 0, .staticTime = 1}, 400, false, 0}),
    [](const ::testing::TestParamInfo<OverCase>& info) { return info.param.name; });

TEST(SensorController, ShowsTheNewestReadingAndKeepsThePausedPicture) {
    SensorHarness h(AreaSetup{});
    h.Open();
    EXPECT_EQ(InkCount(h.Frame()), 0);  // nothing before play
    h.controller().play();
    ASSERT_TRUE(h.clock_.WaitForSleeps(1));
    const QImage first = h.Frame();
    EXPECT_GT(InkCount(first), 20);

    h.readings_.SetCelsius("33.0");
    ASSERT_TRUE(h.clock_.Step());
    const QImage second = h.Frame();
    EXPECT_NE(second, first);

    h.controller().pause();
    h.readings_.SetCelsius("18.25");
    ASSERT_TRUE(h.clock_.Steps(3));
    EXPECT_EQ(h.Frame(), second);  // new pictures are built, the paused one is shown
    EXPECT_EQ(h.counted(), 1);     // and no time is counted
    EXPECT_EQ(h.sensor().fshowthread()->cycles.load(), 5);

    h.controller().play();
    EXPECT_FALSE(h.controller().Paused());
    const QImage resumed = h.Frame();
    EXPECT_NE(resumed, second);
    EXPECT_NE(resumed, first);
    ASSERT_TRUE(h.clock_.Step());
    EXPECT_EQ(h.counted(), 2);
}

TEST(SensorController, NoReadingShowsSensorNotFound) {
    SensorHarness h(AreaSetup{});
    h.readings_.SetCelsius("Unknow");
    h.OpenAndPlay();
    const QImage frame = h.Frame();
    kav::model::TMSensorTH reference([] { return kav::model::SensorTexts{}; });
    reference.FTempFont.size = 14;
    reference.SetWidth(kW);
    reference.SetHeight(kH);
    reference.getpngbitmap(true);
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(reference.Pngstream(), "PNG"));
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(picture.size(), frame.size());
    int ink = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qAlpha(p) == 255) {
                ++ink;
                EXPECT_EQ(frame.pixel(x, y), p) << x << "," << y;
            } else if (qAlpha(p) == 0) {
                EXPECT_EQ(frame.pixel(x, y), kBackdrop) << x << "," << y;
            }
        }
    }
    EXPECT_GT(ink, 20);
}

TEST(SensorController, AreaOpacityIsAppliedOnce) {
    SensorHarness h(AreaSetup{.alpha = 50, .blueBackground = true});
    h.OpenAndPlay();
    // An opaque blue background at 50 %: half blue over the black frame, not a quarter.
    const QRgb corner = h.Frame().pixel(1, 1);
    EXPECT_NEAR(qBlue(corner), 128, 1);
    EXPECT_EQ(qRed(corner), 0);
    for (const auto& v : h.sensor().inner_vertices())
        EXPECT_EQ(v.color >> 24, 255u);
    for (const auto& v : h.sensor().area().final_vertices())
        EXPECT_EQ(v.color >> 24, 128u);
}

TEST(SensorController, FittedCopyShowsBarsOfTheCopyBackgroundColour) {
    SensorHarness h(AreaSetup{.blueBackground = true});
    h.OpenAndPlay();
    h.Frame();
    const int copyW = kW, copyH = kH * 2;
    const QImage copy = h.Frame({0, 0, copyW, copyH, 1, true, 0x0000FF, true});  // GDI red
    EXPECT_EQ(copy.pixel(copyW / 2, 1), 0xFFFF0000u);
    EXPECT_EQ(copy.pixel(copyW / 2, copyH - 2), 0xFFFF0000u);
    EXPECT_EQ(copy.pixel(1, copyH / 2), 0xFF0000FFu);
}

TEST(SensorController, AreaWithoutElementShowsItsBorderAndStillReports) {
    SensorHarness h(AreaSetup{.withElement = false, .mode = 2, .border = 2, .staticTime = 1});
    h.OpenAndPlay();
    const QImage frame = h.Frame();
    EXPECT_EQ(frame.pixel(1, 1), 0xFF00FF00u);
    EXPECT_EQ(frame.pixel(kW / 2, kH / 2), kBackdrop);
    ASSERT_TRUE(h.clock_.Steps(4));
    EXPECT_TRUE(h.controller().playover());
}

TEST(SensorController, AreaOfAnotherTypeDrawsNoPicture) {
    SensorHarness h(AreaSetup{.type = "text"});
    h.OpenAndPlay();
    EXPECT_FALSE(h.sensor().FHasPic());
    EXPECT_EQ(InkCount(h.Frame()), 0);
}

TEST(SensorController, StopEndsTheThreadAndReturns) {
    SensorHarness h(AreaSetup{});
    h.OpenAndPlay();
    h.flags_.Set(0, true);
    h.controller().Stop_new();  // the thread is asleep in its cycle: the stop wakes it
    EXPECT_TRUE(h.controller().Stoped());
    EXPECT_EQ(h.sensor().fshowthread(), nullptr);
    EXPECT_EQ(InkCount(h.Frame()), 0);
}

TEST(SensorController, DeviceLossStopsTheCountUntilTheReset) {
    SensorHarness h(AreaSetup{.mode = 2, .staticTime = 1});
    h.OpenAndPlay();
    h.controller().ondevicelost();
    h.device_->RaiseDeviceLost(true);
    ASSERT_TRUE(h.clock_.Steps(6));
    EXPECT_EQ(h.counted(), 0);
    h.device_->Reset({kScreen, kScreen, kav::d3d::Format::A8R8G8B8, nullptr});
    h.device_->SetRenderStates(kav::d3d::RenderStates::Player());
    h.controller().ondevicereset();
    ASSERT_TRUE(h.clock_.Steps(4));
    EXPECT_TRUE(h.controller().playover());
    EXPECT_GT(InkCount(h.Frame()), 20);
}

}  // namespace
}  // namespace kav::controllers
