/*
 * Holds the state behind the schedule dialog: handlers change the view_ fields and the task list
 * of the current device, and requests to the device go through the worker. FillChoices narrows the
 * choice lists, ShowTaskList turns the stored tasks into grid rows, and the add and edit handlers
 * load one task into the panel, which StorePanel writes back. Queue locks the controls when a
 * request starts; WMSendStatus takes in the result and unlocks them on the finished report. Grid
 * rows and rowNumbers_ run in parallel, so a selected row leads back to its task by number, not by
 * list position.
 */
#include "config/videoproc/ui/scheduledialog/schedule_presenter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "config/link/videoproc/protocol/commands/schedule_data.h"
#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/protocol/util/bit_helpers.h"
#include "config/model/qiv/qiv_schedule.h"

namespace kav::vp {

namespace {

// The values serve three purposes at once: the number stored in a task, the index into kCycleNames
// and the bit tested in the profile's Schedule_Cycle. Reordering them changes all three.
enum TaskCycle : int { kSingle = 0, kPerDay = 1, kPerWeek = 2, kPerMonth = 3 };
// Also the index into kModeNames, the bit in Schedule_Mode and the page number in view_.modePage.
enum TaskMode : int { kModeSwitch = 0, kOutputControl = 1, kSourceSwitch = 2 };
// The status box has no entry for kNotInUse, so its index is the state minus one: kOpen is entry 0
// and kClosed is entry 1.
enum TaskState : std::uint8_t { kNotInUse = 0, kOpen = 1, kClosed = 2 };

// These texts stay untranslated here and pass through Tr at each use, because entries are later
// recognised by comparing translated texts.
constexpr const char* kCycleNames[] = {"Single", "Per day", "Per week", "Per month"};
constexpr const char* kModeNames[] = {"Mode switch", "Output control", "Source switch"};
constexpr const char* kDesignSources[] = {"DVI", "HDMI", "VGA", "CVBS1", "CVBS2", "EXT"};
constexpr const char* kDayNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
// Task numbers are stored from 0 to 7 and shown from 1 to 8.
constexpr int kMaxTasks = 8;

constexpr const char* kLimitText = win::N_("The number of schedule tasks exceeds the limit!");
constexpr const char* kGoneText = win::N_("The current task no longer exists. Please re-select!");
constexpr const char* kWeekText = win::N_("Please check the week!");

// Week bits of the days Monday .. Sunday.
constexpr std::uint8_t DayBit(int mondayBased) {
    // Bit 0 is Sunday, so the Monday-based day is shifted by one and wrapped: Monday 0 gives bit
    // 1, Saturday 5 gives bit 6, and Sunday 6 gives (6 + 1) % 7 = bit 0.
    return static_cast<std::uint8_t>(1U << ((mondayBased + 1) % 7));
}

std::vector<std::string> Translated(std::initializer_list<const char*> texts) {
    std::vector<std::string> out;
    for (const char* t : texts)
        out.push_back(Tr(t));
    return out;
}

// The index of a list entry among the fixed names, by its translated text; -1 when none.
template <std::size_t N>
int IndexOfName(const std::vector<std::string>& items, int selected, const char* const (&names)[N]) {
    // A list may hold only some of the names, so a position is not the enum value. With the
    // entries "Single" and "Per week", selecting position 1 returns 2, which is kPerWeek. The list
    // must have been filled under the language in use now, or no text matches.
    if (selected < 0 || selected >= static_cast<int>(items.size())) return -1;
    for (std::size_t i = 0; i < N; ++i)
        if (items[static_cast<std::size_t>(selected)] == Tr(names[i])) return static_cast<int>(i);
    return -1;
}

// The reverse of IndexOfName: with the entries "Single" and "Per week", value 2 gives position 1,
// while value 1 gives -1 because "Per day" is not offered.
template <std::size_t N>
int EntryOfName(const std::vector<std::string>& items, int value, const char* const (&names)[N]) {
    if (value < 0 || value >= static_cast<int>(N)) return -1;
    const auto it = std::find(items.begin(), items.end(), Tr(names[value]));
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

std::string Two(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

std::string TimeText(cfg::TDateTime t) {
    const QIVDateTime p = SplitDateTime(t);
    return Two(p.hour) + ":" + Two(p.minute) + ":" + Two(p.second);
}

std::string DateText(cfg::TDateTime t) {
    const QIVDateTime p = SplitDateTime(t);
    return std::to_string(p.year) + "/" + Two(p.month) + "/" + Two(p.day);
}

// Gives an empty text for a position outside the list, so a stored mode byte beyond the offered
// entries cannot index past the end.
std::string Entry(const std::vector<std::string>& items, int i) {
    return i >= 0 && i < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(i)] : std::string();
}

}  // namespace

// Names the day sets that have a word of their own and lists the days of any other from Monday on.
// For example 0x0A has bits 1 and 3 set and gives "Mon, Wed"; no days give an empty text.
std::string QIVWeekDaysText(std::uint8_t week) {
    // Bit 7 belongs to no day and is dropped first, so that 0xBE still compares equal to 0x3E,
    // Monday to Friday.
    const std::uint8_t days = week & 0x7F;
    if (days == 0x3E) return Tr("Working days");
    if (days == 0x41) return Tr("Weekends");
    if (days == 0x7F) return Tr("Everyday");
    std::string text;
    for (int d = 0; d < 7; ++d) {
        if ((days & DayBit(d)) == 0) continue;
        if (!text.empty()) text += ", ";
        text += Tr(kDayNames[d]);
    }
    return text;
}

TQIVSchedulePresenter::TQIVSchedulePresenter(TScheduleEnvironment env, win::WindowHandle window)
    : env_(env), dispatcher_(env.guard, env.link, env.worker, window) {
    // Starts with the full set of choices. FillChoices replaces the lists only where the device
    // profile describes them, so these remain in force otherwise.
    view_.statusItems = Translated({"Open", "Close"});
    view_.cycleItems = Translated({kCycleNames[0], kCycleNames[1], kCycleNames[2], kCycleNames[3]});
    view_.modeItems = Translated({kModeNames[0], kModeNames[1], kModeNames[2]});
    for (int i = 1; i <= 8; ++i)
        view_.modeSwitchItems.push_back(Tr("User mode ") + std::to_string(i));
    for (int i = 1; i <= 4; ++i)
        view_.modeSwitchItems.push_back(Tr("Fixed mode ") + std::to_string(i));
    // The order is the opposite of statusItems: here entry 0 is "Close" and entry 1 is "Open", and
    // the position itself is what gets stored in Task_ModeByte1.
    view_.outputItems = Translated({"Close", "Open"});
    for (const char* s : kDesignSources)
        view_.sourceItems.push_back(s);
    view_.titles = {Tr("Number"), Tr("E-time"), Tr("Cycle"), Tr("Status"), Tr("Task content")};
}

int TQIVSchedulePresenter::CurrentIndex() const {
    // A negative index, meaning no current device, is treated as the first device. There is no
    // upper limit here, so callers compare the result with the count of the list they use.
    return std::max(0, env_.shared.CurrentQIVDeviceIndex.load());
}

// Use this where a list must exist, and CurrentTaskList where its absence matters. Lists are
// appended until the current index is valid: with one list present and index 2, lists 1 and 2 are
// added.
cfg::TQIV_TaskList& TQIVSchedulePresenter::EnsureTaskList() {
    const int index = CurrentIndex();
    while (env_.qiv.GetQIV_TaskListCount() <= index) {
        auto list = std::make_unique<cfg::TQIV_TaskList>();
        const int at = env_.qiv.GetQIV_TaskListCount();
        // Each added list takes type and address from the parameters at its own position, not from
        // the current device, so the two collections stay aligned by index.
        if (at < env_.qiv.GetQIV_paraCount()) {
            list->QIV_Type = env_.qiv.GetQIV_para(at).QIV_Type;
            list->Address_No = env_.qiv.GetQIV_para(at).Address_No;
        }
        env_.qiv.AddQIV_TaskList(std::move(list));
    }
    return env_.qiv.GetQIV_TaskList(index);
}

cfg::TQIV_TaskList* TQIVSchedulePresenter::CurrentTaskList() {
    const int index = CurrentIndex();
    return index < env_.qiv.GetQIV_TaskListCount() ? &env_.qiv.GetQIV_TaskList(index) : nullptr;
}

void TQIVSchedulePresenter::FormShow() {
    // Applies the stored flag again instead of true, so showing the dialog while a request is
    // still running leaves its controls locked.
    Init_Enablechange(m_Enabled);
    FillChoices();
}

// The lock around a request: Queue passes false and the finished report passes true. It also
// returns to the viewing state, which closes the task panel.
void TQIVSchedulePresenter::Init_Enablechange(bool bEnable) {
    m_Enabled = bEnable;
    view_.timingEnabled = view_.readEnabled = view_.setupEnabled = bEnable;
    SetEditState(TScheduleEditState::Viewing);
}

void TQIVSchedulePresenter::FillChoices() {
    const tag_QIVRange profile = env_.shared.Profile();
    // Bit 2 is kSourceSwitch: the source list matters only to a device that can switch sources on
    // schedule.
    if (profile.Source_ArrayCount > 0 && profile.Enable_Schedule && TestWordBit(profile.Schedule_Mode, 2)) {
        view_.sourceItems.clear();
        for (int i = 0;
             i < profile.Source_ArrayCount && i < static_cast<int>(profile.Source_NameArray.size()); ++i) {
            // Only sources whose bit is set are offered. A mask of 5 has bits 0 and 2 set, so the
            // first and third names are kept and the third moves to position 1.
            if (TestWordBit(profile.Range_Win1_Source, i))
                view_.sourceItems.push_back(
                    Tr(profile.Source_NameArray[static_cast<std::size_t>(i)].c_str()));
        }
    }
    // A zero mask would leave a box without entries, so in that case the present lists are kept.
    if (profile.Enable_Schedule && profile.Schedule_Cycle != 0 && profile.Schedule_Mode != 0) {
        view_.cycleItems.clear();
        // A mask of 5 offers "Single" and "Per week"; the gap is why selections go through
        // IndexOfName.
        for (int i = 0; i < 4; ++i)
            if (TestWordBit(profile.Schedule_Cycle, i)) view_.cycleItems.push_back(Tr(kCycleNames[i]));
        view_.weekPanelVisible = TestWordBit(profile.Schedule_Cycle, kPerWeek);
        view_.modeItems.clear();
        for (int i = 0; i < 3; ++i)
            if (TestWordBit(profile.Schedule_Mode, i)) view_.modeItems.push_back(Tr(kModeNames[i]));
        if (TestWordBit(profile.Schedule_Mode, kModeSwitch)) {
            view_.modeSwitchItems.clear();
            for (int i = 1; i <= 8; ++i)
                view_.modeSwitchItems.push_back(Tr("User mode ") + std::to_string(i));
            if (profile.Enable_Fixmode)
                for (int i = 1; i <= 4; ++i)
                    view_.modeSwitchItems.push_back(Tr("Fixed mode ") + std::to_string(i));
        }
    }
    // The lists may have become shorter, so earlier selections could point past their ends.
    view_.statusIndex = 0;
    view_.cycleIndex = 0;
    view_.modeIndex = 0;
    if (CurrentTaskList() != nullptr) {
        // Must come after the lists are filled, since the task content column is built from their
        // entries.
        ShowTaskList();
    } else {
        ResetTaskGrid();
    }
    SetEditState(TScheduleEditState::Viewing);
}

// Clears rows and rowNumbers_ together, as they must have equal length, and drops the selection
// that referred to them.
void TQIVSchedulePresenter::ResetTaskGrid() {
    view_.rows.clear();
    rowNumbers_.clear();
    view_.selectedRow = -1;
    view_.editEnabled = view_.deleteEnabled = false;
}

// Rebuilds the grid from the list and loses the selection. Callers follow it with SetEditState,
// which works out the edit and delete buttons from the rows and selection then in place.
void TQIVSchedulePresenter::ShowTaskList() {
    ResetTaskGrid();
    cfg::TQIV_TaskList* list = CurrentTaskList();
    if (list == nullptr) return;
    // Sorts the stored list itself, not a copy, so list positions noted before this call may no
    // longer fit.
    cfg::SortQIVTasks(*list);
    for (int i = 0; i < list->GetQIV_TaskCount(); ++i) {
        const cfg::TQIV_OneTask& t = list->GetQIV_Task(i);
        // Deleted tasks stay in the list but get no row, which is why a row number cannot be used
        // as a list index.
        if (t.Task_State == kNotInUse) continue;
        std::array<std::string, 5> row;
        row[0] = std::to_string(t.Task_Number + 1);
        row[1] = TimeText(t.Task_DateTime);
        switch (t.Task_RepeatCycle) {
            case kSingle:
                row[2] = Tr(kCycleNames[kSingle]) + ": " + DateText(t.Task_DateTime);
                break;
            case kPerDay:
                row[2] = Tr(kCycleNames[kPerDay]);
                break;
            case kPerWeek:
                row[2] = Tr(kCycleNames[kPerWeek]);
                // Without any day bit the text stays "Per week" with no colon after it.
                if ((t.Task_Week & 0x7F) != 0) row[2] += ": " + QIVWeekDaysText(t.Task_Week);
                break;
            case kPerMonth:
                // A monthly task uses only the day of its stored date; year and month are not
                // shown.
                row[2] = Tr(kCycleNames[kPerMonth]) + ": " +
                         std::to_string(SplitDateTime(t.Task_DateTime).day) + Tr(" Day");
                break;
            default:
                break;
        }
        row[3] = t.Task_State == kOpen ? Tr("Open") : t.Task_State == kClosed ? Tr("Close") : std::string();
        switch (t.Task_Mode) {
            case kModeSwitch:
                row[4] = Tr(kModeNames[kModeSwitch]) + ":" + Entry(view_.modeSwitchItems, t.Task_ModeByte1);
                break;
            case kOutputControl:
                row[4] = Tr(kModeNames[kOutputControl]) + ":" + Entry(view_.outputItems, t.Task_ModeByte1);
                break;
            case kSourceSwitch:
                row[4] = Tr(kModeNames[kSourceSwitch]) + ":" + Entry(view_.sourceItems, t.Task_ModeByte1);
                break;
            default:
                break;
        }
        view_.rows.push_back(std::move(row));
        // Stored in the same pass as its row, and counted from 0, while column 0 shows the number
        // plus one.
        rowNumbers_.push_back(t.Task_Number);
    }
}

// Derives panel and button states from the edit state, m_Enabled and the selection. While a task
// is added or edited, the grid and the request buttons are off; Viewing and Stored have the same
// effect here.
void TQIVSchedulePresenter::SetEditState(TScheduleEditState state) {
    const bool editing = state == TScheduleEditState::Adding || state == TScheduleEditState::Editing;
    view_.panelVisible = editing;
    view_.okVisible = state == TScheduleEditState::Adding;
    view_.changeVisible = state == TScheduleEditState::Editing;
    const bool on = !editing && m_Enabled;
    view_.addEnabled = view_.gridEnabled = on;
    view_.timingEnabled = view_.readEnabled = view_.setupEnabled = on;
    const bool rowSelected =
        view_.selectedRow >= 0 && view_.selectedRow < static_cast<int>(view_.rows.size());
    view_.editEnabled = view_.deleteEnabled = on && rowSelected;
}

void TQIVSchedulePresenter::advstrngrd_Schedule_TaskListClick(int row) {
    // A click outside the rows clears the selection, so that edit and delete switch off.
    view_.selectedRow = row >= 0 && row < static_cast<int>(view_.rows.size()) ? row : -1;
    const bool rowSelected = view_.selectedRow >= 0;
    // gridEnabled is false during editing and during a request, so a late click cannot turn these
    // two buttons on again.
    view_.editEnabled = view_.deleteEnabled = rowSelected && view_.gridEnabled;
}

void TQIVSchedulePresenter::Warn(const char* text) {
    if (env_.prompter != nullptr) env_.prompter->Warn(Tr(text), Tr(kPromptCaption));
}

void TQIVSchedulePresenter::ApplyCycleEnabling(int cycle) {
    // A single task needs the whole date and a monthly one its day; daily and weekly tasks need
    // only the time.
    view_.dateEnabled = cycle == kSingle || cycle == kPerMonth;
    view_.timeEnabled = true;
    view_.weekEnabled = cycle == kPerWeek;
}

// The entry goes to the page of the given mode and the other pages return to entry 0. A mode above
// 2 is clamped to the source page.
void TQIVSchedulePresenter::ShowModePage(int mode, int entry) {
    view_.modePage = std::clamp(mode, 0, 2);
    view_.modeSwitchIndex = view_.modePage == kModeSwitch ? entry : 0;
    view_.outputIndex = view_.modePage == kOutputControl ? entry : 0;
    view_.sourceIndex = view_.modePage == kSourceSwitch ? entry : 0;
}

int TQIVSchedulePresenter::SelectedCycle() const {
    const int cycle = IndexOfName(view_.cycleItems, view_.cycleIndex, kCycleNames);
    if (cycle >= 0) return cycle;
    // With no usable selection, for example index -1, the first offered cycle counts; if that is
    // not recognised either, the result is kSingle.
    return std::max(0, IndexOfName(view_.cycleItems, 0, kCycleNames));
}

int TQIVSchedulePresenter::SelectedMode() const {
    const int mode = IndexOfName(view_.modeItems, view_.modeIndex, kModeNames);
    if (mode >= 0) return mode;
    return std::max(0, IndexOfName(view_.modeItems, 0, kModeNames));
}

// Returns the number as shown, from 1, so that 0 can mean no selection; FindTask answers 0 with
// null. Row 0 holding the stored number 4 gives 5.
int TQIVSchedulePresenter::SelectedNumber() const {
    if (view_.selectedRow < 0 || view_.selectedRow >= static_cast<int>(rowNumbers_.size())) return 0;
    return rowNumbers_[static_cast<std::size_t>(view_.selectedRow)] + 1;
}

// The pointer refers to the task inside the list, so changes through it are changes to the stored
// task.
cfg::TQIV_OneTask* TQIVSchedulePresenter::FindTask(int shownNumber) {
    cfg::TQIV_TaskList* list = CurrentTaskList();
    if (list == nullptr || shownNumber <= 0) return nullptr;
    for (int i = 0; i < list->GetQIV_TaskCount(); ++i)
        if (list->GetQIV_Task(i).Task_Number + 1 == shownNumber) return &list->GetQIV_Task(i);
    return nullptr;
}

void TQIVSchedulePresenter::cbb_Task_CycleChange(int index) {
    view_.cycleIndex = index;
    ApplyCycleEnabling(SelectedCycle());
}

void TQIVSchedulePresenter::cbb_Task_ModeChange(int index) {
    view_.modeIndex = index;
    // Changing the mode starts its page at entry 0, as an entry of the former mode has no meaning
    // on the new one.
    ShowModePage(SelectedMode(), 0);
}

void TQIVSchedulePresenter::SetWeekDay(int mondayBased, bool on) {
    if (mondayBased >= 0 && mondayBased < 7) view_.weekDays[static_cast<std::size_t>(mondayBased)] = on;
}

void TQIVSchedulePresenter::SetModeEntry(int index) {
    switch (view_.modePage) {
        case kModeSwitch:
            view_.modeSwitchIndex = index;
            break;
        case kOutputControl:
            view_.outputIndex = index;
            break;
        default:
            view_.sourceIndex = index;
            break;
    }
}

void TQIVSchedulePresenter::rzbtbtn_Schedule_AddClick() {
    cfg::TQIV_TaskList& list = EnsureTaskList();
    std::int32_t count = 0;
    // The count comes back through the reference and sets the new number: a count of 3 offers
    // number 4, and a count of 8 is refused.
    if (!cfg::CheckQIVTaskSequence(list, count, true) || count >= kMaxTasks) {
        Warn(kLimitText);
        return;
    }
    const cfg::TDateTime now = cfg::ToDateTime(env_.clock.Now());
    // Both fields receive the complete moment; StorePanel later takes the day from one and the
    // time of day from the other.
    view_.date = view_.time = now;
    view_.taskNumber = std::to_string(count + 1);
    view_.statusIndex = 0;
    view_.cycleIndex = 0;
    view_.modeIndex = 0;
    view_.weekDays = {};
    // Cycle and mode are looked up instead of assumed to be 0, since the first offered entry may
    // be "Per day" or another name.
    ApplyCycleEnabling(SelectedCycle());
    ShowModePage(SelectedMode(), 0);
    SetEditState(TScheduleEditState::Adding);
}

void TQIVSchedulePresenter::rzbtbtn_Schedule_EditClick() {
    cfg::TQIV_OneTask* task = FindTask(SelectedNumber());
    if (task == nullptr) {
        Warn(kGoneText);
        ShowTaskList();
        SetEditState(TScheduleEditState::Viewing);
        return;
    }
    view_.taskNumber = std::to_string(task->Task_Number + 1);
    view_.date = view_.time = task->Task_DateTime;
    // kOpen gives entry 0 and kClosed entry 1; the clamp keeps any other state within the two
    // entries.
    view_.statusIndex = std::clamp(task->Task_State - 1, 0, 1);
    // A cycle outside the four known values is replaced in the stored task by the first offered
    // one, so the calls below work with a valid value.
    if (task->Task_RepeatCycle > kPerMonth) {
        view_.cycleIndex = 0;
        task->Task_RepeatCycle = static_cast<std::uint8_t>(SelectedCycle());
    } else if (const int at = EntryOfName(view_.cycleItems, task->Task_RepeatCycle, kCycleNames); at >= 0) {
        view_.cycleIndex = at;
    }
    ApplyCycleEnabling(task->Task_RepeatCycle);
    // Cleared first, because the boxes may still hold the days of the task shown before.
    view_.weekDays = {};
    if (task->Task_RepeatCycle == kPerWeek)
        for (int d = 0; d < 7; ++d)
            view_.weekDays[static_cast<std::size_t>(d)] = (task->Task_Week & DayBit(d)) != 0;
    if (task->Task_Mode > kSourceSwitch) {
        view_.modeIndex = 0;
        task->Task_Mode = static_cast<std::uint8_t>(SelectedMode());
    } else if (const int at = EntryOfName(view_.modeItems, task->Task_Mode, kModeNames); at >= 0) {
        view_.modeIndex = at;
    }
    // The byte is a position in the list of the task's mode, so it can be used directly as the
    // selected entry.
    ShowModePage(task->Task_Mode, task->Task_ModeByte1);
    SetEditState(TScheduleEditState::Editing);
}

void TQIVSchedulePresenter::rzbtbtn_Schedule_DeleteClick() {
    if (cfg::TQIV_OneTask* task = FindTask(SelectedNumber())) {
        // Kept in the list as not in use, so that the next write clears the device's slot.
        task->Task_State = kNotInUse;
    } else {
        Warn(kGoneText);
    }
    ShowTaskList();
    // ShowTaskList has cleared the selection, so edit and delete stay off until another row is
    // clicked.
    SetEditState(TScheduleEditState::Viewing);
}

// Builds a complete task from the panel before touching the list, so a rejected panel leaves the
// stored tasks as they were. False means the panel stays open for correction.
bool TQIVSchedulePresenter::StorePanel(bool edited) {
    cfg::TQIV_TaskList& list = EnsureTaskList();
    // The shown number counts from 1: "3" becomes 2. Text that is not a number yields 0 from atoi,
    // then -1, and is refused.
    const int number = std::atoi(view_.taskNumber.c_str()) - 1;
    if (number < 0 || number >= kMaxTasks) return false;
    // The whole part of a date value is the day and the fraction the time of day: date 45000.75
    // with time 45001.25 gives 45000.25. The status entry plus one gives the state, so entry 0
    // becomes kOpen.
    auto built = std::make_unique<cfg::TQIV_OneTask>(
        static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(view_.statusIndex + 1),
        std::floor(view_.date) + (view_.time - std::floor(view_.time)));
    const int cycle = SelectedCycle();
    built->Task_RepeatCycle = static_cast<std::uint8_t>(cycle);
    if (cycle == kPerWeek) {
        std::uint8_t week = 0;
        for (int d = 0; d < 7; ++d)
            if (view_.weekDays[static_cast<std::size_t>(d)]) week |= DayBit(d);
        // A weekly task without a day would never have a day to run on, so the user is asked to
        // choose one.
        if (week == 0) {
            Warn(kWeekText);
            return false;
        }
        built->Task_Week = week;
    }
    const int mode = SelectedMode();
    built->Task_Mode = static_cast<std::uint8_t>(mode);
    const int entry = mode == kModeSwitch      ? view_.modeSwitchIndex
                      : mode == kOutputControl ? view_.outputIndex
                      : mode == kSourceSwitch  ? view_.sourceIndex
                                               : 0;
    // A box with no selection reports -1, which would turn into 255 in a byte; it is stored as 0
    // instead.
    built->Task_ModeByte1 = static_cast<std::uint8_t>(std::max(0, entry));

    cfg::TQIV_OneTask* same = nullptr;
    for (int i = 0; i < list.GetQIV_TaskCount(); ++i)
        if (list.GetQIV_Task(i).Task_Number == number) same = &list.GetQIV_Task(i);
    // A number already in the list is overwritten when adding too, for example one left by a
    // deleted task that is marked not in use. This avoids two entries with one number.
    if (same != nullptr) {
        same->Assign(*built);
    } else if (!edited) {
        list.AddQIV_Task(std::move(built));
    } else {
        Warn(kGoneText);
    }
    ShowTaskList();
    if (edited) {
        // The rebuild has sorted the rows and cleared the selection, so the edited task is found
        // again by its number. After adding, nothing is selected.
        const auto it = std::find(rowNumbers_.begin(), rowNumbers_.end(), number);
        view_.selectedRow = it == rowNumbers_.end() ? -1 : static_cast<int>(it - rowNumbers_.begin());
    }
    SetEditState(TScheduleEditState::Stored);
    return true;
}

void TQIVSchedulePresenter::rzbtbtn_Task_OKClick() {
    StorePanel(false);
}

void TQIVSchedulePresenter::rzbtbtn_Task_ChangeClick() {
    StorePanel(true);
}

void TQIVSchedulePresenter::rzbtbtn_Task_CancelClick() {
    SetEditState(TScheduleEditState::Viewing);
}

// The common end of the three requests. False means that nothing was sent and no state changed;
// after true the controls stay locked until the finished report arrives.
bool TQIVSchedulePresenter::Queue(cfg::TSendType kind, const char* format, link::TRequestArgs args) {
    if (env_.worker == nullptr) return false;
    // Remembered because read and write answer with the same report kind, and WMSendStatus needs
    // this to tell them apart.
    lastKind_ = kind;
    env_.link.SendType = kind;
    env_.worker->SendCommand(env_.link, QIVRequestText(format), dispatcher_.window(), std::move(args));
    Init_Enablechange(false);
    return true;
}

bool TQIVSchedulePresenter::rzbtbtn_Schedule_ReadClick() {
    // Tested before anything else, so a busy link keeps its send type and lastKind_ still
    // describes the running request.
    if (dispatcher_.LinkBusy()) return false;
    const int index = CurrentIndex();
    // A device index without an entry here has no address to send to, so the request is not
    // started.
    if (index >= env_.qiv.GetQIV_fileparaCount()) return false;
    const TQIVDeviceAddress device = QIVDeviceAddressOf(env_.qiv.GetQIV_filepara(index));
    link::TQIVItemRequest item;
    item.qiv_type = device.qivType;
    item.qiv_AddressNo = device.addressNo;
    item.ApplyAll = m_ApplyAll;
    return Queue(cfg::SendType_QIV_ReadSchedule, "Read the scheduled tasks from %s", item);
}

bool TQIVSchedulePresenter::rzbtbtn_Schedule_SetupClick() {
    if (dispatcher_.LinkBusy()) return false;
    // The worker gets a copy: the dialog may change the list while the request runs.
    auto copy = std::make_shared<cfg::TQIV_TaskList>();
    // EnsureTaskList supplies an empty list when the device has none yet, so there is something to
    // copy.
    copy->Assign(EnsureTaskList());
    link::TQIVTaskListRequest args;
    args.QIV_TaskList.value = std::move(copy);
    args.ApplyAll = m_ApplyAll;
    return Queue(cfg::SendType_QIV_WriteSchedule, win::N_("Set the schedule tasks for %s"), args);
}

bool TQIVSchedulePresenter::rzbtbtn_Schedule_TimingClick() {
    if (dispatcher_.LinkBusy()) return false;
    const int index = CurrentIndex();
    if (index >= env_.qiv.GetQIV_fileparaCount()) return false;
    const TQIVDeviceAddress device = QIVDeviceAddressOf(env_.qiv.GetQIV_filepara(index));
    link::TQIVItemRequest item;
    item.qiv_type = device.qivType;
    item.qiv_AddressNo = device.addressNo;
    item.ApplyAll = m_ApplyAll;
    return Queue(cfg::SendType_QIV_Timing, "Send %s timing command", item);
}

// Message and progress are taken from each report; the rest applies only to reports that carry a
// record. A schedule report updates the list, while the separate finished report releases the
// controls.
void TQIVSchedulePresenter::WMSendStatus(const link::TStatusReport& report) {
    view_.message = report.Status.szMessagestr;
    view_.progressVisible = report.Status.bShowProgress;
    view_.progress = report.Status.nPercentValue;
    if (!report.Status.bReadData || !report.Record) return;
    const link::TReportRecord& record = *report.Record;
    if (record.Kind == link::kReportQIVFinished) {
        Init_Enablechange(true);
        return;
    }
    if (record.Kind != QIVReport_Schedule) return;
    if (lastKind_ == cfg::SendType_QIV_WriteSchedule) {
        // Written: the tasks no longer in use leave the list.
        cfg::TQIV_TaskList& list = EnsureTaskList();
        // Runs from the end, because deleting an entry moves the later ones down and a forward
        // loop would skip the next one.
        for (int i = list.GetQIV_TaskCount() - 1; i >= 0; --i)
            if (list.GetQIV_Task(i).Task_State == kNotInUse) list.DeleteQIV_Tasks(i);
        ShowTaskList();
    } else if (lastKind_ == cfg::SendType_QIV_ReadSchedule) {
        // The pointer form of any_cast gives null when the record holds another type, so the
        // stored list is then left alone instead of an exception being thrown.
        if (const auto* schedule = std::any_cast<cfg::tag_QIVSchedule>(&record.Data)) {
            cfg::StoreQIVSchedule(env_.qiv, *schedule, CurrentIndex());
            ShowTaskList();
        }
    }
    // Refreshes the buttons for the new rows, but m_Enabled is still false during the request, so
    // they stay off until the finished report.
    SetEditState(TScheduleEditState::Viewing);
}

}  // namespace kav::vp
