/*
 * Checks PlayWindows on two small side-by-side screens, with renderers that draw into images and a
 * pacer that is not started. The fixture owns the settings and the clock that the play windows
 * point to. Tests that look at renderers first call addallform_d3d, then compare the places where
 * a screen leaves its mark: the settings' screen list, the renderer list, the split table and the
 * canvas. Main window handles are passed as 0.
 */
#include "player/mainwindow/playwindows/play_windows.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <utility>

#include "platform/win/clock.h"
#include "player/controllers/contract/controller_environment.h"
#include "player/controllers/contract/controller_kinds.h"
#include "player/model/core/play_page.h"
#include "player/render/pacer/basic_render.h"
#include "testing/temp_program_folder.h"

namespace kav::mainwindow {
namespace {

// Top edge and rotation are not set here, so they keep the struct's defaults.
kav::foundation::screenlist Screen(int32_t index, int32_t left, int32_t width, int32_t height,
                                   std::string name) {
    kav::foundation::screenlist s;
    s.index = index;
    s.ileft = left;
    s.iwidth = width;
    s.iheight = height;
    s.iname = std::move(name);
    return s;
}

class PlayWindowsTest : public ::testing::Test {
  protected:
    PlayWindowsTest() {
        // LED1 covers x 0 to 63 and LED2 starts at 64, so the two do not overlap. Their different
        // sizes show at once when a renderer has taken the wrong entry.
        settings.screens = {Screen(0, 0, 64, 32, "LED1"), Screen(1, 64, 48, 24, "LED2")};
        settings.WndRectCount = 2;
        PlayWindowsConfig config;
        config.settings = &settings;
        config.clock = &clock;
        // The null sink drops the log messages, so they do not mix with the test output.
        config.logger =
            std::make_shared<spdlog::logger>("pw", std::make_shared<spdlog::sinks::null_sink_mt>());
        // Without a running pacer no frame is released behind a test's back; the pacer test calls
        // Tick itself.
        config.startPacer = false;
        // Image output replaces the default WindowRendererEnvironment, which would paint into a
        // window in the host form.
        config.environment = [](int32_t) {
            kav::render::RendererEnvironment env;
            env.output = kav::render::RendererOutput::Image;
            return env;
        };
        windows = std::make_unique<PlayWindows>(std::move(config));
    }

