// The schedule dialog's presenter headless: the choices a profile offers, the grid texts, adding,
// editing and deleting tasks, and "Setup schedule" / "Readback schedule" through the worker against
// the simulated processor.
#include "config/videoproc/ui/scheduledialog/schedule_presenter.h"

#include <memory>

#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/link/videoproc/tasks/connect/testing/sim_task_blocks.h"
#include "config/link/videoproc/tasks/tasks/qiv_tasks.h"
#include "config/link/worker/communicate_thread.h"
#include "testing/pump_until.h"

namespace kav::vp {
namespace {

// 2026-03-05 (a Thursday) 08:30:00.
constexpr cfg::TDateTime kMarch5 = 46086.0 + 8.5 / 24.0;

// Runs the presenter against a task list held in memory for device 0, while guard, link, state,
// prompter and clock come from the simulator rig. A test fills the list with AddTask, and may
// replace the profile, before Make, because Make also opens the dialog through FormShow.
class SchedulePresenterTest : public ::testing::Test {
  protected:
    SchedulePresenterTest() : rig_(1, false) {
        tag_QIVRange profile;
        profile.Enable_Schedule = true;
        // The cycles are offered as bits: 15 sets bits 0 to 3, so single, per day, per week and
        // per month are all there and a cycle's list index equals its number. The tests that pass
        // a cycle number as an index rely on this. The modes work likewise, with 7 covering modes
        // 0 to 2.
        profile.Schedule_Cycle = 15;
        profile.Schedule_Mode = 7;
        profile.Enable_Fixmode = true;
        rig_.state.SetProfile(profile);
        qiv_.GetQIV_para(0).QIV_Type = sim::kSimQIVType;
        qiv_.GetQIV_filepara(0).QIV_Type = sim::kSimQIVType;
        qiv_.GetQIV_TaskList(0).QIV_Type = sim::kSimQIVType;
    }
    // Without a worker only the editing side can be exercised; the request test passes its own
    // worker in.
    void Make(link::TCommunicateThread* worker = nullptr) {
        presenter_ = std::make_unique<TQIVSchedulePresenter>(
            TScheduleEnvironment{rig_.guard, rig_.link, worker, qiv_, rig_.state, &rig_.prompter, rig_.clock},
            window_.handle());
        presenter_->FormShow();
    }
    // Numbers start at 0 here, while the grid and the panel show them plus one. State 1 is shown
    // as "Open", 2 as "Close", and 0 marks a task that is not in use and gets no row. Each task
    // carries the same moment, so time, day and date texts all derive from kMarch5.
    void AddTask(std::uint8_t number, std::uint8_t state, std::uint8_t cycle, std::uint8_t week = 0,
                 std::uint8_t mode = 1, std::uint8_t entry = 1) {
        auto task = std::make_unique<cfg::TQIV_OneTask>(number, state, kMarch5);
        task->Task_RepeatCycle = cycle;
        task->Task_Week = week;
        task->Task_Mode = mode;
        task->Task_ModeByte1 = entry;
        qiv_.GetQIV_TaskList(0).AddQIV_Task(std::move(task));
    }
    const TScheduleView& V() const { return presenter_->View(); }
    // Returns the texts of all prompts so far, so comparing the whole list also catches an extra
    // or repeated warning.
    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (const auto& r : rig_.prompter.asked())
            out.push_back(r.text);
        return out;
    }

