// The banner as the main window gives it to a screen's renderer: the play windows make the renderer
// with their banner creator, a picture program plays, and the banner from the program's notification
// settings shows over it after playnotifi_info and is gone after stopnotifi_info, or by itself once
// its passes are done. Frames are read back from the renderer's image output.
#include <gtest/gtest.h>

#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include <QCoreApplication>
#include <QImage>
#include <QThread>
#include <memory>
#include <string>

#include "platform/win/clock.h"
#include "platform/win/guid.h"
#include "player/controllers/banner/mctrl_message_text.h"
#include "player/controllers/contract/controller_environment.h"
#include "player/mainwindow/playwindows/play_windows.h"
#include "player/model/core/app_context.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "player/model/picture/picture_element.h"
#include "player/render/renderer/play_d3d_render.h"
#include "player/render/renderer/tests/renderer_fixture.h"
#include "testing/temp_program_folder.h"
#include "testing/wait_until.h"

namespace kav::controllers {
namespace {

using namespace std::chrono_literals;

constexpr int kScreenW = 96, kScreenH = 40;
constexpr QRgb kBlue = 0xFF0000FFu;
constexpr QRgb kGreen = 0xFF00FF00u;
constexpr int kBannerH = 10;
// A point of the banner's left end, which the text reaches last.
constexpr QPoint kBannerLeft(3, kScreenH - 2 - kBannerH / 2);
// A point of the program above the banner.
constexpr QPoint kAbove(kScreenW / 2, 8);

class BannerRendererTest : public ::testing::Test {
  protected:
    BannerRendererTest() {
        elements_.Register("picture", [] { return std::make_unique<kav::model::TMPicText>(); });
        kav::foundation::screenlist screen;
        screen.iwidth = kScreenW;
        screen.iheight = kScreenH;
        screen.iname = "LED1";
        settings_.screens = {screen};
        settings_.WndRectCount = 1;
        kav::mainwindow::PlayWindowsConfig config;
        config.settings = &settings_;
        config.clock = &clock_;
        config.logger =
            std::make_shared<spdlog::logger>("banner", std::make_shared<spdlog::sinks::null_sink_mt>());
        config.startPacer = false;
        config.environment = [this](int32_t) {
            kav::render::RendererEnvironment env;
            env.output = kav::render::RendererOutput::Image;
            env.stopFlags = &flags_;
            ControllerEnvironment c;
            c.clock = &clock_;
            c.stopFlags = &flags_;
            c.processMessages = [] { QCoreApplication::processEvents(); };
            c.cacheFolder = kav::model::CurrentAppContext().CacheFolderPath();
            c.random = std::make_shared<kav::foundation::ReseededRandomSource>();
            c.transitions = &transitions_;
            c.waitBound = 2s;
            env.controllerEnvironment = c;
            return env;
        };
        windows_ = std::make_unique<kav::mainwindow::PlayWindows>(std::move(config));

        kav::foundation::tnotification_msg& n = settings_.notification;
        n.p_text = "Hi";
        n.p_height = kBannerH;
        n.p_left = 1;
        n.p_right = 1;
        n.p_bottom = 2;
        n.p_font_size = 6;
        n.p_font_color = 0xFFFFFF;
        n.p_bk_transparent = false;
        n.p_bk_color = 0x00FF00;  // green
        n.p_run_stunle = 0;
        n.p_run_speed = 0;
    }

    // Starts a program whose one picture area covers the screen in blue.
    kav::render::TPlayD3DRender& PlayBlueProgram() {
        windows_->addallform_d3d(0);
        kav::render::TPlayD3DRender& r = *windows_->gscreenrender(0);
        auto p = std::make_unique<kav::model::TPlayD3DBillList>("P", kav::model::kNormalProgram, clock_);
        p->FPlayUniqustr = kav::win::NewGuidText();
        p->FPlayMode = kav::model::kPlayFixedTime;
        p->FPlayTime = 60;
        auto area = std::make_unique<kav::model::TElementContainer>(
            "picture", 0, 0, "P", p->FPlayUniqustr, "area", 0, 0, kScreenW, kScreenH, elements_);
        area->SetECuniqulid(kav::win::NewGuidText());
        p->FPlayZoneUsid = area->ECuniqulid();
        auto* e =
            dynamic_cast<kav::model::TMPicText*>(area->AddItem("m", "picture", "", kav::win::NewGuidText()));
        QImage image(kScreenW, kScreenH, QImage::Format_ARGB32);
        image.fill(kBlue);
        const auto file = pictures_.path() / "blue.png";
        image.save(QString::fromStdString(file.string()), "PNG");
        e->FFileStyle = kav::model::kPicPicture;
        e->FRealFileName = file.string();
        p->fPlayAreaList.push_back(std::move(area));
        r.fPlayBillList().push_back(std::move(p));
        r.set_fPlayCount(1);
        r.playinit();
        r.playstart();
        return r;
    }

    // Runs frames (and the main thread's events) until the pixel shows the colour.
    bool ShowsAt(kav::render::TPlayD3DRender& r, QPoint at, QRgb colour) {
        return kav::testing::StepUntil(
            [&] {
                QCoreApplication::processEvents();
                kav::render::testing::RunFrames(r, 1);
                const QImage frame = r.ImageOutput()->LastFrame();
                return !frame.isNull() && frame.pixel(at) == colour;
            },
            [] {});
    }

