// The schedule dialog opened once: the grid shows the device's tasks, "Add schedule task" opens the
// panel and its OK stores a task, and "Setup schedule" goes to the worker, whose end report enables
// the requests again. The link has no port, so nothing is sent.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>

#include "config/link/guard/link_guard.h"
#include "config/link/worker/communicate_thread.h"
#include "config/videoproc/ui/scheduledialog/schedule_form.h"
#include "testing/typed_into_box.h"
#include "testing/wait_until.h"

namespace kav::vp {
namespace {

// What the dialog is opened over: a link with no port, its guard and worker, the device's tasks.
struct ScheduleRig {
    // `setUp` readies the link before the worker starts reading it.
    explicit ScheduleRig(void (*setUp)(link::TCommunication&) = nullptr)
        : linkReady(((setUp ? setUp(global) : void()), true)) {}
    TScheduleEnvironment Environment() { return {guard, global, &worker, qiv, shared, &prompter, clock}; }

    win::ManualClock clock;
    win::ScriptedPrompter prompter;
    link::TLinkGuard guard{clock, &prompter};
    link::TCommunication global;
    bool linkReady;
    link::TCommunicateThread worker{guard, global};
    cfg::Tqiv qiv;
    TQIVSharedState shared;
};

// In a right-to-left language the task's date and time still read year first and hour first.
TEST(ScheduleFormTest, DateAndTimeKeepTheirOrderWhenTheWindowsAreMirrored) {
    ScheduleRig rig;
    QApplication::setLayoutDirection(Qt::RightToLeft);
    {
        TFQIV_Schedule form(rig.Environment());
        form.rzdtmpckr_Task_Single_Date->setDate(QDate(2026, 12, 18));
        form.rzdtmpckr_Task_Single_Time->setTime(QTime(10, 1, 36));
        EXPECT_EQ(form.rzdtmpckr_Task_Single_Date->text().toStdString(), "2026/12/18");
        EXPECT_EQ(form.rzdtmpckr_Task_Single_Time->text().toStdString(), "10:01:36");
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST(ScheduleFormTest, OpensStoresATaskAndSendsTheList) {
    ScheduleRig rig([](link::TCommunication& global) {
        global.Tx_Mode = cfg::QIV_Mode;
        global.QIV_Comm_Mode = cfg::Serial_connect;
    });
    auto task = std::make_unique<cfg::TQIV_OneTask>(0, 1, 46086.25);
    task->Task_RepeatCycle = 1;
    rig.qiv.GetQIV_TaskList(0).AddQIV_Task(std::move(task));

    TFQIV_Schedule form(rig.Environment());
    form.Presenter().m_Enabled = true;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    EXPECT_EQ(form.windowTitle(), "Schedule");
    EXPECT_EQ(form.advstrngrd_Schedule_TaskList->rowCount(), 1);
    EXPECT_EQ(form.advstrngrd_Schedule_TaskList->horizontalHeaderItem(1)->text(), "E-time");
    EXPECT_EQ(form.advstrngrd_Schedule_TaskList->item(0, 2)->text(), "Per day");
    EXPECT_FALSE(form.rzpnl_Schedule_Task->isVisible());
    EXPECT_FALSE(form.rzbtbtn_Schedule_Edit->isEnabled());

    QTest::mouseClick(form.rzbtbtn_Schedule_Add, Qt::LeftButton);
    EXPECT_TRUE(form.rzpnl_Schedule_Task->isVisible());
    EXPECT_TRUE(form.rzbtbtn_Task_OK->isVisible());
    EXPECT_FALSE(form.rzbtbtn_Task_Change->isVisible());
    EXPECT_EQ(form.edt_Task_Num->text(), "2");
    EXPECT_FALSE(form.rzbtbtn_Schedule_Setup->isEnabled());
    form.cbb_Task_status->setCurrentIndex(1);
    QTest::mouseClick(form.rzbtbtn_Task_OK, Qt::LeftButton);
    EXPECT_FALSE(form.rzpnl_Schedule_Task->isVisible());
    ASSERT_EQ(form.advstrngrd_Schedule_TaskList->rowCount(), 2);
    EXPECT_EQ(form.advstrngrd_Schedule_TaskList->item(1, 3)->text(), "Close");
    EXPECT_EQ(rig.qiv.GetQIV_TaskList(0).GetQIV_TaskCount(), 2);

    const uint64_t before = rig.worker.FinishedCount();
    QTest::mouseClick(form.rzbtbtn_Schedule_Setup, Qt::LeftButton);
    EXPECT_EQ(rig.global.SendType, cfg::SendType_QIV_WriteSchedule);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rig.worker.FinishedCount() > before && form.rzbtbtn_Schedule_Setup->isEnabled(); },
        kav::testing::kWaitLimitMs));
    // The request did not succeed: the list stays as it was.
    EXPECT_EQ(rig.qiv.GetQIV_TaskList(0).GetQIV_TaskCount(), 2);
    EXPECT_EQ(form.advstrngrd_Schedule_TaskList->rowCount(), 2);
    form.close();
    rig.worker.TerminateThread();
}

// A new task's date and time take digits typed after a click into the year and the hour: each part
// typed runs on into the next, and OK stores the moment typed, 2027/03/04 08:30:00 (day 46450 after
// 1899/12/30, and 8.5 of its 24 hours).
TEST(ScheduleFormTest, DateAndTimeTypedAfterAClickAreStored) {
    ScheduleRig rig;
    TFQIV_Schedule form(rig.Environment());
    form.Presenter().m_Enabled = true;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::mouseClick(form.rzbtbtn_Schedule_Add, Qt::LeftButton);
    ASSERT_TRUE(form.rzdtmpckr_Task_Single_Date->isEnabled());
    form.cbb_Task_status->setFocus();
    kav::testing::TypeIntoBox(form.rzdtmpckr_Task_Single_Date, 0, QStringLiteral("20270304"));
    kav::testing::TypeIntoBox(form.rzdtmpckr_Task_Single_Time, 0, QStringLiteral("083000"));
    EXPECT_EQ(form.rzdtmpckr_Task_Single_Date->text().toStdString(), "2027/03/04");
    EXPECT_EQ(form.rzdtmpckr_Task_Single_Time->text().toStdString(), "08:30:00");
    QTest::mouseClick(form.rzbtbtn_Task_OK, Qt::LeftButton);
    ASSERT_EQ(rig.qiv.GetQIV_TaskList(0).GetQIV_TaskCount(), 1);
    EXPECT_NEAR(rig.qiv.GetQIV_TaskList(0).GetQIV_Task(0).Task_DateTime, 46450 + 8.5 / 24, 1e-6);
    form.close();
    rig.worker.TerminateThread();
}

}  // namespace
}  // namespace kav::vp
