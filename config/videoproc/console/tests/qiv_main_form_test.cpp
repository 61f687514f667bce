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
#include "config/videoproc/canvas/canvas_widget.h"
#include "config/videoproc/console/qiv_main_form.h"
#include "config/videoproc/exchange/qiv_reports.h"
#include "config/videoproc/exchange/testing/qiv_sim_rig.h"
#include "config/videoproc/profile/qiv_catalog.h"

namespace kav::vp {
namespace {

// Runs a whole console session in one test: the form is shown, the connection is made on the
// worker, the reports fill the controls, and the layout is switched and restored. The order
// matters, because the checks on title, tree and canvas depend on the reports sent by the
// operation registered below.
TEST(QIVMainFormTest, OpensConnectsThroughTheWorkerAndShowsDeviceOne) {
    testing::QIVSerialSimRig rig{1, false};
    cfg::Tqiv qiv;
    win::ScriptedPrompter prompter;
    link::TCommunicateThread worker(rig.guard, rig.link);
    // A stand-in for the connection task: reports device 1 and its parameters as the task does.
    worker.RegisterOperation(cfg::SendType_QIV_Connecting, [&](link::TWorkerJob& job) {
        // The call takes the job's own link and window but uses rig.state, the same shared state
        // that the form is given, so the reports and the form work on one state.
        TQIVCall call{job.guard, job.link, job.packet, job.status, rig.state, job.wnd()};
        cfg::tag_QIVVersion version;
        version.QIV_Type = 21586;
        version.Address = 1;
        version.Setup_Enable = true;
        // The device report goes before the parameters, and both carry type 21586 and address 1,
        // so the second describes the device announced by the first.
        SendQIVDataReport(call, QIVReport_Device, version);
        cfg::tag_QIVParameters params;
        params.QIV_Type = 21586;
        params.Address_No = 1;
        SendQIVDataReport(call, QIVReport_Parameters, params);
        return true;
    });
    // The form's port list lambda captures this vector by reference, so it is declared before the
    // form and outlives it. Its single entry is why the port combo is expected to hold one item.
    const std::vector<std::string> ports{rig.link.tagQIVPort.szComPort};
    TFQIV_Main form(TQIVConsoleEnvironment{rig.guard,
                                           rig.link,
                                           &worker,
                                           qiv,
                                           rig.state,
                                           QIVListCatalog().list,
                                           &prompter,
                                           [&] { return ports; },
                                           [](bool) { return cfg::Ttag_adapterInfos{}; },
                                           {},
                                           {},
                                           {},
                                           {}});
    form.m_nLanguageID = 1;
    form.m_TxtoQIV = true;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(rig.guard.QIVConsoleActive.load());
    EXPECT_EQ(cfg::SharedData().SysParameter.nLanguageID, 1);
    EXPECT_EQ(form.rztb_Connect->text(), QString("Connect"));
    EXPECT_EQ(form.cbb_Serial_port->count(), 1);
    // The reports come from the worker's job, so the test pumps events until the features are
    // enabled. Without this wait the following checks could read a form that is not connected yet.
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
    // Asserted rather than expected, because the next line indexes the first area. Ids count from
    // 0, so image 1 has id 0.
    ASSERT_FALSE(form.canvas()->Canvas().Areas().empty());
    EXPECT_EQ(form.canvas()->Canvas().Areas()[0].id, 0);
    // The upgrade-only layout and back.
    form.SetUpgradeOnlyLayout(true);
    EXPECT_FALSE(form.rzpgcntrl_Mmenu->isVisible());
    EXPECT_FALSE(form.pnl_Client->isVisible());
    EXPECT_EQ(form.rzpgcntrl_Settings->currentWidget(), form.rztbsht_Upgrade);
    // The minimum size has to drop along with the hidden panels; a window whose minimum is 800 by
    // 600 could not shrink to the narrow layout.
    EXPECT_EQ(form.minimumSize(), QSize(300, 540));
    form.SetUpgradeOnlyLayout(false);
    EXPECT_TRUE(form.rzpgcntrl_Mmenu->isVisible());
    EXPECT_TRUE(form.pnl_Client->isVisible());
    EXPECT_EQ(form.minimumSize(), QSize(800, 600));
    // The form lives on the stack, so closing hides it and it can still be asked for its
    // visibility afterwards.
    form.close();
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace kav::vp
