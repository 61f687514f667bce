// The single-line and vertical text controllers driven the way the renderer drives them: created
// through the factory, opened on an area of a program page, played, and drawn frame by frame into a
// software device.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QThread>
#include <thread>

#include "platform/d3d/d3dx.h"
#include "platform/d3d/software_device.h"
#include "platform/win/clock.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/scroll/mctrl_scroll.h"
#include "player/foundation/pagepack/page_pack_writer.h"
#include "player/layers/sequence/tests/pack_fixture.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "player/model/singleline/single_line_element.h"
#include "testing/temp_program_folder.h"

namespace kav::controllers {
namespace {

constexpr int kScreen = 64;
constexpr int kW = 40, kH = 10;
constexpr int kLeft = 4, kTop = 20;
constexpr QRgb kColours[2] = {0xFFFF0000u, 0xFF0000FFu};

struct AreaSetup {
    std::vector<int32_t> directions{0, 0};
    bool headtail = false;
    int32_t proCount = 1;
};

class Harness {
  public:
    explicit Harness(const AreaSetup& s) : page_("program", 1, clock_) {
        kav::model::RegisterSingleLineKind(factory_);
        page_.FPlayMode = 2;
        page_.FPlayMainTimes = 1;
        page_.FPlayZoneUsid = "area-0";
        page_.fPlayAreaList.push_back(std::make_unique<kav::model::TElementContainer>(
            "singletext", 0, 0, "program", "pid", "area", kLeft, kTop, kW, kH, factory_));
        area().SetECuniqulid("area-0");
        area().SetHeadtail(s.headtail);
        for (size_t e = 0; e < s.directions.size(); ++e) {
            const std::string id = "line" + std::to_string(e);
            auto* element =
                dynamic_cast<kav::model::TMSingleLine*>(area().AddItem(id, "singletext", "pid", id));
            element->SetDirection(s.directions[e]);
            element->SetSpeed(0);  // 2 pixels a frame
            element->SetInterval(1);
            kav::layers::testing::WritePack(cache_.path() / (id + ".txspic"),
                                            {kav::layers::testing::SolidPage(kW, kH, kColours[e % 2])}, kW);
        }
        env_.stopFlags = &flags_;
        env_.clock = &clock_;
        env_.logInfo = [](std::string_view) {};
        env_.processMessages = [] {
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                QCoreApplication::processEvents();
        };
        env_.cacheFolder = cache_.path();
        env_.framePeriod = 40;
        env_.waitBound = std::chrono::hours(1000);
        device_ = kav::d3d::SoftwareDevice::Create({kScreen, kScreen, kav::d3d::Format::A8R8G8B8, nullptr});
        device_->SetRenderStates(kav::d3d::RenderStates::Player());
        ControllerFactory factory;
        RegisterScrollController(factory);
        controller_ = factory.CreateForElementType("singletext", env_);
        ControllerIdentity identity;
        identity.fcaption = "area-0";
        identity.fPlayZoneUsid = "area-0";
        identity.ProCount = s.proCount;
        controller_->SetIdentity(identity);
    }
    ~Harness() {
        flags_.Set(0, true);
        if (controller_->Opened()) controller_->Stop_new();
    }

    kav::model::TElementContainer& area() { return *page_.fPlayAreaList.front(); }
    TMCtrlScroll& scroll() { return static_cast<TMCtrlScroll&>(*controller_); }

    void OpenAndPlay() {
        ControllerOpenArgs args;
        args.aContainer = &area();
        args.playlist = &page_;
        args.d3dDevice = device_;
        controller_->Open(args);
        controller_->play();
    }

    // One frame of the renderer for the area's own entry (through the one drawing interface).
    QImage Frame() {
        QCoreApplication::processEvents();
        device_->SetRenderTarget(device_->GetBackBuffer());
        device_->Clear({}, 0xFF000000u);
        controller_->DrawEntry({kLeft, kTop, kW, kH, -1, false}, true);
        return kav::d3d::SurfaceToImage(*device_->GetBackBuffer()).copy(kLeft, kTop, kW, kH);
    }

    template <typename Pred>
    bool RunUntil(Pred done, int limit = 20000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
            std::this_thread::yield();
        }
        return done();
    }

