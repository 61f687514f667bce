// The network dialog opened once: its controls follow the presenter, and "Retrieval" goes to the
// worker, whose reports come back to the dialog's window. The link has no card, so nothing is sent.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "config/link/guard/link_guard.h"
#include "config/link/worker/communicate_thread.h"
#include "config/videoproc/ui/netdialog/net_config_form.h"
#include "config/videoproc/ui/widgets/octet_row_edit.h"
#include "config/videoproc/ui/widgets/spin_edit_ex.h"
#include "testing/temp_program_folder.h"

namespace kav::vp {
namespace {

TEST(NetConfigFormTest, OpensAndReportsTheWorkersAnswer) {
    kav::testing::TempDir sys;
    win::ManualClock clock;
    win::ScriptedPrompter prompter;
    link::TLinkGuard guard(clock);
    link::TCommunication global;
    global.Tx_Mode = cfg::QIV_Mode;
    global.QIV_Comm_Mode = cfg::Net_connect;
    link::TCommunicateThread worker(guard, global);
    TNetDialogEnvironment env(global, worker, prompter, clock);
    env.netClassFolder = sys.path();
    TFQIV_NetConfig form(std::move(env), guard);
    form.Presenter().m_tagCommunication().Assign(global);
    form.Presenter().m_tagCommunication().tagNetwork.Network_IP = "10.1.2.3";
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    EXPECT_EQ(form.windowTitle(), "IP configuration");
    EXPECT_FALSE(form.rzgrpbx_Net_MACConfig->isVisible());
    EXPECT_EQ(form.edt_Net_IPAddress->Texts(), (std::vector<std::string>{"10", "1", "2", "3"}));
    EXPECT_EQ(form.edt_Net_Subnet->Texts(), (std::vector<std::string>{"255", "255", "255", "0"}));
    EXPECT_EQ(form.RzSpinEditEx_Net_Port->value(), 5008);
    EXPECT_EQ(form.cbb_Net_card->count(), 0);

    const uint64_t before = worker.FinishedCount();
    QTest::mouseClick(form.rzbtbtn_Net_search, Qt::LeftButton);
    EXPECT_EQ(global.SendType, cfg::SendType_QIV_Netsearch);
    // Without a card the worker cannot open the link; its end report enables the controls again.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return worker.FinishedCount() > before && form.rzgrpbx_IPConfig->isEnabled(); }, 5000));
    EXPECT_EQ(form.rzstspn_CommunicationInfo->text().toStdString(),
              "The device is not detected in the network. Please check whether the network is connected to a "
              "device!");
    EXPECT_FALSE(form.Presenter().m_Changed);
    form.close();
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace kav::vp