    testing::QIVSerialSimRig rig_;
    cfg::Tqiv qiv_;
    testing::QIVReportWindow window_{rig_.guard};
    // Declared last so that it is destroyed first: its environment holds references into rig_ and
    // qiv_, and its reports go to window_.
    std::unique_ptr<TQIVSchedulePresenter> presenter_;
};

TEST_F(SchedulePresenterTest, TheProfileChoosesTheOfferedCyclesAndModes) {
    tag_QIVRange profile;
    profile.Enable_Schedule = true;
    // 5 is binary 101: bit 0 offers "Single" and bit 2 "Per week", leaving out the cycles between
    // and after. The mode mask 2 sets only bit 1, "Output control".
    profile.Schedule_Cycle = 5;
    profile.Schedule_Mode = 2;
    rig_.state.SetProfile(profile);
    Make();
    EXPECT_EQ(V().cycleItems, (std::vector<std::string>{"Single", "Per week"}));
    EXPECT_EQ(V().modeItems, (std::vector<std::string>{"Output control"}));
    EXPECT_TRUE(V().weekPanelVisible);
    // The second cycle entry is "Per week": its index among the names is 2.
    presenter_->rzbtbtn_Schedule_AddClick();
    presenter_->cbb_Task_CycleChange(1);
    EXPECT_TRUE(V().weekEnabled);
    EXPECT_FALSE(V().dateEnabled);
    presenter_->SetWeekDay(0, true);
    presenter_->rzbtbtn_Task_OKClick();
    const auto& t = qiv_.GetQIV_TaskList(0).GetQIV_Task(0);
    EXPECT_EQ(t.Task_RepeatCycle, 2);
    // The only mode entry sits at index 0, yet the stored value must be the mode number 1, so the
    // index is translated back just as for the cycle.
    EXPECT_EQ(t.Task_Mode, 1);
    // SetWeekDay counts from Monday as 0, but the stored bits keep Sunday in bit 0, so Monday
    // lands in bit 1.
    EXPECT_EQ(t.Task_Week, 0x02);
}

TEST_F(SchedulePresenterTest, GridTexts) {
    AddTask(0, 1, 2, 0x3E, 0, 9);  // Monday to Friday, fixed mode 2
    AddTask(1, 2, 2, 0x0A, 1, 1);  // Monday and Wednesday, output on
    AddTask(2, 1, 3, 0, 2, 1);     // monthly on the 5th, second source
    AddTask(3, 0, 0);              // not in use: not shown
    AddTask(4, 1, 0, 0, 1, 0);     // single
    Make();
    ASSERT_EQ(V().rows.size(), 4u);
    EXPECT_EQ(V().rows[0], (std::array<std::string, 5>{"1", "08:30:00", "Per week: Working days", "Open",
                                                       "Mode switch:Fixed mode 2"}));
    EXPECT_EQ(V().rows[1][2], "Per week: Mon, Wed");
    EXPECT_EQ(V().rows[1][3], "Close");
    EXPECT_EQ(V().rows[1][4], "Output control:Open");
    // The day of a monthly task comes from its date, here the 5th of March.
    EXPECT_EQ(V().rows[2][2], "Per month: 5 Day");
    EXPECT_EQ(V().rows[2][4], "Source switch:HDMI");
    // Task 3 has no row, so row 3 belongs to task 4, shown as 5. A row index therefore can't stand
    // in for a task number.
    EXPECT_EQ(V().rows[3][0], "5");
    EXPECT_EQ(V().rows[3][2], "Single: 2026/03/05");
    // 0x41 sets bits 0 and 6, Sunday and Saturday; 0x7F sets all seven days.
    EXPECT_EQ(QIVWeekDaysText(0x41), "Weekends");
    EXPECT_EQ(QIVWeekDaysText(0x7F), "Everyday");
}

TEST_F(SchedulePresenterTest, AddProposesTheFirstGapAndReusesADeletedTask) {
    AddTask(0, 1, 1);
    AddTask(1, 1, 1);
    AddTask(3, 1, 1);
    Make();
    presenter_->rzbtbtn_Schedule_AddClick();
    EXPECT_TRUE(V().panelVisible);
    EXPECT_FALSE(V().setupEnabled);
    // Numbers 0, 1 and 3 are taken, so the first free one is 2, shown as 3.
    EXPECT_EQ(V().taskNumber, "3");
    presenter_->rzbtbtn_Task_OKClick();
    EXPECT_FALSE(V().panelVisible);
    EXPECT_EQ(qiv_.GetQIV_TaskList(0).GetQIV_TaskCount(), 4);
    EXPECT_EQ(V().rows.size(), 4u);
    // The new task appears between 2 and 4, not at the end of the grid.
    EXPECT_EQ(V().rows[2][0], "3");

    // Task 1 (shown as 2) deleted: it stays in the list, and the next add reuses it.
    presenter_->advstrngrd_Schedule_TaskListClick(1);
    presenter_->rzbtbtn_Schedule_DeleteClick();
    EXPECT_EQ(V().rows.size(), 3u);
    EXPECT_EQ(qiv_.GetQIV_TaskList(0).GetQIV_TaskCount(), 4);
    presenter_->rzbtbtn_Schedule_AddClick();
    EXPECT_EQ(V().taskNumber, "2");
    presenter_->rzbtbtn_Task_OKClick();
    EXPECT_EQ(qiv_.GetQIV_TaskList(0).GetQIV_TaskCount(), 4);
    // Storing the panel puts the deleted entry back in use, with its state going from 0 to 1,
    // instead of appending a fifth task.
    EXPECT_EQ(qiv_.GetQIV_TaskList(0).GetQIV_Task(1).Task_State, 1);
}

TEST_F(SchedulePresenterTest, FullListsShowTheLimit) {
    // The limit counts entries in the list, not rows in the grid: seven tasks are in use, but the
    // eighth entry is enough for an add to be refused.
    for (std::uint8_t n = 0; n < 8; ++n)
        AddTask(n, n == 7 ? 0 : 1, 1);  // eight tasks, one of them not in use
    Make();
    presenter_->rzbtbtn_Schedule_AddClick();
    EXPECT_FALSE(V().panelVisible);
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"The number of schedule tasks exceeds the limit!"}));
}

