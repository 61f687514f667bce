#pragma once
// What the schedule dialog does, apart from its widgets: it shows and edits the task list of the
// console's current device (up to eight timed tasks), writes it to the device, reads it back and sets
// the device clock, through the communication worker with the dialog's own window as report target.
// The form shows View() after every call and hands the user's choices in by index.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/link/guard/link_guard.h"
#include "config/link/guard/link_messages.h"
#include "config/link/videoproc/protocol/state/qiv_state.h"
#include "config/link/worker/communicate_thread.h"
#include "config/model/common/send_type.h"
#include "config/model/qiv/qiv.h"
#include "config/videoproc/ui/dispatch/qiv_dispatch.h"
#include "platform/win/clock.h"
#include "platform/win/prompt.h"

namespace kav::vp {

// The edit states of the dialog.
enum class TScheduleEditState : std::uint8_t { Adding = 0, Editing = 1, Stored = 2, Viewing = 3 };

struct TScheduleView {
    std::array<std::string, 5> titles;             // "Number", "E-time", "Cycle", "Status", "Task content"
    std::vector<std::array<std::string, 5>> rows;  // the task rows, under the title row
    int selectedRow = -1;                          // index into rows; -1: the title row
    bool addEnabled = false, editEnabled = false, deleteEnabled = false, gridEnabled = false;
    bool timingEnabled = false, readEnabled = false, setupEnabled = false;

    // The task panel (rzpnl_Schedule_Task).
    bool panelVisible = false;
    bool okVisible = false;      // rzbtbtn_Task_OK: store a new task
    bool changeVisible = false;  // rzbtbtn_Task_Change: store an edited task
    std::string taskNumber;      // edt_Task_Num
    std::vector<std::string> statusItems;
    int statusIndex = 0;
    std::vector<std::string> cycleItems;
    int cycleIndex = 0;
    cfg::TDateTime date = 0;  // the date picker (day part counts)
    cfg::TDateTime time = 0;  // the time picker (fraction of the day counts)
    bool dateEnabled = true, timeEnabled = true, weekEnabled = false;
    bool weekPanelVisible = true;
    std::array<bool, 7> weekDays{};  // Monday .. Sunday
    std::vector<std::string> modeItems;
    int modeIndex = 0;
    int modePage = 0;  // 0 mode switch, 1 output control, 2 single source
    std::vector<std::string> modeSwitchItems;
    int modeSwitchIndex = 0;
    std::vector<std::string> outputItems;
    int outputIndex = 0;
    std::vector<std::string> sourceItems;
    int sourceIndex = 0;

    // The status bar.
    std::string message;
    bool progressVisible = false;
    std::uint32_t progress = 0;
};

struct TScheduleEnvironment {
    link::TLinkGuard& guard;
    link::TCommunication& link;
    link::TCommunicateThread* worker = nullptr;
    cfg::Tqiv& qiv;
    TQIVSharedState& shared;  // the current device index and the current profile
    win::Prompter* prompter = nullptr;
    win::Clock& clock;
};

class TQIVSchedulePresenter {
  public:
    TQIVSchedulePresenter(TScheduleEnvironment env, win::WindowHandle window);

    void SetWindow(win::WindowHandle window) { dispatcher_.SetWindow(window); }
    const TScheduleView& View() const { return view_; }

    // Copied in by the opener.
    bool m_Enabled = true;
    bool m_ApplyAll = false;

    void FormShow();
    void Init_Enablechange(bool bEnable);
    void FillChoices();

    void advstrngrd_Schedule_TaskListClick(int row);  // -1: the title row
    void rzbtbtn_Schedule_AddClick();
    void rzbtbtn_Schedule_EditClick();
    void rzbtbtn_Schedule_DeleteClick();
    void rzbtbtn_Task_OKClick();
    void rzbtbtn_Task_ChangeClick();
    void rzbtbtn_Task_CancelClick();
    void cbb_Task_CycleChange(int index);
    void cbb_Task_ModeChange(int index);
    // The other panel controls, as the user sets them.
    void SetStatusIndex(int index) { view_.statusIndex = index; }
    void SetDate(cfg::TDateTime date) { view_.date = date; }
    void SetTime(cfg::TDateTime time) { view_.time = time; }
    void SetWeekDay(int mondayBased, bool on);
    void SetModeEntry(int index);

    // The requests; false when the link is busy or nothing was queued.
    bool rzbtbtn_Schedule_ReadClick();
    bool rzbtbtn_Schedule_SetupClick();
    bool rzbtbtn_Schedule_TimingClick();

    // A worker report (message 1124).
    void WMSendStatus(const link::TStatusReport& report);

  private:
    int CurrentIndex() const;
    cfg::TQIV_TaskList& EnsureTaskList();
    cfg::TQIV_TaskList* CurrentTaskList();
    void ResetTaskGrid();
    void ShowTaskList();
    void SetEditState(TScheduleEditState state);
    void ApplyCycleEnabling(int cycle);
    void ShowModePage(int mode, int entry);
    int SelectedCycle() const;
    int SelectedMode() const;
    int SelectedNumber() const;  // the selected row's task number + 1, or 0
    cfg::TQIV_OneTask* FindTask(int shownNumber);
    bool StorePanel(bool edited);
    void Warn(const char* text);
    bool Queue(cfg::TSendType kind, const char* format, link::TRequestArgs args);

    // All on the user-interface thread.
    TScheduleEnvironment env_;
    TQIVDispatcher dispatcher_;
    TScheduleView view_;
    std::vector<int> rowNumbers_;  // task number of each grid row
    cfg::TSendType lastKind_ = cfg::SendType_QIV_ReadSchedule;
};

// The day text of a weekly task's day bits (bit 0 Sunday, bits 1-6 Monday to Saturday).
std::string QIVWeekDaysText(std::uint8_t week);

}  // namespace kav::vp
