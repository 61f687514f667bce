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
#include "player/controllers/clock/tests/picture_area_rig.h"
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
using testing_support::InkCount;
using testing_support::PictureAreaRig;
using testing_support::SteppedClock;

constexpr int kScreen = testing_support::kRigScreen;
constexpr int kW = testing_support::kRigW, kH = testing_support::kRigH;
constexpr QRgb kBackdrop = testing_support::kRigBackdrop;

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

class SensorHarness : public PictureAreaRig {
  public:
    explicit SensorHarness(const AreaSetup& s)
        : PictureAreaRig(kav::win::Clock::WallTime{}), readings_(clock_) {
        readings_.buildTime = s.buildTime;
        readings_.SetCelsius("21.5");
        factory_.Register("sensor", [this] {
            return std::make_unique<kav::model::TMSensorTH>([this] { return readings_(); });
        });
        factory_.Register("text", [] { return std::make_unique<kav::model::TElement>(); });
        auto* element = MakePage(
            {s.type, s.withElement, s.mode, s.governing, s.zoneTimes, s.mainTimes, 600, s.border, s.alpha});
        if (auto* sensor = dynamic_cast<kav::model::TMSensorTH*>(element)) {
            sensor->FTempFont.size = 14;
            if (s.blueBackground) {
                sensor->FBackground.FBkground = true;
                sensor->FBackground.FBkShowMode = kav::model::kBackgroundColour;
                sensor->FBackground.FBkColor = 0xFF0000;  // GDI blue
                sensor->FBackground.FBkAlpha = 100;
            }
        }
        if (s.staticTime < 0) {
            ControllerFactory factory;
            RegisterSensorController(factory);
            SetController(factory.CreateForElementType("sensor", env_));
        } else {
            SetController(std::make_unique<TMCtrlSensor>(env_, s.staticTime));
        }
    }

    // The sensor thread reads the fake readings: it ends before they go.
    ~SensorHarness() { StopController(); }

    TMCtrlSensor& sensor() { return static_cast<TMCtrlSensor&>(*controller_); }
    int32_t counted() const {
        auto* t = static_cast<const TMCtrlSensor&>(*controller_).fshowthread();
        return t ? t->FPlayTimeCount.load() : -1;
    }

    FakeReadings readings_;
};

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

// The picture an area-sized sensor element in the harness's font draws for `texts`, straight from
// the element.
QImage ElementPicture(const kav::model::SensorTexts& texts) {
    kav::model::TMSensorTH reference([texts] { return texts; });
    reference.FTempFont.size = 14;
    reference.SetWidth(kW);
    reference.SetHeight(kH);
    reference.getpngbitmap(true);
    QImage picture;
    picture.loadFromData(reference.Pngstream(), "PNG");
    return picture.convertToFormat(QImage::Format_ARGB32);
}

TEST(SensorController, NoReadingShowsSensorNotFound) {
    SensorHarness h(AreaSetup{});
    h.readings_.SetCelsius("Unknow");
    h.OpenAndPlay();
    const QImage frame = h.Frame();
    const QImage picture = ElementPicture({});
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

// The area's opacity is carried by both quads, as the clock's: at 50 % the reading goes into the area
// texture at half over the element's opaque blue background, and the area texture onto the black
// screen at half again. So the background shows at half blue and an opaque ink pixel of colour C at
// C / 4 plus a quarter of the blue.
TEST(SensorController, AreaOpacityIsCarriedByTheInnerAndTheFinalQuad) {
    SensorHarness h(AreaSetup{.alpha = 50, .blueBackground = true});
    h.OpenAndPlay();
    const QImage frame = h.Frame();
    for (const auto& v : h.sensor().inner_vertices())
        EXPECT_EQ(v.color >> 24, 128u);
    for (const auto& v : h.sensor().area().final_vertices())
        EXPECT_EQ(v.color >> 24, 128u);
    kav::model::SensorTexts texts;
    texts.temperature1Celsius = "21.5";
    const QImage picture = ElementPicture(texts);
    ASSERT_EQ(picture.size(), frame.size());
    int ink = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const QRgb c = picture.pixel(x, y);
            const QRgb p = frame.pixel(x, y);
            if (qAlpha(c) == 0) {
                EXPECT_EQ(qRed(p), 0) << x << "," << y;
                EXPECT_NEAR(qBlue(p), 128, 1) << x << "," << y;
            } else if (qAlpha(c) == 255) {
                ++ink;
                EXPECT_NEAR(qRed(p), qRed(c) / 4.0, 1.5) << x << "," << y;
                EXPECT_NEAR(qGreen(p), qGreen(c) / 4.0, 1.5) << x << "," << y;
                EXPECT_NEAR(qBlue(p), qBlue(c) / 4.0 + 255 / 4.0, 1.5) << x << "," << y;
            }
        }
    }
    EXPECT_GT(ink, 20);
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
