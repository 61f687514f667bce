// The send-device page made through the window's page table and shown once on the offscreen platform:
// its controls follow the presenter, the address fields move the caret as one address box, a search
// fills the result list and a click on a kind's picture switches the kind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

#include "config/windows/pagetable/config_page_table.h"
#include "config/windows/txcports/txc_ports_form.h"
#include "config/windows/txcselect/tests/page_rig.h"
#include "config/windows/txcselect/txc_select_form.h"

namespace kav::cfgwin {
namespace {

TEST(SendDevicePageFormTest, OpensFromThePageTableAndFollowsThePresenter) {
    testing::PageRig rig(testing::Devices({sim::kSimSendCardType}), {"eth0"});
    cfg::TTx& tx = *rig.state.tx;
    link::TCommunication& link = *rig.state.link;
    tx.Rxc_HighRefresh = 0;
    rig.UseVideoProcessorsOnLan();
    link.tagNetwork.Network_Mode = cfg::Net_connect_STA;
    link.tagNetwork.Network_IP = "10.1.2.3";

    const TConfigPageMaker make = ConfigPageMakerOf(TConfigPageKind::SendDevice);
    ASSERT_NE(make, nullptr);
    std::unique_ptr<TConfigPage> made = make({rig.state, rig.host}, nullptr);
    auto* page = dynamic_cast<Tfrm_Txc_Select*>(made.get());
    ASSERT_NE(page, nullptr);
    rig.host.onReport = [page](win::LParam id) { page->OnSendStatus(id); };
    page->InitFrameInfo(-1);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    page->activateWindow();
    // An X server without a window manager may never activate the window: the focus moves are then
    // not visible, the rest is checked all the same.
    const bool active = QTest::qWaitForWindowActive(page, 2000);

    EXPECT_EQ(page->lbl_Caption->text(), "  Send device selection");
    EXPECT_TRUE(page->radbtn_Txc_QIV->isChecked());
    EXPECT_TRUE(page->pnl_Connect->isVisible());
    EXPECT_TRUE(page->radbtn_QIV_Net->isChecked());
    EXPECT_EQ(page->pgcntrl_Txc_Config->currentIndex(), 2);
    EXPECT_TRUE(page->rzpnl_Net_Infos->isVisible());
    EXPECT_TRUE(page->Button_Txc_QIV_Setup->isVisible());
    EXPECT_FALSE(page->Button_Txc_QIV_Setup1->isVisible());
    EXPECT_EQ(page->edt_Net_IPAddress[0]->text(), "10");
    EXPECT_EQ(page->edt_Net_IPAddress[3]->text(), "3");
    ASSERT_NE(page->frm_Txcs_Parameters, nullptr);

    // The address box: three digits move on, a dot moves on, 300 becomes 255, leaving stores.
    QLineEdit* first = page->edt_Net_IPAddress[0];
    first->setFocus();
    first->selectAll();
    QTest::keyClicks(first, "192");
    EXPECT_EQ(first->text(), "192");
    if (active) {
        EXPECT_EQ(QApplication::focusWidget(), page->edt_Net_IPAddress[1]);
    }
    QTest::keyClicks(page->edt_Net_IPAddress[1], "16.");
    EXPECT_EQ(page->edt_Net_IPAddress[1]->text(), "16");
    if (active) {
        EXPECT_EQ(QApplication::focusWidget(), page->edt_Net_IPAddress[2]);
    }
    QTest::keyClicks(page->edt_Net_IPAddress[2], "300");
    EXPECT_EQ(page->edt_Net_IPAddress[2]->text(), "255");
    if (active) {
        EXPECT_EQ(QApplication::focusWidget(), page->edt_Net_IPAddress[2]);
    }
    EXPECT_EQ(link.tagNetwork.Network_IP, "10.1.2.3");  // still inside the group
    QTest::keyClick(page->edt_Net_IPAddress[2], Qt::Key_Return);
    EXPECT_EQ(link.tagNetwork.Network_IP, "192.16.255.3");

    // Back to the send card on the simulator's port, then a search fills the list.
    QTest::mouseClick(page->img_Txc_Sync, Qt::LeftButton);
    EXPECT_TRUE(page->radbtn_Txc_Sync->isChecked());
    EXPECT_EQ(page->pgcntrl_Txc_Config->currentIndex(), 0);
    EXPECT_EQ(link.Tx_Mode, cfg::Sync_Mode);
    EXPECT_EQ(page->cbb_Txc_Sync_SerialPort->currentText().toStdString(), rig.port);
    rig.prompter->Queue(win::PromptResult::Cancel);
    const int before = rig.host.finishedReports;
    // A list of two rows' height: the report's last line, how the search ended, must be in sight.
    QListWidget* list = page->lst_ControllerList;
    list->setFixedHeight(2 * list->fontMetrics().height() + 2 * list->frameWidth());
    QTest::mouseClick(page->Button_Txc_Sync_Setup, Qt::LeftButton);
    ASSERT_TRUE(rig.WaitForRequestEnd(before));
    ASSERT_GT(list->count(), 2);
    EXPECT_FALSE(list->findItems("Controller type: QY-TKN", Qt::MatchStartsWith).isEmpty());
    QApplication::processEvents();
    // In sight from top to bottom (a long line may run past the right edge).
    const QRect last = list->visualItemRect(list->item(list->count() - 1));
    EXPECT_TRUE(last.top() >= 0 && last.bottom() < list->viewport()->height())
        << list->item(list->count() - 1)->text().toStdString();

    // The gigabit card through its picture.
    QTest::mouseClick(page->img_Txc_NIC, Qt::LeftButton);
    EXPECT_TRUE(page->radbtn_Txc_NIC->isChecked());
    EXPECT_EQ(page->pgcntrl_Txc_Config->currentIndex(), 1);
    EXPECT_EQ(page->cbb_Txc_NIC_NIC->currentText(), "eth0");
    EXPECT_EQ(page->cbb_FrameRate->currentText(), "Adaptive");
    EXPECT_FALSE(page->grp_CustomPort->isVisible());
    rig.host.onReport = nullptr;
}

}  // namespace
}  // namespace kav::cfgwin
