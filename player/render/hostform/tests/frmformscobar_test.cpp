#include "player/render/hostform/frmformscobar.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <QWindow>

#include "player/output/window/play_window.h"
#include "player/render/messages/host_form_keys.h"
#include "player/render/messages/render_messages.h"
#include "player/render/renderer/play_d3d_render.h"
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
    StatisticsFlag() = false;
    QTest::keyClick(&form, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(StatisticsFlag());
    QTest::keyClick(&form, Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(StatisticsFlag());
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(&form, Qt::Key_P);
    QApplication::processEvents();
    EXPECT_EQ(captures, 1);
}

TEST(HostFormTest, RendererShowsItsPlayWindowInsideTheFormAtTheScreenRectangle) {
    kav::testing::TempProgramFolder folder;
    RendererEnvironment env;
    env.output = RendererOutput::Image;
    env.createHostForm = [] { return createhostform(); };
    RendererCreateArgs args;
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
    r.ScreenVisible(true);
    EXPECT_FALSE(form->IsFormVisible());
    r.ScreenVisible(false);
    EXPECT_TRUE(form->IsFormVisible());
}

struct TopMostCase {
    const char* name;
    bool madeAndShownFirst;  // the form's window exists and shows before the call
};

class HostFormTopMost : public ::testing::TestWithParam<TopMostCase> {};

TEST_P(HostFormTopMost, StaysOnTopWithoutMovingOrResizing) {
    const QRect bounds(40, 30, 200, 100);
    Tfrmformscobar form;
    form.SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    QWindow play;
    QWindow* window = nullptr;
    if (GetParam().madeAndShownFirst) {
        form.EmbedPlayWindow(&play);
        form.ShowForm();
        window = form.FormWindow();
    }
    for (const bool value : {true, false, true}) {
        form.SetTopMost(value);
        if (!GetParam().madeAndShownFirst) form.ShowForm();
        EXPECT_EQ(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint), value);
        ASSERT_NE(form.FormWindow(), nullptr);
        EXPECT_EQ(form.FormWindow()->flags().testFlag(Qt::WindowStaysOnTopHint), value);
        EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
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

INSTANTIATE_TEST_SUITE_P(Cases, HostFormTopMost,
                         ::testing::Values(TopMostCase{"ShownWithItsPlayWindow", true},
                                           TopMostCase{"NotYetShown", false}),
                         [](const ::testing::TestParamInfo<TopMostCase>& info) { return info.param.name; });

TEST(HostFormTest, PlayMakesTheFormTopMostWithTheSettingAndStopLetsItGo) {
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
        r.playinit();
        EXPECT_EQ(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint), desktopMost);
        EXPECT_TRUE(form->IsFormVisible());
        EXPECT_EQ(form->size(), QSize(64, 32));
        r.playstop();
        EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(form->IsFormVisible());
    }
}

}  // namespace
}  // namespace kav::render
