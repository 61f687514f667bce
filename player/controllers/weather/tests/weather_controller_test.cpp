// The weather area controller driven frame by frame, its weather source served by an HTTP server on
// the loopback interface: a new strip every cycle, the area played after its first cycle, and an
// effect that cannot be made holds the area.
#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include "player/controllers/contract/testing/area_rig.h"
#include "player/controllers/weather/mctrl_weather.h"
#include "player/layers/core/tests/captured_log.h"
#include "player/model/core/app_context.h"
#include "player/model/weather/http_get.h"
#include "player/model/weather/play_weather_list.h"
#include "player/model/weather/tests/loopback_http_server.h"
#include "player/model/weather/tests/weather_fixture.h"
#include "player/model/weather/weather_element.h"
#include "testing/pump_until.h"

namespace kav::controllers {
namespace {

using namespace std::chrono_literals;

constexpr int kScreen = 160;
constexpr int kLeft = 8, kTop = 12, kW = 120, kH = 24;

// The program's weather source, fetching from the loopback server.
class ServedWeather : public kav::model::ProgramFolderContext {
  public:
    ServedWeather()
        : source(1, kav::model::testdata::kChinaList, kav::model::testdata::kInternationalList,
                 kav::model::WeatherServiceHosts{"http://127.0.0.1:1", server.Base()}, clock,
                 [](const std::string& url, std::string& html, bool compress) {
                     return kav::model::HttpGet(url, html, compress, kav::win::SystemClock(), 5s);
                 }) {
        for (const char* city : {"101010100", "101010200"})
            server.SetReply(std::string("/v4/") + city + ".json", 200, kav::model::testdata::kReply360);
        kav::model::InstallAppContext(this);
    }
    ~ServedWeather() override { kav::model::InstallAppContext(nullptr); }
    kav::model::TPlayWeatherList* WeatherSource() const override {
        return const_cast<kav::model::TPlayWeatherList*>(&source);
    }

    kav::model::testing::LoopbackHttpServer server;
    kav::win::ManualClock clock{kav::win::Clock::WallTime{} + std::chrono::seconds(1709546400)};
    kav::model::TPlayWeatherList source;
};

struct WeatherHarness : testing::ProgramHome, testing::AreaRig {
    ServedWeather weather;
    kav::foundation::TransitionList transitions;

    explicit WeatherHarness(int32_t direction) {
        kav::model::RegisterWeatherKind(factory_);
        page_.FPlayMode = 2;
        page_.FPlayMainTimes = 1;
        page_.FPlayZoneUsid = "area-0";
        AddArea("weather", 0, kLeft, kTop, kW, kH);
        area().SetECuniqulid("area-0");
        auto* element = dynamic_cast<kav::model::TMWeather*>(
            area().AddItem("{11111111-2222-3333-4444-555555555555}", "weather", "pid", "w"));
        element->SetWidth(kW);
        element->SetHeight(kH);
        element->SetDirection(direction);
        element->SetSpeed(0);
        element->SetInterval(1);
        element->FShowMultLine = 1;
        element->FShow_today_Weathericons = false;
        element->FShow_mode_First = element->FShow_mode_Second = true;
        env_.processMessages = [] {
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                QCoreApplication::processEvents();
        };
        env_.framePeriod = 40;
        env_.waitBound = std::chrono::hours(1000);
        CreateController(kScreen, "weather", RegisterWeatherController, 1);
    }
    ~WeatherHarness() { StopController(); }

