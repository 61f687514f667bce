// The live-capture controller on a "videocard" area of a program page, drawn frame by frame into a
// software device the way the renderer draws it: the live picture of a recorded clip standing in for
// the device, the placeholder of an input that is not on this PC with its play-over time, and a device
// that stops delivering handing the area to the placeholder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/d3d/d3dx.h"
#include "platform/d3d/software_device.h"
#include "platform/win/clock.h"
#include "player/controllers/capture/mctrl_videocap.h"
#include "player/controllers/capture/tests/clip_backend.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/model/capture/capture_devices.h"
#include "player/model/capture/capture_video_element.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "testing/temp_program_folder.h"
#include "testing/wait_until.h"

namespace kav::controllers {
namespace {

using namespace std::chrono_literals;

constexpr int kScreen = 400;
constexpr QRgb kBackdrop = 0xFF102030u;

bool Eventually(const std::function<bool()>& ready) {
    return kav::testing::WaitUntil(ready, kav::testing::kWaitLimit, 2ms);
}

int Distance(QRgb a, QRgb b) {
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The program-wide capture device list of the test, put back afterwards.
void ListDevices(const std::vector<std::string>& names) {
    std::vector<kav::model::VideoDeviceDescription> video;
    for (const auto& name : names) {
        kav::model::VideoDeviceDescription d;
        d.name = name;
        video.push_back(d);
    }
    int v = 0, a = 0;
    kav::model::EnumVideoCaptureDevices(video, {}, v, a);
}

struct CapSetup {
    std::vector<std::string> devices{"Clip Camera"};
    int32_t inputIndex = 0;
    std::string inputName = "Clip Camera";
    int endAfter = 0;  // samples the device delivers before it goes away (0: never)
    int32_t mode = 2;
    int32_t mainTimes = 1;
};

class Harness {
  public:
    explicit Harness(const CapSetup& s) : clock_(kav::win::Clock::WallTime{}) {
        ListDevices(s.devices);
        clipOk_ = testing::MakeClip(dir_ / "clip.nut", "yuyv");
        factory_.Register("videocard", [] { return std::make_unique<kav::model::TMCaptureVideo>(); });
        page_.FPlayMode = s.mode;
        page_.FPlayMainTimes = s.mainTimes;
        page_.FPlayZoneUsid = "Nil";
        page_.fPlayAreaList.push_back(std::make_unique<kav::model::TElementContainer>(
            "videocard", 0, 0, "program", "pid", "Camera area", 0, 0, 320, 240, factory_));
        area().SetECuniqulid("area-0");
        auto& cap =
            dynamic_cast<kav::model::TMCaptureVideo&>(*area().AddItem("e0", "videocard", "pid", "cam"));
        cap.FVideoInputindex = s.inputIndex;
        cap.FVideoInputname = s.inputName;
        cap.FVideoAspect = true;

        env_.clock = &clock_;
        // The manual clock runs out any bounded wait at once: the waits for the threads to end are
        // bounded by real progress only, as the other controller rigs do.
        env_.waitBound = std::chrono::hours(1000);
        env_.stopFlags = &flags_;
        env_.areaNullTime = 5;
        env_.gStaticCapTime = 2;
        env_.processMessages = [] { QCoreApplication::processEvents(); };
        env_.logInfo = [this](std::string_view text) {
            std::lock_guard guard(logLock_);
            log_.emplace_back(text);
        };
        device_ = kav::d3d::SoftwareDevice::Create({kScreen, kScreen, kav::d3d::Format::A8R8G8B8, nullptr});
        device_->SetRenderStates(kav::d3d::RenderStates::Player());
        ControllerFactory factory;
        RegisterVideocapControllerWith(
            factory, std::make_shared<testing::ClipBackend>("Clip Camera", dir_ / "clip.nut", s.endAfter));
        auto made = factory.CreateForElementType("videocard", env_);
        controller_.reset(dynamic_cast<TMCtrlVideocap*>(made.release()));
        ControllerIdentity identity;
        identity.fcaption = "area-0";
        identity.fPlayZoneUsid = page_.FPlayZoneUsid;
        controller_->SetIdentity(identity);
    }
    ~Harness() {
        flags_.Set(0, true);
        controller_->Stop_new();
        controller_.reset();
        ListDevices({});
    }

    kav::model::TElementContainer& area() { return *page_.fPlayAreaList.front(); }

    void OpenAndPlay() {
        ControllerOpenArgs args;
        args.aContainer = &area();
        args.playlist = &page_;
        args.d3dDevice = device_;
        controller_->Open(args);
        controller_->play();
    }

    QImage Frame() {
        device_->SetRenderTarget(device_->GetBackBuffer());
        device_->Clear({}, kBackdrop);
        controller_->DrawEntry({0, 0, 320, 240, -1, false}, true);
        return kav::d3d::SurfaceToImage(*device_->GetBackBuffer());
    }

    int LogCount(const std::string& line) {
        std::lock_guard guard(logLock_);
        return static_cast<int>(std::count(log_.begin(), log_.end(), line));
    }

    kav::testing::TempProgramFolder program_;
    kav::testing::TempDir dir_;
    bool clipOk_ = false;
    kav::win::ManualClock clock_;
    PlayStopFlags flags_{1};
    kav::model::ElementFactory factory_;
    kav::model::TPlayD3DBillList page_{"program", 1, clock_};
    ControllerEnvironment env_;
    std::mutex logLock_;
    std::vector<std::string> log_;
    std::shared_ptr<kav::d3d::SoftwareDevice> device_;
    std::unique_ptr<TMCtrlVideocap> controller_;
};

TEST(VideocapController, IsFiledUnderKindFourForVideocardAreas) {
    ControllerFactory factory;
    RegisterVideocapController(factory);
    ControllerEnvironment env;
    auto controller = factory.CreateForElementType("videocard", env);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->KindCode(), "4");
}

TEST(VideocapController, AnInputNotOnThisPcTakesThePlaceholder) {
    const struct {
        std::vector<std::string> devices;
        int32_t index;
        std::string name;
        bool live;
    } cases[] = {
        {{"Clip Camera"}, 0, "Clip Camera", true},   {{}, 0, "Clip Camera", false},
        {{"Clip Camera"}, 1, "Clip Camera", false},  // the index equals the list's length
        {{"Clip Camera"}, -1, "Clip Camera", false}, {{"Clip Camera"}, 0, "clip camera", false},
    };
    for (const auto& c : cases) {
        CapSetup s;
        s.devices = c.devices;
        s.inputIndex = c.index;
        s.inputName = c.name;
        Harness h(s);
        ASSERT_TRUE(h.clipOk_);
        ControllerOpenArgs args;
        args.aContainer = &h.area();
        args.playlist = &h.page_;
        args.d3dDevice = h.device_;
        h.controller_->Open(args);
        EXPECT_EQ(h.controller_->FHasVideoCapture(), c.live) << c.index << " " << c.name;
        EXPECT_EQ(h.controller_->FHasnull(), !c.live) << c.index << " " << c.name;
    }
}

TEST(VideocapController, ShowsTheLivePictureAndReportsPlayOverAfterTheCaptureTime) {
    Harness h(CapSetup{});
    ASSERT_TRUE(h.clipOk_);
    h.OpenAndPlay();
    QImage frame;
    ASSERT_TRUE(Eventually([&] {
        frame = h.Frame();
        return Distance(frame.pixel(40, 40), testing::kQuadrants[0] | 0xFF000000u) <= 6;
    }));
    EXPECT_LE(Distance(frame.pixel(280, 200), testing::kQuadrants[3] | 0xFF000000u), 6);
    EXPECT_EQ(frame.pixel(360, 300), kBackdrop);  // outside the area
    ASSERT_TRUE(Eventually([&] { return h.controller_->playover(); }));
    // gStaticCapTime 2 seconds of 50 ms passes, counted only while the capture runs.
    EXPECT_EQ(h.controller_->PlayTimeCount(), 2 * 20);
    // Cleared by the program change, raised again at the next pass.
    h.controller_->set_playover(false);
    EXPECT_TRUE(Eventually([&] { return h.controller_->playover(); }));
}

TEST(VideocapController, AMissingDevicePlaysThePlaceholderAndReportsPlayOverAtItsTime) {
    CapSetup s;
    s.devices = {};
    s.mode = 2;
    s.mainTimes = 2;
    Harness h(s);
    h.OpenAndPlay();
    EXPECT_TRUE(h.controller_->ShowsPlaceholder());
    const QImage frame = h.Frame();
    // The placeholder: the area's name in white on black.
    EXPECT_EQ(frame.pixel(300, 220), 0xFF000000u);
    ASSERT_TRUE(Eventually([&] { return h.controller_->playover(); }));
    // AreaNullTime 5 s x 2 runs of 200 ms ticks are counted; the tick after them reports.
    EXPECT_EQ(h.controller_->PlaceholderReportTick(), 5 * 2 * 5 + 1);
}

TEST(VideocapController, ACopyOfTheAreaFollowsItsCopyStyle) {
    CapSetup s;
    s.devices = {};  // the placeholder: black inside the area
    Harness h(s);
    h.OpenAndPlay();
    h.device_->SetRenderTarget(h.device_->GetBackBuffer());
    h.device_->Clear({}, kBackdrop);
    // Style 2 onto a larger target: the area's own size at the top-left, the rest the copy background.
    const int32_t blue = 0x00FF0000;  // 0x00BBGGRR
    h.controller_->DrawEntry({0, 0, 400, 300, 2, true, blue, true}, false);
    const QImage frame = kav::d3d::SurfaceToImage(*h.device_->GetBackBuffer());
    EXPECT_EQ(frame.pixel(300, 220), 0xFF000000u);
    EXPECT_EQ(frame.pixel(350, 100), 0xFF0000FFu);
    EXPECT_EQ(frame.pixel(100, 280), 0xFF0000FFu);
}

TEST(VideocapController, ADeviceThatGoesAwayHandsTheAreaToThePlaceholder) {
    CapSetup s;
    s.endAfter = 4;
    Harness h(s);
    ASSERT_TRUE(h.clipOk_);
    h.OpenAndPlay();
    ASSERT_TRUE(
        Eventually([&] { return h.controller_->ShowsPlaceholder() && h.controller_->PlaceholderRunning(); }));
    EXPECT_FALSE(h.controller_->CaptureRunning());
    // Each stream that ends says so; the controller may have restarted the capture (a size or
    // standard set after the start) before the first stream ran dry.
    EXPECT_GE(h.LogCount("capture Clip Camera stopped delivering; the capture ends"), 1);
    const QImage frame = h.Frame();
    EXPECT_EQ(frame.pixel(300, 220), 0xFF000000u);
    // The placeholder's time still ends the program.
    EXPECT_TRUE(Eventually([&] { return h.controller_->playover(); }));
}

TEST(VideocapController, ACaptureThatCannotStartHandsTheAreaToThePlaceholder) {
    CapSetup s;
    s.devices = {"Clip Camera"};
    Harness h(s);
    std::filesystem::remove(h.dir_ / "clip.nut");  // listed, but it cannot be opened
    h.OpenAndPlay();
    EXPECT_TRUE(h.controller_->FHasVideoCapture());
    ASSERT_TRUE(
        Eventually([&] { return h.controller_->ShowsPlaceholder() && h.controller_->PlaceholderRunning(); }));
    EXPECT_EQ(h.LogCount("capture Clip Camera cannot be started; the area shows its placeholder"), 1);
    EXPECT_TRUE(Eventually([&] { return h.controller_->playover(); }));
}

TEST(VideocapController, StopEndsEveryThreadAndLogsTheWatcher) {
    Harness h(CapSetup{});
    ASSERT_TRUE(h.clipOk_);
    h.OpenAndPlay();
    ASSERT_TRUE(Eventually([&] { return h.controller_->CaptureRunning(); }));
    h.controller_->pause();
    EXPECT_TRUE(h.controller_->Paused());
    h.controller_->play();
    EXPECT_FALSE(h.controller_->Paused());
    h.flags_.Set(0, true);
    h.controller_->Stop_new();
    EXPECT_FALSE(h.controller_->CaptureRunning());
    EXPECT_EQ(h.LogCount("0_videocap thread look destroy"), 1);
    // Nothing is drawn once stopped.
    EXPECT_EQ(h.Frame().pixel(40, 40), kBackdrop);
}

}  // namespace
}  // namespace kav::controllers