    kav::win::ManualClock clock_;
    kav::testing::TempDir cache_;
    PlayStopFlags flags_{1};
    kav::model::ElementFactory factory_;
    kav::model::TPlayD3DBillList page_;
    ControllerEnvironment env_;
    std::shared_ptr<kav::d3d::SoftwareDevice> device_;
    std::unique_ptr<TAreaController> controller_;
};

int Count(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

TEST(ScrollController, ElementsRunInTurnWithTheKeptPictureDrawnBetween) {
    Harness h(AreaSetup{});
    EXPECT_EQ(h.controller_->KindCode(), "2");
    h.OpenAndPlay();
    ASSERT_TRUE(h.scroll().FHasPic());
    EXPECT_EQ(h.scroll().fcurplaystunt(), kScrollStuntLeft);
    EXPECT_EQ(h.scroll().D3D_scrollbmplist()->fxname(), "Continuous_left");

    // The first element's colour comes in from the right and moves left.
    int seenRed = 0;
    ASSERT_TRUE(h.RunUntil([&] {
        const QImage f = h.Frame();
        if (Count(f, kColours[0]) > 0) ++seenRed;
        return seenRed >= 3;
    }));

    // Every element start after the first came after at least one frame with the kept pictures.
    int32_t lastKept = h.scroll().KeptFramesBeforeLastStart();
    int32_t started = h.scroll().ElementsStarted();
    bool sawBlue = false;
    ASSERT_TRUE(h.RunUntil([&] {
        if (h.scroll().ElementsStarted() != started) {
            started = h.scroll().ElementsStarted();
            EXPECT_GT(h.scroll().KeptFramesBeforeLastStart(), lastKept) << "start " << started;
            lastKept = h.scroll().KeptFramesBeforeLastStart();
        }
        if (h.scroll().fplayid() == 1 && Count(h.Frame(), kColours[1]) > 0) sawBlue = true;
        return started >= 3;
    }));
    EXPECT_TRUE(sawBlue);
    // One program, play mode 2, main count 1: the list end reports play-over and starts again.
    EXPECT_TRUE(h.controller_->playover());
    EXPECT_EQ(h.scroll().fplayid(), 0);
}

TEST(ScrollController, HeadToTailJoinsEveryElementInElementZerosDirection) {
    AreaSetup s;
    s.directions = {1, 0, 2};
    s.headtail = true;
    Harness h(s);
    h.OpenAndPlay();
    EXPECT_EQ(h.scroll().Fhtdirection(), 1);
    EXPECT_EQ(h.scroll().D3D_scrollbmplist()->fxname(), "Continuous_right");
    ASSERT_TRUE(h.RunUntil([&] { return h.scroll().D3D_scrollbmplist()->startplay(); }));
    // Three one-page elements stitched into one strip.
    EXPECT_EQ(h.scroll().D3D_scrollbmplist()->realwh(), 3 * kW);
    EXPECT_FALSE(h.controller_->playover());
    // One program asked for: the strip's first pass still reports play-over; the strip runs on.
    ASSERT_TRUE(h.RunUntil([&] { return h.controller_->playover(); }));
    EXPECT_EQ(h.scroll().ElementsStarted(), 1);
    EXPECT_TRUE(h.scroll().FOneElementBusy());
    h.RunUntil([] { return false; }, 50);
    EXPECT_EQ(h.scroll().ElementsStarted(), 1);
}

TEST(ScrollController, StopDuringAnElementSwitchEndsWithoutStartingAnother) {
    Harness h(AreaSetup{});
    h.OpenAndPlay();
    // Draw until the first element has run through and the watcher waits for the kept frame.
    ASSERT_TRUE(h.RunUntil([&] { return !h.scroll().FOneElementBusy(); }));
    const int32_t started = h.scroll().ElementsStarted();
    h.flags_.Set(0, true);
    h.controller_->Stop_new();
    QCoreApplication::processEvents();
    EXPECT_EQ(h.scroll().ElementsStarted(), started);
    EXPECT_TRUE(h.controller_->Stoped());
}

TEST(ScrollController, MissingPackMovesOnToTheNextElement) {
    Harness h(AreaSetup{});
    std::filesystem::remove(h.cache_.path() / "line0.txspic");
    h.OpenAndPlay();
    ASSERT_TRUE(h.RunUntil([&] { return h.scroll().fplayid() == 1; }));
}

}  // namespace
}  // namespace kav::controllers