    TMCtrlWeather& weatherArea() { return static_cast<TMCtrlWeather&>(*controller_); }
    kav::model::TMWeather& element() {
        return dynamic_cast<kav::model::TMWeather&>(*area().ElementList.front().element);
    }
    bool Loaded() {
        return weatherArea().fbmplistshowthread() && weatherArea().fbmplistshowthread()->loadfinish();
    }
    QImage Frame() {
        QCoreApplication::processEvents();
        return DrawEntryFrame(kLeft, kTop, kW, kH, 0xFF000000u).copy(kLeft, kTop, kW, kH);
    }
    template <typename Pred>
    bool RunUntil(Pred done) {
        return PumpUntil(done, [this] { Frame(); });
    }
};

TEST(WeatherController, PlayedAfterTheFirstCycleAndANewStripEveryCycle) {
    WeatherHarness h(26);
    EXPECT_EQ(h.controller_->KindCode(), "9");
    h.OpenAndPlay();
    auto& area = h.weatherArea();
    ASSERT_TRUE(area.FHasPic());
    ASSERT_TRUE(
        h.RunUntil([&] { return area.fbmplistshowthread() && area.fbmplistshowthread()->loadfinish(); }));
    auto* layer = area.D3D_bmpWeather();
    EXPECT_TRUE(layer->Bmp_Showmutil());
    EXPECT_GT(layer->Bmp_Pagecount(), 2) << "the multi-line strip is cut into stacked pages";
    EXPECT_EQ(layer->fxname(), "Continuous_upward");
    EXPECT_FALSE(area.playover());
    // The text shows in the frame while the pages scroll.
    bool drawn = false;
    ASSERT_TRUE(h.RunUntil([&] {
        const QImage frame = h.Frame();
        for (int y = 0; y < kH && !drawn; ++y)
            for (int x = 0; x < kW && !drawn; ++x)
                drawn = qGray(frame.pixel(x, y)) > 128;
        return drawn;
    }));
    ASSERT_TRUE(h.RunUntil([&] { return area.playover(); }));
    // The server stops answering: later cycles render the weather the source already holds.
    for (const char* city : {"101010100", "101010200"})
        h.weather.server.SetReply(std::string("/v4/") + city + ".json", 500, "");
    ASSERT_TRUE(h.RunUntil([&] { return area.fbmplistshowthread()->cycles.load() >= 3; }));
    EXPECT_TRUE(area.playover()) << "later cycles leave it set";
    EXPECT_EQ(h.weather.server.Requests().size(), 1u) << "fetched once from the loopback server";
    drawn = false;
    ASSERT_TRUE(h.RunUntil([&] {
        const QImage frame = h.Frame();
        for (int y = 0; y < kH && !drawn; ++y)
            for (int x = 0; x < kW && !drawn; ++x)
                drawn = qGray(frame.pixel(x, y)) > 128;
        return drawn;
    }));
}

TEST(WeatherController, PauseFreezesTheLayersAndPlayResumesTheSameThread) {
    WeatherHarness h(26);
    h.OpenAndPlay();
    auto& area = h.weatherArea();
    ASSERT_TRUE(
        h.RunUntil([&] { return area.fbmplistshowthread() && area.fbmplistshowthread()->loadfinish(); }));
    const auto* thread = area.fbmplistshowthread();
    h.controller_->pause();
    EXPECT_TRUE(area.D3D_bmpWeather()->Pause());
    EXPECT_TRUE(area.Paused());
    const double progress = area.D3D_bmpWeather()->progress();
    for (int i = 0; i < 20; ++i)
        h.Frame();
    EXPECT_EQ(area.D3D_bmpWeather()->progress(), progress) << "a paused scroll stands still";
    h.controller_->play();
    EXPECT_FALSE(area.D3D_bmpWeather()->Pause());
    EXPECT_TRUE(area.Playing());
    EXPECT_EQ(area.fbmplistshowthread(), thread);
}

TEST(WeatherController, EffectThatCannotBeMadeHoldsTheAreaAndIsLoggedOnce) {
    kav::layers::testing::CapturedLog log(64);
    WeatherHarness h(1);
    h.transitions = kav::foundation::TransitionList::Parse(
        R"({"TransitionVersion":"1","TransitionCount":1,
            "Transitionlist":[{"TransitionName":"x","Transitionindex":0}],
            "TransitionDirection":[{"Transitionindex":0,"Direction":[{"Name":"a","FxName":"no_such_effect"}]}]})");
    h.env_.transitions = &h.transitions;
    h.env_.random = std::make_shared<kav::foundation::ReseededRandomSource>();
    h.OpenAndPlay();
    auto& area = h.weatherArea();
    ASSERT_TRUE(
        h.RunUntil([&] { return area.fbmplistshowthread() && area.fbmplistshowthread()->loadfinish(); }));
    EXPECT_EQ(area.D3D_bmpWeather()->fxname(), "no_such_effect");
    for (int frame = 0; frame < 400; ++frame)
        h.Frame();
    EXPECT_FALSE(area.playover());
    EXPECT_EQ(area.fbmplistshowthread()->cycles.load(), 1);
    int errors = 0;
    for (const auto& line : log.Lines())
        if (line.rfind("no_such_effect BmpWeather effectx create error!", 0) == 0) ++errors;
    EXPECT_EQ(errors, 1) << ::testing::PrintToString(log.Lines());
}

// At half opacity (0.5, level 128 both for the effect and for the final quad) a page comes in
// through its transition at half into the area texture, and the area texture goes onto the black
// screen at half again: a pixel of premultiplied channel p shows at p x 128/255 x 128/255 while the
// page comes in. A held page is drawn without the effect, at p x 128/255.
TEST(WeatherController, AreaOpacityIsCarriedByTheTransitionAndTheFinalQuad) {
    WeatherHarness h(1);
    h.transitions = kav::foundation::TransitionList::Parse(
        R"({"TransitionVersion":"1","TransitionCount":1,
            "Transitionlist":[{"TransitionName":"x","Transitionindex":0}],
            "TransitionDirection":[{"Transitionindex":0,"Direction":[{"Name":"a","FxName":"static"}]}]})");
    h.env_.transitions = &h.transitions;
    h.env_.random = std::make_shared<kav::foundation::ReseededRandomSource>();
    h.area().SetAlpha(50);
    h.OpenAndPlay();
    auto& area = h.weatherArea();
    // Loaded without drawing a frame, so that the first frame is the first page's first transition
    // frame.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return h.Loaded(); }));
    auto* layer = area.D3D_bmpWeather();
    ASSERT_EQ(layer->fxname(), "static");
    ASSERT_EQ(layer->curindex(), 0);
    ASSERT_FALSE(layer->holding());
    // The first page: the top of the strip the element rendered for this cycle.
    QImage strip;
    ASSERT_TRUE(strip.loadFromData(h.element().Pngstream(), "PNG"));
    const QImage page = strip.convertToFormat(QImage::Format_ARGB32_Premultiplied).copy(0, 0, kW, kH);
    const auto expectAt = [&](const QImage& frame, double factor, const char* what) {
        int ink = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const QRgb p = page.pixel(x, y);
                const QRgb f = frame.pixel(x, y);
                if (qAlpha(p) == 255) ++ink;
                ASSERT_NEAR(qRed(f), qRed(p) * factor, 1.5) << what << " " << x << "," << y;
                ASSERT_NEAR(qGreen(f), qGreen(p) * factor, 1.5) << what << " " << x << "," << y;
                ASSERT_NEAR(qBlue(f), qBlue(p) * factor, 1.5) << what << " " << x << "," << y;
            }
        }
        EXPECT_GT(ink, 20) << what << ": the page shows its text";
    };
    const double half = 128.0 / 255.0;
    expectAt(h.Frame(), half * half, "coming in");
    ASSERT_TRUE(h.RunUntil([&] { return layer->holding(); }));
    ASSERT_EQ(layer->curindex(), 0);
    expectAt(h.Frame(), half, "held");
}