    kav::testing::TempProgramFolder folder;
    kav::foundation::KavrinovaSettings settings;
    kav::win::ManualClock clock;
    // Declared last so that it is destroyed first: the play windows hold pointers to the settings
    // and the clock above.
    std::unique_ptr<PlayWindows> windows;
};

TEST_F(PlayWindowsTest, OneRendererPerScreenWithItsSizeAndMessageWindow) {
    windows->addallform_d3d(0);
    ASSERT_EQ(windows->Count(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        const auto& screen = settings.screens[static_cast<size_t>(i)];
        kav::render::TPlayD3DRender* r = windows->gscreenrender(i);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->ftagid(), i);
        EXPECT_EQ(r->FWidth(), screen.iwidth);
        EXPECT_EQ(r->FHeight(), screen.iheight);
        // The handle in the screen list has to be the renderer's own message window, and the next
        // check makes sure that the two are not equal merely because both are 0.
        EXPECT_EQ(static_cast<kav::win::WindowHandle>(screen.whandle), r->FWinHandle());
        EXPECT_NE(screen.whandle, 0);
    }
    // Index 2 is one past the last screen: the lookup answers null instead of failing.
    EXPECT_EQ(windows->gscreenrender(2), nullptr);
}

TEST_F(PlayWindowsTest, ControllerFactoryCreatesPictureAndClockAreas) {
    // KindOf turns the element type into a kind and Knows tells whether that kind is registered.
    // No renderer is created here, so the registration has to be complete once PlayWindows is
    // constructed.
    for (const char* type : {"picandtext", "picture", "video", "datetime", "timer"})
        EXPECT_TRUE(windows->controllerFactory().Knows(windows->controllerFactory().KindOf(type))) << type;
}

TEST_F(PlayWindowsTest, LiveCaptureAndArtTextAreasGetTheirOwnControllers) {
    const kav::controllers::ControllerEnvironment env;
    // The kind codes are written out as text instead of taken from the constants, so a changed
    // constant fails here.
    for (const auto& [type, kind] : {std::pair{"videocard", "4"}, std::pair{"arttext", "5"}}) {
        auto controller = windows->controllerFactory().CreateForElementType(type, env);
        ASSERT_NE(controller, nullptr) << type;
        EXPECT_EQ(controller->KindCode(), kind) << type;
    }
}

TEST_F(PlayWindowsTest, AddedScreenGetsItsSplitEntryAndRemovedScreenLosesIt) {
    windows->addallform_d3d(0);
    // Two screens exist, so index 2 is the next free one; an index further on is refused.
    kav::render::TPlayD3DRender& added = windows->AddAForm_d3d(0, 2, 200, 0, 96, 40, 0, "LED3");
    EXPECT_EQ(windows->Count(), 3);
    // The returned reference is the object in the list, not a second renderer.
    EXPECT_EQ(&added, windows->gscreenrender(2));
    EXPECT_EQ(added.FWidth(), 96);
    ASSERT_EQ(windows->splitTable().size(), 3u);
    EXPECT_EQ(windows->splitTable()[2].screenw, 96);
    EXPECT_EQ(windows->splitTable()[2].screenh, 40);
    // A new screen starts unsplit, with its full size in the split entry.
    EXPECT_EQ(windows->splitTable()[2].splitcount, 0);
    EXPECT_FALSE(windows->splitTable()[2].splitactive);
    EXPECT_EQ(settings.screens[2].iname, "LED3");

    windows->DelAForm_d3d(2);
    EXPECT_EQ(windows->Count(), 2);
    EXPECT_EQ(windows->splitTable().size(), 2u);
    // Removing the last screen leaves the tag of the one before it alone.
    EXPECT_EQ(windows->gscreenrender(1)->ftagid(), 1);
}

TEST_F(PlayWindowsTest, ResizedScreenDropsItsSplitAndItsCanvasStartsAgainAtTheNewSize) {
    windows->addallform_d3d(0);
    // This reference points into the split table's vector. It stays valid because the test adds
    // and removes no screen after taking it.
    kav::foundation::TScreenSplitShow& split = windows->splitTable()[1];
    split.splitcount = 2;
    split.splitactive = true;
    kav::render::TPlayD3DRender& r = *windows->gscreenrender(1);
    // The canvas needs a program to select, and the renderer starts without one.
    r.fPlayBillList().push_back(std::make_unique<kav::model::TPlayD3DBillList>("P", 0));
    const auto canvas = windows->canvas(1);
    ASSERT_TRUE(canvas->SelectProgram(0));
    canvas->set_selectlevel(2);
    // Selection, level and one area are set up so that the checks after the resize have something
    // to see disappear.
    ASSERT_TRUE(canvas->addpreviewarea({}));

    // LED2 goes from 48 x 24 to 96 x 48. The split table and the canvas are not called by the
    // test, so their changes below come from the renderer's resize alone.
    r.rsetrendersize(64, 0, 96, 48, true);
    EXPECT_EQ(split.screenw, 96);
    EXPECT_EQ(split.screenh, 48);
    EXPECT_FALSE(split.splitactive);
    EXPECT_EQ(windows->splitTable()[0].screenw, 64) << "the other screen keeps its entry";
    EXPECT_EQ(canvas->selectlevel(), 0);
    EXPECT_EQ(canvas->AreaCount(), 0);
    EXPECT_EQ(canvas->ProgramId(), "");
    // The renderer keeps a selection of its own, which has to go back to level 0 together with the
    // canvas.
    EXPECT_EQ(r.Selection().fnowselectlevel, 0);
    // New areas take half of the new size.
    ASSERT_TRUE(canvas->SelectProgram(0));
    // The resize dropped the selected program, so it is selected again before an area can be
    // added.
    ASSERT_TRUE(canvas->addpreviewarea({}));
    // Half of 96 x 48 is 48 x 24, placed at 8, 8; an area still sized for the old screen would be
    // 24 x 12.
    EXPECT_EQ(canvas->LayerRects().back(), QRect(8, 8, 48, 24));
}

TEST_F(PlayWindowsTest, RenderersKeepTheirSettingsUntilTheStoreIsHandedOnAgain) {
    // Set before the renderers are created, because they take over the settings at that moment.
    settings.Nullprobk = true;
    settings.Nullprobkfile = "free.png";
    settings.BackGroundplayMonitorID = 1;
    windows->addallform_d3d(0);
    // A copy, not a reference, so the later comparison is against the values at creation.
    const kav::render::RendererSettings made = windows->gscreenrender(1)->Settings();
    EXPECT_TRUE(made.nullprobk);
    EXPECT_EQ(made.nullprobkfile, "free.png");
    EXPECT_EQ(made.backgroundPlayMonitor, 1);

    // A change in the store alone does not reach a renderer; the hand-over reaches every one.
    settings.ProOneRewind = true;
    settings.Ledbadborder = true;
    EXPECT_EQ(windows->gscreenrender(0)->Settings(), made);
    windows->UpdateRendererSettings();
    for (int32_t i = 0; i < windows->Count(); ++i) {
        EXPECT_TRUE(windows->gscreenrender(i)->Settings().proOneRewind);
        EXPECT_TRUE(windows->gscreenrender(i)->Settings().ledbadborder);
    }
}

TEST_F(PlayWindowsTest, AddingAScreenOutOfOrderIsRefused) {
    windows->addallform_d3d(0);
    // With two screens, index 5 would leave a gap between list position and screen index. The
    // count below shows that the refused call added nothing.
    EXPECT_THROW(windows->AddAForm_d3d(0, 5, 0, 0, 32, 32, 0, "far"), std::invalid_argument);
    EXPECT_EQ(windows->Count(), 2);
}

TEST_F(PlayWindowsTest, PacerSignalsEveryRenderer) {
    windows->addallform_d3d(0);
    windows->createbasicrender();
    ASSERT_NE(windows->gbasicrender(), nullptr);
    // The accessor hands out a const pacer, and the test has to release a frame by hand.
    auto* pacer = const_cast<kav::render::TBasicRender*>(windows->gbasicrender());
    // Tick returns the number of renderers it signalled, here one for each of the two screens.
    EXPECT_EQ(pacer->Tick(), 2);
}

TEST_F(PlayWindowsTest, MonitorsOpenAndCloseOnEveryScreen) {
    windows->addallform_d3d(0);
    EXPECT_FALSE(windows->AnyMonitorOpen());
    windows->OpenMonitors();
    EXPECT_TRUE(windows->gscreenrender(0)->MonitorOpen());
    EXPECT_TRUE(windows->gscreenrender(1)->MonitorOpen());
    windows->FreeMonitor(0);
    // Screen 1 still has its monitor open, so closing the one on screen 0 must not turn the answer
    // to false.
    EXPECT_TRUE(windows->AnyMonitorOpen());
    windows->CloseMonitors();
    EXPECT_FALSE(windows->AnyMonitorOpen());
}

}  // namespace
}  // namespace kav::mainwindow
