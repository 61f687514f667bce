// The copy-area controller reading a virtual X server whose desktop shows a known pattern: opened on a
// "copy" area of a program page, played and drawn frame by frame into a software device the way the
// renderer draws it, with each entry's copy style.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/x11grab/tests/virtual_screen.h"
#include "platform/d3d/d3dx.h"
#include "platform/d3d/software_device.h"
#include "platform/win/clock.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/copyarea/mctrl_copyarea.h"
#include "player/model/copy/copy_area_element.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "testing/temp_program_folder.h"
#include "testing/wait_until.h"

namespace kav::controllers {
namespace {

using namespace std::chrono_literals;
using kav::common::testing_support::PatternPixel;
using kav::common::testing_support::VirtualScreen;

constexpr int kDesktopW = 640, kDesktopH = 480;
constexpr int kScreen = 400;
constexpr QRgb kBackdrop = 0xFF102030u;

// The pattern's colour with the alpha byte set to opaque, because frames read back from the device
// are compared as whole ARGB values.
QRgb Desktop(int x, int y) {
    return 0xFF000000u | PatternPixel(x, y);
}

// Polls `ready` until it holds or the wait's deadline has passed (the capture thread runs on its own).
bool Eventually(const std::function<bool()>& ready) {
    // The 1 ms poll keeps paced frames quick; a condition that never holds costs the whole limit
    // and then answers false, which the callers turn into a test failure.
    return kav::testing::WaitUntil(ready, kav::testing::kWaitLimit, 1ms);
}

// Clipping keeps the part on the 640 x 480 screen and records where it belongs in the capture
// texture. From (600, 400) only 640 - 600 = 40 columns and 480 - 400 = 80 rows are left. From
// (-30, -10) the first 30 columns and 10 rows are missing, so a 70 x 90 grab goes to (30, 10).
TEST(CopyCapturePlan, ClipsToTheScreen) {
    const struct {
        int x, y, w, h;
        kav::common::GrabRect grab;
        int offsetX, offsetY;
    } cases[] = {
        {10, 20, 100, 50, {10, 20, 100, 50}, 0, 0},   {600, 400, 100, 100, {600, 400, 40, 80}, 0, 0},
        {-30, -10, 100, 100, {0, 0, 70, 90}, 30, 10}, {700, 0, 10, 10, {0, 0, 0, 0}, 0, 0},  // wholly outside
        {0, 0, 0, 100, {0, 0, 0, 0}, 0, 0},                                                  // no width
    };
    for (const auto& c : cases) {
        const CopyCapturePlan plan = PlanCopyCapture(c.x, c.y, c.w, c.h, kDesktopW, kDesktopH);
        EXPECT_EQ(plan.grab.x, c.grab.x) << c.x << "," << c.y;
        EXPECT_EQ(plan.grab.y, c.grab.y) << c.x << "," << c.y;
        EXPECT_EQ(plan.grab.width, c.grab.width) << c.x << "," << c.y;
        EXPECT_EQ(plan.grab.height, c.grab.height) << c.x << "," << c.y;
        // Offsets are compared only for a grab with pixels in it; with nothing to place they carry
        // no meaning.
        if (c.grab.width > 0) {
            EXPECT_EQ(plan.offsetX, c.offsetX);
            EXPECT_EQ(plan.offsetY, c.offsetY);
        }
    }
    // Mode 2 gives 4 x 500 = 2000 ms; mode 0 ignores the stay time and gives 1.
    EXPECT_EQ(CopyTimeUnit(2, 4), 2000);
    EXPECT_EQ(CopyTimeUnit(0, 4), 1);
}

// Defaults for a test; designated initialisers must name the members in this order. The source is
// the whole desktop, twice the area's size each way. A stay time of 10 in mode 2 means 5000 ms, or
// 334 frames of 15 ms, so tests that keep the default do not reach play-over by accident.
struct CopySetup {
    QRect source{0, 0, kDesktopW, kDesktopH};
    int areaW = 320, areaH = 240;
    int32_t mode = 2;
    int32_t mainTimes = 1;
    int32_t staytime = 10;
    int32_t border = 0;
};

class CopyHarness {
  public:
    explicit CopyHarness(const CopySetup& s)
        : screen_(kDesktopW, kDesktopH), clock_(kav::win::Clock::WallTime{}) {
        // The type has to be known to the factory before AddItem below makes the element, whose
        // result is cast to TMCopyarea; the reference cast throws if it is another type.
        factory_.Register("copy", [] { return std::make_unique<kav::model::TMCopyarea>(); });
        page_.FPlayMode = s.mode;
        page_.FPlayMainTimes = s.mainTimes;
        page_.FPlayZoneUsid = "Nil";
        page_.fPlayAreaList.push_back(std::make_unique<kav::model::TElementContainer>(
            "copy", 0, 0, "program", "pid", "area", 0, 0, s.areaW, s.areaH, factory_));
        area().SetECuniqulid("area-0");
        area().SetBorderWidth(s.border);
        auto& copy = dynamic_cast<kav::model::TMCopyarea&>(*area().AddItem("e0", "copy", "pid", "elem0"));
        copy.FCopysource_x = s.source.x();
        copy.FCopysource_y = s.source.y();
        copy.FCopysource_w = s.source.width();
        copy.FCopysource_h = s.source.height();
        copy.FCopyStaytime = s.staytime;

        // No test moves this clock on, so a capture appears to take no time and the counted
        // milliseconds depend on the number of frames alone.
        env_.clock = &clock_;
        env_.stopFlags = &flags_;
        env_.processMessages = [] { QCoreApplication::processEvents(); };
        env_.logInfo = [this](std::string_view text) { log_.emplace_back(text); };
        device_ = kav::d3d::SoftwareDevice::Create({kScreen, kScreen, kav::d3d::Format::A8R8G8B8, nullptr});
        device_->SetRenderStates(kav::d3d::RenderStates::Player());
        // The virtual server's display name is passed in so that the known pattern is read and not
        // the desktop of the machine running the tests.
        controller_ = std::make_unique<TMCtrlCopyarea>(env_, screen_.display());
        ControllerIdentity identity;
        identity.fcaption = "area-0";
        identity.fPlayZoneUsid = page_.FPlayZoneUsid;
        controller_->SetIdentity(identity);
    }
    // The stop flag goes up first because Stop_new waits for it up to a limit. The destructor also
    // runs after a test that has stopped the controller itself, so Stop_new has to bear a second
    // call.
    ~CopyHarness() {
        flags_.Set(0, true);
        controller_->Stop_new();
    }