struct SpeedCase {
    int32_t direction;
    int32_t speed;
    int32_t runspeed;
};

class WeatherSpeed : public ::testing::TestWithParam<SpeedCase> {};

// Transitions (codes up to 24) step 18 - speed; the scrolls take 17 - the text-area speed list's value
// at the speed: across for 25 (9, 10, ... 16), up and down for 26 (13, 14, 14, 14, 15, 16).
TEST_P(WeatherSpeed, LayerSpeedFollowsTheEffectAndTheSpeedList) {
    const SpeedCase& c = GetParam();
    WeatherHarness h(c.direction);
    h.element().SetSpeed(c.speed);
    h.OpenAndPlay();
    ASSERT_TRUE(h.RunUntil([&] { return h.Loaded(); }));
    EXPECT_EQ(h.weatherArea().D3D_bmpWeather()->runspeed(), c.runspeed);
}

INSTANTIATE_TEST_SUITE_P(Cases, WeatherSpeed,
                         ::testing::Values(SpeedCase{1, 3, 15}, SpeedCase{24, 0, 18}, SpeedCase{25, 0, 8},
                                           SpeedCase{25, 2, 6}, SpeedCase{25, 7, 1}, SpeedCase{26, 2, 3},
                                           SpeedCase{26, 4, 2}, SpeedCase{26, 5, 1}),
                         [](const ::testing::TestParamInfo<SpeedCase>& info) {
                             return "Code" + std::to_string(info.param.direction) + "Speed" +
                                    std::to_string(info.param.speed);
                         });

struct CopyBackgroundCase {
    const char* name;
    bool copyBackground;
    QRgb bars;
};

class WeatherCopy : public ::testing::TestWithParam<CopyBackgroundCase> {};

