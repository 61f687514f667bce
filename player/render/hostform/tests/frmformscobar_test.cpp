/*
 * Exercises the host form both on its own and as the window that a renderer makes through
 * env.createHostForm. The standalone tests drive the form's own calls and read Qt's state back:
 * geometry, window flags, key presses, activation. The renderer tests go through show,
 * ScreenVisible, playinit and playstop and look at what these did to the form and to the play
 * window embedded in it. Where a renderer is used, the temporary program folder is declared before
 * it and so outlives it.
 */
#include "player/render/hostform/frmformscobar.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QWindow>

#include "player/output/window/play_window.h"
#include "player/render/messages/host_form_keys.h"
#include "player/render/messages/render_messages.h"
#include "player/render/renderer/play_d3d_render.h"
#include "testing/pump_until.h"
#include "testing/temp_program_folder.h"

namespace kav::render {
namespace {

TEST(HostFormTest, BorderlessCursorlessAndRefusesToClose) {
    Tfrmformscobar form;
    form.SetBounds(40, 30, 200, 100);
    form.ShowForm();
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form.cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(form.ScrollBox1()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(form.geometry(), QRect(40, 30, 200, 100));
    EXPECT_EQ(form.Panel1()->size(), QSize(200, 100));
    EXPECT_EQ(form.pnlflashplayer()->pos(), QPoint(-16, 79));
    // QWidget::close() answers false when the close event was ignored, so the form has to stay
    // visible afterwards.
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.IsFormVisible());
}

TEST(HostFormTest, KeysReachTheRenderer) {
    kav::win::MessageWindow renderer;
    int captures = 0;
    renderer.Bind(kMsgCaptureBmp, [&](kav::win::WParam, kav::win::LParam) {
        ++captures;
        return 0;
    });
    Tfrmformscobar form;
    form.SetKeyTarget(renderer.handle());
    // The flag is one per process and an earlier test may have left it on; the toggles below need
    // a known start: false, then true, then false again.
    StatisticsFlag() = false;
    QTest::keyClick(&form, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(StatisticsFlag());
    QTest::keyClick(&form, Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(StatisticsFlag());
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    // Without Ctrl the key is no command, so this press must not add a second capture.
    QTest::keyClick(&form, Qt::Key_P);
    // The capture message is posted, not sent, so its handler runs only once events are processed.
    QApplication::processEvents();
    EXPECT_EQ(captures, 1);
}

TEST(HostFormTest, RendererShowsItsPlayWindowInsideTheFormAtTheScreenRectangle) {
    kav::testing::TempProgramFolder folder;
    RendererEnvironment env;
    env.output = RendererOutput::Image;
    env.createHostForm = [] { return createhostform(); };
    RendererCreateArgs args;
    // Left, top, right, bottom with the far edges exclusive: 74 - 10 gives the width 64 and 52 -
    // 20 the height 32 checked below.
    args.showrect = {10, 20, 10 + 64, 20 + 32};
    args.ledname = "LED1";
    TPlayD3DRender r(args, env);
    auto* form = dynamic_cast<Tfrmformscobar*>(r.g_frmscrollbar());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->IsFormVisible());  // created hidden
    r.show();
    EXPECT_TRUE(form->IsFormVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("LED1"));
    EXPECT_EQ(form->size(), QSize(64, 32));
    EXPECT_EQ(r.Fd3dWindow()->size(), QSize(64, 32));
    EXPECT_NE(r.Fd3dWindow()->parent(), nullptr);  // embedded in the panel
    // True hides the form and false brings it back, the reverse of what the name suggests.
    r.ScreenVisible(true);
    EXPECT_FALSE(form->IsFormVisible());
    r.ScreenVisible(false);
    EXPECT_TRUE(form->IsFormVisible());
}

struct LayerCase {
    const char* name;
    bool madeAndShownFirst;  // the form's window exists and shows before the call
};

class HostFormLayer : public ::testing::TestWithParam<LayerCase> {};

TEST_P(HostFormLayer, ChangesLayerWithoutMovingOrResizing) {
    using kav::win::WindowLayer;
    const QRect bounds(40, 30, 200, 100);
    Tfrmformscobar form;
    form.SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    // Declared after the form, so it is destroyed first, while the panel that holds it still
    // exists.
    QWindow play;
    QWindow* window = nullptr;
    if (GetParam().madeAndShownFirst) {
        form.EmbedPlayWindow(&play);
        form.ShowForm();
        // Remembered so that the loop notices if a layer change replaces the window with a new
        // one.
        window = form.FormWindow();
    }
    // The sequence goes from Above to Below and back, and into and out of Normal, so a hint left
    // over from the previous layer would show.
    for (const WindowLayer layer : {WindowLayer::Above, WindowLayer::Below, WindowLayer::Normal,
                                    WindowLayer::Below, WindowLayer::Above}) {
        form.SetLayer(layer);
        // In this case only the first SetLayer runs before the form is shown; the later rounds
        // change a form already on screen.
        if (!GetParam().madeAndShownFirst) form.ShowForm();
        // The null entry stands for the widget itself. QWidget and QWindow each keep flags of
        // their own, so both are read, and FormWindow() is asked for only after the form was
        // shown.
        for (QWindow* flags : {static_cast<QWindow*>(nullptr), form.FormWindow()}) {
            const Qt::WindowFlags f = flags != nullptr ? flags->flags() : form.windowFlags();
            EXPECT_EQ(f.testFlag(Qt::WindowStaysOnTopHint), layer == WindowLayer::Above);
            EXPECT_EQ(f.testFlag(Qt::WindowStaysOnBottomHint), layer == WindowLayer::Below);
            EXPECT_TRUE(f.testFlag(Qt::FramelessWindowHint));
        }
        // Qt hides a widget whose flags are changed with setWindowFlags, hence the check that it
        // is still shown.
        EXPECT_TRUE(form.IsFormVisible());
        EXPECT_EQ(form.geometry(), bounds);
        EXPECT_EQ(form.Panel1()->size(), bounds.size());
        if (window != nullptr) {
            // The live window is kept, and the play window stays in the panel.
            EXPECT_EQ(form.FormWindow(), window);
            EXPECT_TRUE(play.parent() != nullptr);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostFormLayer,
                         ::testing::Values(LayerCase{"ShownWithItsPlayWindow", true},
                                           LayerCase{"NotYetShown", false}),
                         [](const ::testing::TestParamInfo<LayerCase>& info) { return info.param.name; });

// The edit canvas lies under the ordinary windows; playing, the screen is an ordinary window, or kept
// above them with DesktopMost; stopped, it is the edit canvas again.
TEST(HostFormTest, TheCanvasLiesBelowAndPlayFollowsTheSettingDesktopMost) {
    kav::testing::TempProgramFolder folder;
    for (const bool desktopMost : {true, false}) {
        RendererEnvironment env;
        env.output = RendererOutput::Image;
        env.createHostForm = [] { return createhostform(); };
        env.settings.desktopMost = desktopMost;
        RendererCreateArgs args;
        args.showrect = {10, 20, 10 + 64, 20 + 32};
        args.ledname = "LED1";
        TPlayD3DRender r(args, env);
        auto* form = dynamic_cast<Tfrmformscobar*>(r.g_frmscrollbar());
        ASSERT_NE(form, nullptr);
        r.show();
        // The canvas never takes the keyboard focus, nor does a click on its play window ask for it.
        const auto refusesFocus = [&] {
            return form->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) &&
                   r.Fd3dWindow()->flags().testFlag(Qt::WindowDoesNotAcceptFocus);
        };
        EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
        EXPECT_TRUE(refusesFocus());
        r.playinit();
        EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
        // The bottom hint is gone during play in both rounds; the top hint appears only in the
        // round with desktopMost true.
        EXPECT_EQ(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint), desktopMost);
        EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
            << "smaller than the monitor";
        EXPECT_FALSE(r.Fd3dWindow()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
        EXPECT_TRUE(form->IsFormVisible());
        EXPECT_EQ(form->size(), QSize(64, 32));
        r.playstop();
        EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
        EXPECT_TRUE(refusesFocus());
        EXPECT_TRUE(form->IsFormVisible());
    }
}

// A screen that covers a whole monitor does not take the keyboard focus while it plays either: window
// managers lay a focused undecorated window of a monitor's size over every other window.
TEST(HostFormTest, APlayWindowCoveringTheMonitorTakesNoFocus) {
    kav::testing::TempProgramFolder folder;
    const QRect monitor = QGuiApplication::primaryScreen()->geometry();
    RendererEnvironment env;
    env.output = RendererOutput::Image;
    env.createHostForm = [] { return createhostform(); };
    RendererCreateArgs args;
    // QRect::right() and bottom() name the last pixel inside, so 1 is added for the exclusive
    // edge: a monitor 800 wide starting at 0 has right() 799 and needs 800.
    args.showrect = {monitor.left(), monitor.top(), monitor.right() + 1, monitor.bottom() + 1};
    args.ledname = "LED1";
    TPlayD3DRender r(args, env);
    auto* form = dynamic_cast<Tfrmformscobar*>(r.g_frmscrollbar());
    ASSERT_NE(form, nullptr);
    r.show();
    r.playinit();
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(r.Fd3dWindow()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    r.playstop();
}

// A click that makes the form the active window is reported, so that the play tool bar can come
// back over it.
TEST(HostFormTest, BecomingTheActiveWindowIsReported) {
    Tfrmformscobar form;
    int activated = 0;
    form.SetOnActivated([&activated] { ++activated; });
    form.SetBounds(0, 0, 64, 32);
    form.ShowForm();
    form.activateWindow();
    // Activation reaches the form through the event loop, so events are pumped until the report
    // arrives; more than one report is accepted too.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return activated > 0; }));
}

}  // namespace
}  // namespace kav::render