TEST_F(SchedulePresenterTest, EditKeepsTheNumberAndAWeekWithoutDaysIsRefused) {
    AddTask(0, 1, 1);
    AddTask(2, 1, 1);
    Make();
    // Row 1 holds task number 2, so the panel must show 3 and the stored number must remain 2.
    presenter_->advstrngrd_Schedule_TaskListClick(1);
    EXPECT_TRUE(V().editEnabled);
    presenter_->rzbtbtn_Schedule_EditClick();
    EXPECT_TRUE(V().changeVisible);
    EXPECT_EQ(V().taskNumber, "3");
    EXPECT_EQ(V().cycleIndex, 1);
    presenter_->cbb_Task_CycleChange(2);
    presenter_->rzbtbtn_Task_ChangeClick();
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"Please check the week!"}));
    EXPECT_TRUE(V().panelVisible);
    // A refused change leaves the task daily as it was and the panel open, so the user can tick a
    // day and press the button again.
    EXPECT_EQ(qiv_.GetQIV_TaskList(0).GetQIV_Task(1).Task_RepeatCycle, 1);
    presenter_->SetWeekDay(6, true);  // Sunday
    presenter_->cbb_Task_ModeChange(2);
    presenter_->SetModeEntry(3);
    presenter_->rzbtbtn_Task_ChangeClick();
    EXPECT_FALSE(V().panelVisible);
    const auto& t = qiv_.GetQIV_TaskList(0).GetQIV_Task(1);
    EXPECT_EQ(t.Task_Number, 2);
    // Sunday is day 6 in the panel but bit 0 in the stored byte.
    EXPECT_EQ(t.Task_Week, 0x01);
    EXPECT_EQ(t.Task_Mode, 2);
    EXPECT_EQ(t.Task_ModeByte1, 3);
    EXPECT_EQ(V().selectedRow, 1);
    EXPECT_EQ(V().rows[1][2], "Per week: Sun");
}

