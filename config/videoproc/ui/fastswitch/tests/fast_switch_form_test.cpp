// The fast-switch dialog opened once: its controls follow the presenter, and TAKE goes to the worker
// through the console's dispatcher. The link has no port, so the request ends without the device.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "config/link/guard/link_guard.h"
#include "config/link/worker/communicate_thread.h"
#include "config/videoproc/ui/fastswitch/fast_switch_form.h"

namespace kav::vp {
namespace {

// Runs the real dialog, dispatcher and worker together, first checking what the widgets show and
// then pressing TAKE. The dispatcher gets 0 as its window handle, so no finished report comes back
// to the dialog and it is still disabled when the test looks.
TEST(FastSwitchFormTest, OpensWithTheDevicesStateAndQueuesTake) {
    win::ManualClock clock;
    link::TLinkGuard guard(clock);
    link::TCommunication global;
    global.Tx_Mode = cfg::QIV_Mode;
    global.QIV_Comm_Mode = cfg::Serial_connect;
    link::TCommunicateThread worker(guard, global);
    TQIVDispatcher dispatcher(guard, global, &worker, 0);
    cfg::Tqiv qiv;
    TQIVSharedState shared;
    tag_QIVRange profile;
    profile.QIV_Protocol = 2;
    profile.Source_NameArray = {"DP1", "DP2", "HDMI1", "HDMI2", "DVI", "EXT", "VGA"};
    // Bits 0 and 2 admit DP1 and HDMI1, which is why the list has two entries and position 1 reads
    // HDMI1.
    profile.Range_QuickCut_Source = 0x0005;
    // Both records are filled alike: the display reads the read-back one, while a request takes
    // its address from the working copy. The timing of window 2 is left unset, which gives "No
    // signal" below.
    for (cfg::TQIV_para* rec : {&qiv.GetQIV_para(0), &qiv.GetQIV_filepara(0)}) {
        rec->Address_No = 1;
        rec->FastCut_Switch = true;
        rec->FastCut_Source = 1;
        rec->Win1_Source = 2;
        rec->Win2_Source = 0;
        rec->Win1_Source_W = 1920;
        rec->Win1_Source_H = 1080;
        rec->Win1_Source_Freq = 60;
    }
    TFQIV_TAKE form({dispatcher, global, qiv, shared, profile});
    // Must precede show(), since the show handler derives the enable state from this flag.
    form.Presenter().m_Enabled = true;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    EXPECT_EQ(form.windowTitle(), "Fast mode");
    EXPECT_EQ(form.edt_Switch_Fast_Status->text(), "Open");
    EXPECT_EQ(form.rzbtbtn_Switch_Fast_Open->text(), "OFF");
    ASSERT_EQ(form.cbb_Switch_Fast_Source->count(), 2);
    EXPECT_EQ(form.cbb_Switch_Fast_Source->itemText(1), "HDMI1");
    EXPECT_EQ(form.cbb_Switch_Fast_Source->currentIndex(), 1);
    EXPECT_EQ(form.edt_Switch_Fast_Current->text(), "HDMI1");
    EXPECT_EQ(form.edt_Switch_Fast_CurInput->text(), "1920*1080@60Hz");
    EXPECT_EQ(form.edt_Switch_Fast_Premonitor->text(), "DP1");
    EXPECT_EQ(form.edt_Switch_Fast_PreInput->text(), "No signal");
    EXPECT_TRUE(form.rzbtbtn_Switch_Fast_TASK->isEnabled());
    EXPECT_TRUE(form.edt_Switch_Fast_Current->isReadOnly());
    // Showing the state chose the source without sending it.
    EXPECT_EQ(worker.FinishedCount(), 0u);

    // A real mouse click reaches the handler only if the button is enabled, so this also depends
    // on the open mode set above.
    QTest::mouseClick(form.rzbtbtn_Switch_Fast_TASK, Qt::LeftButton);
    EXPECT_EQ(global.SendType, cfg::SendType_QIV_WriteComPara);
    EXPECT_FALSE(form.rzbtbtn_Switch_Fast_TASK->isEnabled());
    EXPECT_FALSE(form.rzbtbtn_Check_Paras->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker.FinishedCount() == 1; }, 10000));
    // The worker is stopped while the guard and link state it was built on still exist.
    worker.TerminateThread();
}

}  // namespace
}  // namespace kav::vp