    kav::model::TElementContainer& area() { return *page_.fPlayAreaList.front(); }
    bool ok() const { return screen_.ok(); }
    // Valid only between play and the stop: outside that span the controller holds no thread and
    // this would dereference null.
    const threadcopyhow& thread() const { return *controller_->fshowthread(); }

    // Opens, plays and waits until the first capture is made and the thread waits for a frame.
    void OpenAndPlay() {
        ControllerOpenArgs args;
        args.aContainer = &area();
        args.playlist = &page_;
        args.d3dDevice = device_;
        controller_->Open(args);
        controller_->play();
        ASSERT_NE(controller_->fshowthread(), nullptr);
        // The wait gives every test the same starting point: the opening pass is over and the next
        // one needs a drawn frame. Without it the capture counts checked later would depend on
        // timing.
        ASSERT_TRUE(Eventually([this] { return thread().waiting.load(); }));
    }

    // One frame for the entry; answers the entry's rectangle of the frame.
    QImage Frame(const CopyEntry& entry) {
        // The backdrop is put down first, so a pixel that still has its colour shows that the
        // controller drew nothing there. Copy settings and final quad are set before the draw that
        // uses them. The result is cut to the entry's rectangle, so tests count pixels from the
        // entry's own corner.
        device_->SetRenderTarget(device_->GetBackBuffer());
        device_->Clear({}, kBackdrop);
        controller_->setcopyinfo(entry);
        controller_->refreshfinalpositionnew(entry.p_left, entry.p_top, entry.p_width, entry.p_height);
        controller_->draw2DSence(true);
        return kav::d3d::SurfaceToImage(*device_->GetBackBuffer())
            .copy(entry.p_left, entry.p_top, entry.p_width, entry.p_height);
    }
    // A frame, then the wait until the thread has taken its wake-up and waits for the next frame.
    QImage Paced(const CopyEntry& entry) {
        QImage frame;
        Pace([&] { frame = Frame(entry); });
        return frame;
    }
    // `draw`, then the wait until the thread has taken the wake-up and waits for the next frame.
    void Pace(const std::function<void()>& draw) {
        // Read before drawing, since the thread may take the wake-up before `draw` returns; a
        // later reading could already include it and the wait for one more would fail. The test
        // for exactly one more pass also catches a frame that wakes the thread twice.
        const int before = thread().passes.load();
        draw();
        EXPECT_TRUE(
            Eventually([&] { return thread().passes.load() == before + 1 && thread().waiting.load(); }));
    }

