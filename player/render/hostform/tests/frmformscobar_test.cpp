#include "player/render/hostform/frmformscobar.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QScrollArea>
#include <QTest>

#include "player/render/messages/host_form_keys.h"
#include "player/render/messages/render_messages.h"
#include "player/render/renderer/play_d3d_render.h"
#include "player/render/renderer/play_window.h"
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

}  // namespace
}  // namespace kav::render