    QRgb PixelAt(kav::render::TPlayD3DRender& r, QPoint at) { return r.ImageOutput()->LastFrame().pixel(at); }

    // The banner's worker lays out the text on its own thread; a loaded machine may take a while.
    // Frames are counted only once the text is there.
    static bool WaitForText(kav::render::TPlayD3DRender& r) {
        std::shared_ptr<TAreaController> banner;
        {
            auto lock = r.LockFrame();
            banner = r.PlayState().notification;
        }
        const auto* message = dynamic_cast<const TMCtrlMessageText*>(banner.get());
        if (message == nullptr) return false;
        return kav::testing::StepUntil([&] { return message->TextLoaded(); },
                                       [] {
                                           QCoreApplication::processEvents();
                                           QThread::msleep(2);
                                       },
                                       std::chrono::seconds(30));
    }

    kav::testing::TempProgramFolder home_;
    kav::testing::TempDir pictures_;
    kav::win::ManualClock clock_;
    PlayStopFlags flags_{1};
    kav::model::ElementFactory elements_;
    kav::foundation::KavrinovaSettings settings_;
    // One transition: a fade.
    kav::foundation::TransitionList transitions_ = kav::foundation::TransitionList::Parse(
        R"({"TransitionVersion":"1","TransitionCount":1,
        "Transitionlist":[{"TransitionName":"A","Transitionindex":0}],
        "TransitionDirection":[{"Transitionindex":0,"Direction":[{"Name":"a","FxName":"fade"}]}]})");
    std::unique_ptr<kav::mainwindow::PlayWindows> windows_;
};

TEST_F(BannerRendererTest, BannerShowsOverPlayAndGoesWithStop) {
    kav::render::TPlayD3DRender& r = PlayBlueProgram();
    ASSERT_TRUE(ShowsAt(r, kBannerLeft, kBlue));

    r.playnotifi_info();
    ASSERT_TRUE(r.bnotifi());
    ASSERT_TRUE(ShowsAt(r, kBannerLeft, kGreen));
    ASSERT_TRUE(WaitForText(r));
    // Outside the banner the program goes on showing (its picture may be between two fade steps in
    // any one frame, so each point is watched until the program's colour shows there).
    EXPECT_TRUE(ShowsAt(r, kAbove, kBlue));
    EXPECT_TRUE(ShowsAt(r, QPoint(0, kBannerLeft.y()), kBlue));             // the left margin
    EXPECT_TRUE(ShowsAt(r, QPoint(kBannerLeft.x(), kScreenH - 1), kBlue));  // the bottom margin
    // The text arrives from the right: something other than the background shows in the banner.
    bool text = false;
    kav::testing::StepUntil([&] { return text; },
                            [&] {
                                kav::render::testing::RunFrames(r, 1);
                                const QImage frame = r.ImageOutput()->LastFrame();
                                for (int x = 1; x < kScreenW - 1 && !text; ++x)
                                    for (int y = kScreenH - 2 - kBannerH; y < kScreenH - 2 && !text; ++y)
                                        text = frame.pixel(x, y) != kGreen;
                            });
    EXPECT_TRUE(text);

    const int32_t stopped = kav::render::gnotifistopcount();
    r.stopnotifi_info();
    EXPECT_FALSE(r.bnotifi());
    ASSERT_TRUE(ShowsAt(r, kBannerLeft, kBlue));
    EXPECT_EQ(kav::render::gnotifistopcount(), stopped + 1);
    {
        auto lock = r.LockFrame();
        EXPECT_EQ(r.PlayState().notification, nullptr);
    }
}

// With a pass count the banner removes itself once its passes are done: the renderer stops and
// frees it, and the program shows again where the banner was.
TEST_F(BannerRendererTest, BannerRemovesItselfAfterItsPasses) {
    settings_.notification.p_run_loop = true;
    settings_.notification.p_run_looptimes = 1;
    kav::render::TPlayD3DRender& r = PlayBlueProgram();
    ASSERT_TRUE(ShowsAt(r, kAbove, kBlue));
    const int32_t stopped = kav::render::gnotifistopcount();
    r.playnotifi_info();
    std::weak_ptr<TAreaController> banner;
    {
        auto lock = r.LockFrame();
        banner = r.PlayState().notification;
    }
    ASSERT_TRUE(ShowsAt(r, kBannerLeft, kGreen));
    ASSERT_TRUE(WaitForText(r));
    kav::testing::StepUntil([&] { return !r.bnotifi(); },
                            [&] {
                                QCoreApplication::processEvents();
                                kav::render::testing::RunFrames(r, 1);
                            });
    EXPECT_FALSE(r.bnotifi());
    EXPECT_TRUE(banner.expired());
    EXPECT_EQ(kav::render::gnotifistopcount(), stopped + 1);
    ASSERT_TRUE(ShowsAt(r, kBannerLeft, kBlue));
}

}  // namespace
}  // namespace kav::controllers