// A copy fitted into a square box keeps the area's shape; the bars above and below show the copy's
// background colour when it has one, else opaque black.
TEST_P(WeatherCopy, FittedCopyShowsItsBackgroundColourInTheBars) {
    const CopyBackgroundCase& c = GetParam();
    WeatherHarness h(26);
    h.OpenAndPlay();
    ASSERT_TRUE(h.RunUntil([&] { return h.Loaded(); }));
    // A 120 x 24 area fitted into 60 x 60: 60 x 12 at rows 24 to 35 of the box.
    constexpr int kBoxLeft = 20, kBoxTop = 50, kBox = 60;
    h.ClearFrame(0xFF808080u);
    h.controller_->DrawEntry(
        {kBoxLeft, kBoxTop, kBox, kBox, 1, true, 0x00FF00 /* GDI green */, c.copyBackground}, false);
    const QImage frame = h.BackBufferImage();
    for (const QPoint p :
         {QPoint(kBoxLeft, kBoxTop), QPoint(kBoxLeft + kBox - 1, kBoxTop + 23),
          QPoint(kBoxLeft + 30, kBoxTop + 36), QPoint(kBoxLeft + kBox - 1, kBoxTop + kBox - 1)})
        EXPECT_EQ(frame.pixel(p), c.bars) << p.x() - kBoxLeft << "," << p.y() - kBoxTop;
    EXPECT_EQ(frame.pixel(kBoxLeft - 1, kBoxTop), 0xFF808080u);
    EXPECT_EQ(frame.pixel(kBoxLeft, kBoxTop + kBox), 0xFF808080u);
}

INSTANTIATE_TEST_SUITE_P(Cases, WeatherCopy,
                         ::testing::Values(CopyBackgroundCase{"WithBackground", true, 0xFF00FF00u},
                                           CopyBackgroundCase{"WithoutBackground", false, 0xFF000000u}),
                         [](const ::testing::TestParamInfo<CopyBackgroundCase>& info) {
                             return info.param.name;
                         });

// The element's background fills exactly the inner rectangle: the border ring, drawn at half the
// area's opacity, shows the frame under it, not the background.
TEST(WeatherController, BackgroundCoversTheInnerRectangleOnly) {
    constexpr int B = 2;
    WeatherHarness h(26);
    h.area().SetBorderWidth(B);
    h.area().SetBorderColor(0xFF0000);  // GDI blue
    h.area().SetAlpha(50);
    auto& background = h.element().Background;
    background.FBkground = true;
    background.FBkShowMode = kav::model::kBackgroundColour;
    background.FBkColor = 0x0000FF;  // GDI red
    background.FBkAlpha = 100;
    h.OpenAndPlay();
    ASSERT_TRUE(h.RunUntil([&] { return h.Loaded(); }));
    const QImage frame = h.Frame();
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const QRgb p = frame.pixel(x, y);
            const bool ring = x < B || y < B || x >= kW - B || y >= kH - B;
            if (ring) {
                // Blue at half opacity over the black frame.
                ASSERT_LE(qRed(p), 2) << x << "," << y;
                ASSERT_NEAR(qBlue(p), 128, 2) << x << "," << y;
            } else {
                // Red under the white weather text, whatever the text covers.
                ASSERT_GE(qRed(p), 253) << x << "," << y;
            }
        }
    }
}

// Device loss and reset in the middle of a scroll: the pages stay, the paused frame is drawn again
// the same, and the cycle goes on from where it was without rendering the strip again.
TEST(WeatherController, DeviceResetMidCycleKeepsThePagesAndTheProgress) {
    WeatherHarness h(26);
    h.OpenAndPlay();
    auto& area = h.weatherArea();
    ASSERT_TRUE(h.RunUntil([&] { return h.Loaded() && area.D3D_bmpWeather()->progress() > 4; }));
    const int32_t pages = area.D3D_bmpWeather()->Bmp_Pagecount();
    h.controller_->pause();
    const QImage paused = h.Frame();
    const double progress = area.D3D_bmpWeather()->progress();
    h.controller_->ondevicelost();
    h.device_->RaiseDeviceLost(true);
    h.device_->Reset({kScreen, kScreen, kav::d3d::Format::A8R8G8B8, nullptr});
    h.device_->SetRenderStates(kav::d3d::RenderStates::Player());
    h.controller_->ondevicereset();
    EXPECT_EQ(h.Frame(), paused);
    EXPECT_EQ(area.D3D_bmpWeather()->progress(), progress);
    EXPECT_EQ(area.D3D_bmpWeather()->Bmp_Pagecount(), pages);
    h.controller_->play();
    h.Frame();
    EXPECT_GT(area.D3D_bmpWeather()->progress(), progress);
    // The cycle under way completes; the strip is rendered once until then.
    ASSERT_TRUE(h.RunUntil([&] {
        if (!area.playover()) {
            EXPECT_EQ(area.fbmplistshowthread()->cycles.load(), 1);
        }
        return area.playover();
    }));
}

}  // namespace
}  // namespace kav::controllers
