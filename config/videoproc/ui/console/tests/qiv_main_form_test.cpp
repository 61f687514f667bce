// The console window opened once: shown unconnected, its connection attempt queued on the worker,
// the reports shown, and closed again.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "config/model/common/shared_data.h"
#include "config/videoproc/ui/canvas/canvas_widget.h"
#include "config/videoproc/ui/console/qiv_main_form.h"
#include "config/videoproc/ui/console/testing/qiv_console_form_rig.h"

namespace kav::vp {
namespace {

TEST(QIVMainFormTest, OpensConnectsThroughTheWorkerAndShowsDeviceOne) {
    testing::QIVConsoleFormRig fixture;
    auto& rig = fixture.rig;
    TFQIV_Main& form = fixture.Open();
    form.m_TxtoQIV = true;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(rig.guard.QIVConsoleActive.load());
    EXPECT_EQ(cfg::SharedData().SysParameter.nLanguageID, 1);
    EXPECT_EQ(form.rztb_Connect->text(), QString("Connect"));
    EXPECT_EQ(form.cbb_Serial_port->count(), 1);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return form.presenter().view().features.enabled; }));
    EXPECT_EQ(form.windowTitle(), QString("Video processor  -  QIV-T5"));
    EXPECT_EQ(form.edt_Device->text(), QString("QIV-T5"));
    EXPECT_GT(form.tv_Parameters->topLevelItemCount(), 3);
    EXPECT_FALSE(form.addressCombos[0]->isVisible());    // the model does not cascade
    EXPECT_EQ(form.rzpgcntrl_Mmenu->currentIndex(), 1);  // the sources after a connection
    EXPECT_TRUE(form.scrlbx_Picture->isEnabled());
    EXPECT_TRUE(form.rzpgcntrl_Communication->isEnabled());  // given back at the end of the request
    // The canvas shows image 1 of the device.
    ASSERT_NE(form.canvas(), nullptr);
    ASSERT_FALSE(form.canvas()->Canvas().Areas().empty());
    EXPECT_EQ(form.canvas()->Canvas().Areas()[0].id, 0);
    // The upgrade-only layout and back.
    form.SetUpgradeOnlyLayout(true);
    EXPECT_FALSE(form.rzpgcntrl_Mmenu->isVisible());
    EXPECT_FALSE(form.pnl_Client->isVisible());
    EXPECT_EQ(form.rzpgcntrl_Settings->currentWidget(), form.rztbsht_Upgrade);
    EXPECT_EQ(form.minimumSize(), QSize(300, 540));
    form.SetUpgradeOnlyLayout(false);
    EXPECT_TRUE(form.rzpgcntrl_Mmenu->isVisible());
    EXPECT_TRUE(form.pnl_Client->isVisible());
    EXPECT_EQ(form.minimumSize(), QSize(800, 600));
    form.close();
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace kav::vp
