// The console's "Fast mode" button opens the fast-switch dialog for the connected device, with the
// console's enable state, and the dialog is gone again once it closes.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "config/videoproc/console/qiv_main_form.h"
#include "config/videoproc/exchange/qiv_reports.h"
#include "config/videoproc/exchange/testing/qiv_sim_rig.h"
#include "config/videoproc/fastswitch/fast_switch_form.h"
#include "config/videoproc/profile/qiv_catalog.h"

namespace kav::vp {
namespace {

// Clicks the button on a connected console and inspects the dialog from inside its own event loop.
// The connection has to be complete first, because the dialog is expected to take over the
// console's enabled state.
TEST(FastSwitchConsoleTest, FastModeOpensTheDialogOverTheConsole) {
    testing::QIVSerialSimRig rig{1, false};
    cfg::Tqiv qiv;
    win::ScriptedPrompter prompter;
    link::TCommunicateThread worker(rig.guard, rig.link);
    // A stand-in for the connection task: device 1 with its parameters.
    worker.RegisterOperation(cfg::SendType_QIV_Connecting, [&](link::TWorkerJob& job) {
        TQIVCall call{job.guard, job.link, job.packet, job.status, rig.state, job.wnd()};
        cfg::tag_QIVVersion version;
        version.QIV_Type = 21586;
        version.Address = 1;
        version.Setup_Enable = true;
        SendQIVDataReport(call, QIVReport_Device, version);
        cfg::tag_QIVParameters params;
        params.QIV_Type = 21586;
        params.Address_No = 1;
        SendQIVDataReport(call, QIVReport_Parameters, params);
        return true;
    });
    // Captured by reference in the form's port list lambda, so it has to outlive the form.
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
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Events are pumped until the reports have enabled the features; a click before that would
    // test the unconnected state.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return form.presenter().view().features.enabled; }));
    auto* button = form.findChild<QPushButton*>("rztb_Switch_Fast");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QString("Fast mode"));

    // Proves that the timer's function found the dialog. Without it, the expectations inside could
    // be skipped unnoticed.
    bool seen = false;
    // The timer is armed before the click, because click() does not return while the modal dialog
    // is open. It fires in the dialog's event loop, when the dialog already exists.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TFQIV_TAKE*>(form.findChild<QDialog*>("FQIV_TAKE"));
        if (dialog == nullptr) return;
        seen = true;
        EXPECT_TRUE(dialog->isModal());
        EXPECT_TRUE(dialog->rzbtbtn_Check_Paras->isEnabled());
        EXPECT_EQ(dialog->edt_Switch_Fast_Status->text(), QString("Close"));
        // Ends the dialog's event loop; otherwise click() would not return and the test would
        // hang.
        dialog->reject();
    });
    button->click();
    EXPECT_TRUE(seen);
    // findChild also finds hidden children, so null means the dialog was destroyed and not merely
    // hidden.
    EXPECT_EQ(form.findChild<QDialog*>("FQIV_TAKE"), nullptr);
    form.close();
}

}  // namespace
}  // namespace kav::vp
