// The user-mode dialog opened once: a menu item of "User mode 3" queues the read for mode 3, and the
// worker's reports come back to the dialog's window, which forwards them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "config/link/worker/communicate_thread.h"
#include "config/model/qiv/qiv_records.h"
#include "config/videoproc/protocol/exchange/qiv_reports.h"
#include "config/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/videoproc/ui/usermodepage/user_mode_form.h"

namespace kav::vp {
namespace {

TEST(UserModeFormTest, AMenuItemQueuesItsRequestAndTheReportsComeBack) {
    testing::QIVSerialSimRig rig(1, false);
    link::TCommunicateThread worker(rig.guard, rig.link);
    worker.RegisterOperation(cfg::SendType_QIV_ReadModeUser, [](link::TWorkerJob& job) {
        const auto* item = job.request.ArgsAs<link::TQIVItemRequest>();
        cfg::tag_UserParameters mode;
        // Echoes the requested mode, so the title in the dialog's list shows which mode was really
        // asked for.
        mode.Mode_Num = item != nullptr ? item->qiv_addr : 0;
        job.status.bReadData = true;
        job.guard.PostStatus(job.wnd(), job.status, link::TReportRecord{QIVReport_UserMode, std::any(mode)});
        // The flag marks the one report that carries data; resetting it keeps it out of the job's
        // later status.
        job.status.bReadData = false;
        return true;
    });
    cfg::Tqiv qiv;
    tag_QIVRange profile;
    profile.QIV_Protocol = 1;
    int forwarded = 0;
    TFQIV_UserMode form({rig.guard, rig.link, &worker, qiv, rig.state, profile, false},
                        [&forwarded](const link::TStatusReport&) { ++forwarded; });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.userModeButtons[2]->text(), "User mode 3");

    QMenu* menu = form.userModeButtons[2]->menu();
    ASSERT_NE(menu, nullptr);
    // The menu is never opened here, so the signal is raised by hand. It selects the mode;
    // triggering the item alone would not.
    emit menu->aboutToShow();
    // The presenter counts modes from zero, so the third button is 2.
    EXPECT_EQ(form.Presenter().userModeNumber(), 2);
    menu->actions()[1]->trigger();  // "Read user mode"
    EXPECT_EQ(rig.link.SendType, cfg::SendType_QIV_ReadModeUser);
    // The report is posted from the worker's thread and arrives through the event loop, which
    // qWaitFor keeps running for up to five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.lst_Mode_User->count() == 2; }, 5000));
    EXPECT_EQ(form.lst_Mode_User->item(0)->text(), "User mode 3");
    EXPECT_GT(forwarded, 0);
    // Locals are destroyed in reverse order, the form before the worker, so the thread is ended
    // while the window it reports to still exists.
    worker.TerminateThread();
}

}  // namespace
}  // namespace kav::vp