    // Members are destroyed in reverse order, so the controller, declared last, goes first while
    // the device, log, environment, page, flags and X server it uses still exist. Keep new members
    // that it uses above it.
    VirtualScreen screen_;
    kav::testing::TempProgramFolder program_;
    kav::win::ManualClock clock_;
    PlayStopFlags flags_{1};
    kav::model::ElementFactory factory_;
    kav::model::TPlayD3DBillList page_{"program", 1, clock_};
    ControllerEnvironment env_;
    std::vector<std::string> log_;
    std::shared_ptr<kav::d3d::SoftwareDevice> device_;
    std::unique_ptr<TMCtrlCopyarea> controller_;
};

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper function it
// would leave the test body running.
#define REQUIRE_X(h) \
    if (!(h).ok()) GTEST_SKIP() << "Xvfb is not available"

// Style 2 copies without scaling, so frame pixel (x, y) must equal desktop pixel (x, y), and the
// 320 x 240 entry shows the top left quarter of the 640 x 480 rectangle. ASSERT ends the test at
// the first wrong pixel instead of reporting thousands.
TEST(CopyareaController, UnscaledStyleShowsTheTopLeftOfTheDesktopRectangle) {
    CopyHarness h(CopySetup{});
    REQUIRE_X(h);
    h.OpenAndPlay();
    EXPECT_EQ(h.controller_->KindCode(), "11");
    const QImage frame = h.Frame({0, 0, 320, 240, 2, false, 0, false});
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(frame.pixel(x, y), Desktop(x, y)) << x << "," << y;
}

TEST(CopyareaController, StretchStyleShowsTheWholeRectangleScaled) {
    CopyHarness h(CopySetup{});
    REQUIRE_X(h);
    h.OpenAndPlay();
    const QImage frame = h.Frame({0, 0, 320, 240, 0, false, 0, false});
    // Every pixel is one of the 2 x 2 desktop pixels it stands for.
    for (int y = 0; y < 240; y += 7) {
        for (int x = 0; x < 320; x += 5) {
            const QRgb p = frame.pixel(x, y);
            // Which of the four desktop pixels is sampled is left open, so a small shift in the
            // sampling position does not fail the test.
            bool found = false;
            for (int dy = 0; dy < 2 && !found; ++dy)
                for (int dx = 0; dx < 2 && !found; ++dx)
                    found = p == Desktop(2 * x + dx, 2 * y + dy);
            ASSERT_TRUE(found) << x << "," << y;
        }
    }
}

TEST(CopyareaController, FittedStyleCentresThePictureBetweenBarsOfTheCopyColour) {
    CopyHarness h(CopySetup{});
    REQUIRE_X(h);
    h.OpenAndPlay();
    // 640 x 480 fitted into 320 x 120: a 160 x 120 picture at x 80, red bars (GDI red 0x0000FF).
    const QImage frame = h.Frame({0, 0, 320, 120, 1, false, 0x0000FF, true});
    for (int y = 0; y < 120; y += 3) {
        // The scale is the smaller of 320 / 640 and 120 / 480, which is 0.25, and (320 - 160) / 2
        // leaves 80 columns on each side. Columns 0 and 79, 240 and 319 are the outer and inner
        // edges of the bars. GDI keeps red in the low byte, so 0x0000FF must come out as ARGB
        // 0xFFFF0000.
        EXPECT_EQ(frame.pixel(0, y), 0xFFFF0000u) << y;
        EXPECT_EQ(frame.pixel(79, y), 0xFFFF0000u) << y;
        EXPECT_EQ(frame.pixel(240, y), 0xFFFF0000u) << y;
        EXPECT_EQ(frame.pixel(319, y), 0xFFFF0000u) << y;
    }
    for (int y = 0; y < 120; y += 7) {
        for (int x = 0; x < 160; x += 5) {
            const QRgb p = frame.pixel(80 + x, y);
            bool found = false;
            // At a quarter of the size each picture pixel stands for a 4 x 4 block of the desktop.
            for (int dy = 0; dy < 4 && !found; ++dy)
                for (int dx = 0; dx < 4 && !found; ++dx)
                    found = p == Desktop(4 * x + dx, 4 * y + dy);
            ASSERT_TRUE(found) << x << "," << y;
        }
    }
}

TEST(CopyareaController, OneCapturePerFrameAndNoneWhilePaused) {
    CopyHarness h(CopySetup{.mode = 2, .staytime = 2});
    REQUIRE_X(h);
    h.OpenAndPlay();
    const CopyEntry entry{0, 0, 320, 240, 2, false, 0, false};
    EXPECT_EQ(h.thread().captures.load(), 1);
    for (int i = 0; i < 3; ++i)
        h.Paced(entry);
    // One capture at opening and one for each of three frames make 4, while only the frames add
    // time: 3 x 15 = 45 ms.
    EXPECT_EQ(h.thread().captures.load(), 4);
    EXPECT_EQ(h.thread().FPlayTimeCount.load(), 3 * 15);

    // Pausing does not stop the wake-ups: Paced still expects one pass per frame. Those passes
    // must neither capture nor count, and the picture must stay the same.
    h.controller_->pause();
    const QImage paused = h.Paced(entry);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(h.Paced(entry), paused);
    EXPECT_EQ(h.thread().captures.load(), 4);
    EXPECT_EQ(h.thread().FPlayTimeCount.load(), 3 * 15);

    // Playing again goes on from the old totals: the fifth capture, and 45 + 15 = 60 ms.
    h.controller_->play();
    h.Paced(entry);
    EXPECT_EQ(h.thread().captures.load(), 5);
    EXPECT_EQ(h.thread().FPlayTimeCount.load(), 4 * 15);
}

TEST(CopyareaController, DeviceLossPausesCapturesUntilTheReset) {
    CopyHarness h(CopySetup{});
    REQUIRE_X(h);
    h.OpenAndPlay();
    const CopyEntry entry{0, 0, 320, 240, 2, false, 0, false};
    // The controller hears of the loss before the device starts to fail, and of the reset only
    // after the device is back with its render states set again.
    h.controller_->ondevicelost();
    h.device_->RaiseDeviceLost(true);
    // The renderer goes on drawing (its draws fail quietly): each frame still wakes the thread.
    for (int i = 0; i < 3; ++i)
        h.Pace([&] { h.controller_->draw2DSence(true); });
    EXPECT_EQ(h.thread().captures.load(), 1);
    h.device_->Reset({kScreen, kScreen, kav::d3d::Format::A8R8G8B8, nullptr});
    h.device_->SetRenderStates(kav::d3d::RenderStates::Player());
    h.controller_->ondevicereset();
    h.Paced(entry);
    EXPECT_EQ(h.thread().captures.load(), 2);
    // The paced frame before this one asked for the fresh capture, so this further frame is the
    // one sure to show it.
    const QImage frame = h.Frame(entry);
    EXPECT_EQ(frame.pixel(100, 100), Desktop(100, 100));
}

TEST(CopyareaController, PlayOverAfterStaytimeUnitsOfCountedFrames) {
    // CopyStaytime 2 in play mode 2: 1000 ms, counted at 15 ms per frame with no capture time.
    CopyHarness h(CopySetup{.mode = 2, .mainTimes = 1, .staytime = 2});
    REQUIRE_X(h);
    h.OpenAndPlay();
    const CopyEntry entry{0, 0, 320, 240, 2, false, 0, false};
    // The limit is tested at a wake-up against the time counted so far: the 67th finds 66 x 15 =
    // 990 ms, still under 1000.
    for (int i = 0; i < 67; ++i)
        h.Paced(entry);
    EXPECT_FALSE(h.controller_->playover());
    h.Paced(entry);  // the 68th wake-up finds 67 x 15 = 1005 ms counted
    EXPECT_TRUE(h.controller_->playover());
}

TEST(CopyareaController, RepeatModeNeverReports) {
    CopyHarness h(CopySetup{.mode = 0, .staytime = 1});
    REQUIRE_X(h);
    h.page_.FPlayTime = 1;
    h.OpenAndPlay();
    // Twenty frames count 300 ms against a unit of 1 ms, so time alone would long have ended the
    // play if mode 0 reported it.
    for (int i = 0; i < 20; ++i)
        h.Paced({0, 0, 320, 240, 2, false, 0, false});
    EXPECT_FALSE(h.controller_->playover());
}

TEST(CopyareaController, RectanglePartlyOffTheScreenShowsItsVisiblePart) {
    CopyHarness h(CopySetup{.source = QRect(600, 400, 100, 100), .areaW = 100, .areaH = 100});
    REQUIRE_X(h);
    h.OpenAndPlay();
    const QImage frame = h.Frame({0, 0, 100, 100, 2, false, 0, false});
    // Only 40 x 80 pixels of the rectangle lie on the screen, so (39, 79) is the last one with
    // desktop content. Points to the right of and below that part stay opaque black, and a partly
    // visible rectangle writes no "nothing to capture" line.
    EXPECT_EQ(frame.pixel(10, 10), Desktop(610, 410));
    EXPECT_EQ(frame.pixel(39, 79), Desktop(639, 479));
    EXPECT_EQ(frame.pixel(50, 10), 0xFF000000u);
    EXPECT_EQ(frame.pixel(10, 90), 0xFF000000u);
    EXPECT_TRUE(h.log_.empty());
}

TEST(CopyareaController, EmptyOrOutsideRectangleShowsNothingAndLogsOnce) {
    // An empty rectangle has no area texture: nothing at all is drawn. One off the screen keeps
    // its black picture: no desktop pixel ever shows.
    const struct {
        QRect source;
        QRgb shown;
    } cases[] = {{QRect(0, 0, 0, 100), kBackdrop}, {QRect(700, 500, 50, 50), 0xFF000000u}};
    for (const auto& c : cases) {
        CopyHarness h(CopySetup{.source = c.source, .areaW = 100, .areaH = 100});
        REQUIRE_X(h);
        h.OpenAndPlay();
        for (int i = 0; i < 3; ++i) {
            const QImage frame = h.Paced({0, 0, 100, 100, 2, false, 0, false});
            EXPECT_EQ(frame.pixel(75, 75), c.shown) << c.source.x();
        }
        // The thread goes on taking wake-ups without capturing, and the opening pass plus three
        // frames must still leave a single log line.
        EXPECT_EQ(h.thread().captures.load(), 0);
        EXPECT_EQ(h.log_.size(), 1u) << c.source.x();
    }
}

TEST(CopyareaController, StopReturnsWhileTheThreadWaitsForAFrame) {
    CopyHarness h(CopySetup{});
    REQUIRE_X(h);
    h.OpenAndPlay();
    // No further frame will come to wake the thread, so Stop_new has to wake it itself or it would
    // wait for ever.
    ASSERT_TRUE(h.thread().waiting.load());
    h.flags_.Set(0, true);
    h.controller_->Stop_new();
    EXPECT_TRUE(h.controller_->Stoped());
    EXPECT_EQ(h.controller_->fshowthread(), nullptr);
}

TEST(CopyareaController, AreaOfAnotherTypeStaysUnopened) {
    CopyHarness h(CopySetup{});
    REQUIRE_X(h);
    kav::model::ElementFactory factory;
    // The container's type is "text", so Open must refuse it, and the play that follows must not
    // start a capture thread.
    kav::model::TElementContainer text("text", 0, 0, "program", "pid", "area", 0, 0, 100, 100, factory);
    ControllerOpenArgs args;
    args.aContainer = &text;
    args.playlist = &h.page_;
    args.d3dDevice = h.device_;
    h.controller_->Open(args);
    h.controller_->play();
    EXPECT_FALSE(h.controller_->Opened());
    EXPECT_EQ(h.controller_->fshowthread(), nullptr);
}

}  // namespace
}  // namespace kav::controllers