TEST_F(SchedulePresenterTest, WithoutTheConsolesEnableNothingCanBeStarted) {
    AddTask(0, 1, 1);
    Make();
    // Selecting a row normally enables editing, so the check below proves that the console's
    // switch overrides the selection.
    presenter_->advstrngrd_Schedule_TaskListClick(0);
    presenter_->Init_Enablechange(false);
    EXPECT_FALSE(V().addEnabled || V().editEnabled || V().deleteEnabled || V().setupEnabled ||
                 V().readEnabled || V().timingEnabled || V().gridEnabled);
}

// "Setup schedule" writes the list (deleted tasks as not in use) and then drops the deleted tasks;
// "Readback schedule" replaces the list with the device's tasks.
TEST_F(SchedulePresenterTest, SetupAndReadbackThroughTheWorker) {
    pugi::xml_document catalog;
    ASSERT_TRUE(catalog.load_string(R"(<Class_List><QIV_Class_List QIV_Class="1"><QIV_List>
        <QIV QIV_Type="21586" Enable_Schedule="1" Schedule_Cycle="15" Schedule_Mode="7"/>
        </QIV_List></QIV_Class_List></Class_List>)"));
    // The node is only a handle into `catalog`. The document is declared before the worker, so it
    // outlives it.
    rig_.state.QIVCatalogClassList = catalog.first_child();
    link::TCommunicateThread worker(rig_.guard, rig_.link);
    const testing::SimTaskBlocksSettings settings;
    RegisterQIVTasks(worker, rig_.state, testing::SimTaskBlocks(settings));
    int ended = 0;
    win::MessageWindow dialog;
    dialog.Bind(link::WM_SEND_STATUS, [&](win::WParam, win::LParam id) -> win::LResult {
        if (auto report = rig_.guard.TakeReport(id)) {
            // The presenter handles the report before `ended` is raised, so once the wait is over
            // the view already shows the result.
            presenter_->WMSendStatus(*report);
            if (report->Record && report->Record->Kind == link::kReportQIVFinished) ++ended;
        }
        return 0;
    });
    AddTask(0, 1, 1);
    AddTask(1, 0, 1);
    AddTask(2, 2, 3);
    Make(&worker);
    // Must come before the first request, since Make gave the presenter the fixture's window and
    // the reports would go there.
    presenter_->SetWindow(dialog.handle());

    ASSERT_TRUE(presenter_->rzbtbtn_Schedule_SetupClick());
    // The request buttons stay disabled from queuing until the end report arrives.
    EXPECT_FALSE(V().setupEnabled);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return ended == 1; }));
    EXPECT_EQ(V().message, "Set the schedule tasks for video processor successfully!");
    EXPECT_TRUE(V().setupEnabled);
    // The unused task leaves the list only after the write; the device still received all three,
    // as the next check shows.
    EXPECT_EQ(qiv_.GetQIV_TaskList(0).GetQIV_TaskCount(), 2);
    const auto device = rig_.system.WithDevices([](auto& d) { return d[0].schedule; });
    ASSERT_EQ(device.size(), 3u);
    EXPECT_EQ(device[1].bytes[0], 0);  // written as not in use

    // The device's schedule changes behind the dialog's back; a read-back shows it.
    rig_.system.WithDevices([](auto& d) { d[0].schedule.erase(d[0].schedule.begin()); });
    ASSERT_TRUE(presenter_->rzbtbtn_Schedule_ReadClick());
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return ended == 2; }));
    EXPECT_EQ(V().message, "Read the scheduled tasks from video processor successfully!");
    // After the erase the device holds the unused task and task 2. The read-back takes over only
    // the one in use, so one row and one list entry remain.
    ASSERT_EQ(V().rows.size(), 1u);
    EXPECT_EQ(V().rows[0][0], "3");
    EXPECT_EQ(V().rows[0][3], "Close");
    EXPECT_EQ(qiv_.GetQIV_TaskList(0).GetQIV_TaskCount(), 1);
    // Stops the worker while the dialog window still exists; the window is declared after the
    // worker and would otherwise go first.
    worker.TerminateThread();
}

}  // namespace
}  // namespace kav::vp
