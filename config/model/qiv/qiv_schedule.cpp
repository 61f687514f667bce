/*
 * Converts device schedules to task lists and tasks back to bytes. StoreQIVSchedule replaces one
 * device's list with the enabled tasks of a reply, FillQIVTaskSlots pads a list with disabled
 * tasks, and EncodeQIVTaskData produces the same byte layout that the reading side expects. Task
 * numbers are slots counted from 0, and the sequence check sorts the list before it looks for the
 * first gap.
 */
#include "config/model/qiv/qiv_schedule.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace kav::cfg {

namespace {

constexpr std::int32_t kTaskSlots = 8;
constexpr std::uint8_t kActionsWithArgument = 3;  // mode switch, output control, source switch
constexpr double kUnixEpochDay = 25569.0;         // 1970-01-01 counted from 1899-12-30

// Adds lists until index n exists: with one list and n = 3 it adds 1, 2 and 3. A list without a
// matching parameter record keeps its default type and address.
void EnsureTaskLists(Tqiv& qiv, std::int32_t n) {
    while (qiv.GetQIV_TaskListCount() <= n) {
        const int i = qiv.GetQIV_TaskListCount();
        auto list = std::make_unique<TQIV_TaskList>();
        if (i < qiv.GetQIV_paraCount()) {
            list->QIV_Type = qiv.GetQIV_para(i).QIV_Type;
            list->Address_No = qiv.GetQIV_para(i).Address_No;
        }
        qiv.AddQIV_TaskList(std::move(list));
    }
}

// Exchanges contents and leaves the objects in place, so the list keeps owning the same tasks at
// the same positions.
void Swap(TQIV_OneTask& a, TQIV_OneTask& b) {
    TQIV_OneTask keep(0, 0, 0.0);
    keep.Assign(a);
    a.Assign(b);
    b.Assign(keep);
}

}  // namespace

// Bubble sort by task number. The strict comparison keeps tasks with equal numbers in their order.
void SortQIVTasks(TQIV_TaskList& list) {
    const int n = list.GetQIV_TaskCount();
    for (int pass = 0; pass + 1 < n; ++pass) {
        for (int i = 0; i + 1 < n - pass; ++i) {
            if (list.GetQIV_Task(i).Task_Number > list.GetQIV_Task(i + 1).Task_Number) {
                Swap(list.GetQIV_Task(i), list.GetQIV_Task(i + 1));
            }
        }
    }
}

// Sets count to the length of the unbroken run of numbers from 0, which is also the first free
// slot: 0, 1, 3 gives 2. With enabledOnly a disabled task ends the run too. A list of 8 or more
// tasks returns false with count 0. The caller's list stays sorted.
bool CheckQIVTaskSequence(TQIV_TaskList& list, std::int32_t& count, bool enabledOnly) {
    SortQIVTasks(list);
    count = 0;
    const int n = list.GetQIV_TaskCount();
    if (n == 0) return true;
    if (n >= kTaskSlots) return false;
    for (int i = 0; i < n; ++i) {
        const TQIV_OneTask& t = list.GetQIV_Task(i);
        if (t.Task_Number != count) break;
        if (enabledOnly && t.Task_State == 0) break;
        ++count;
    }
    return count < kTaskSlots;
}

std::array<std::uint8_t, kQIVTaskDataSize> EncodeQIVTaskData(const TQIV_OneTask& task) {
    using namespace std::chrono;
    std::array<std::uint8_t, kQIVTaskDataSize> out{};
    // The whole part is the day and the fraction the time. For 45292.5, 45292 - 25569 = 19723 days
    // after 1970 is 2024-01-01, and 0.5 * 86400 = 43200 seconds is 12:00:00.
    const double whole = std::floor(task.Task_DateTime);
    const auto day = sys_days{days{static_cast<int>(whole - kUnixEpochDay)}};
    const year_month_day ymd{day};
    auto secondOfDay = static_cast<int>(std::lround((task.Task_DateTime - whole) * 86400.0));
    // Rounding just before midnight can give 86400, which would encode as hour 24; the clamp keeps
    // it at 23:59:59.
    secondOfDay = std::clamp(secondOfDay, 0, 86399);
    const int year = static_cast<int>(ymd.year());
    out[0] = task.Task_State;
    out[1] = task.Task_RepeatCycle;
    out[2] = static_cast<std::uint8_t>(year & 0xFF);
    out[3] = static_cast<std::uint8_t>(year >> 8 & 0xFF);
    out[4] = static_cast<std::uint8_t>(static_cast<unsigned>(ymd.month()));
    out[5] = static_cast<std::uint8_t>(static_cast<unsigned>(ymd.day()));
    out[6] = static_cast<std::uint8_t>(secondOfDay / 3600);
    out[7] = static_cast<std::uint8_t>(secondOfDay / 60 % 60);
    out[8] = static_cast<std::uint8_t>(secondOfDay % 60);
    out[9] = task.Task_Week;
    out[10] = task.Task_RepeatByte2;
    out[11] = task.Task_RepeatByte3;
    out[12] = task.Task_Mode;
    out[13] = task.Task_Mode < kActionsWithArgument ? task.Task_ModeByte1 : 0;
    return out;
}

TDateTime DecodeQIVTaskDateTime(std::span<const std::uint8_t> data) {
    using namespace std::chrono;
    if (data.size() < 9) return 0.0;
    // The year is stored low byte first: 232 and 7 give 232 + 7 * 256 = 2024.
    const int y = data[2] | data[3] << 8;
    const year_month_day ymd{year{y}, month{data[4]}, day{data[5]}};
    double date = 0.0;
    // Date and time are checked separately, so an invalid date adds 0 but keeps a valid time, and
    // an invalid time leaves midnight.
    if (ymd.ok()) date = static_cast<double>(sys_days{ymd}.time_since_epoch().count()) + kUnixEpochDay;
    double time = 0.0;
    if (data[6] < 24 && data[7] < 60 && data[8] < 60)
        time = (data[6] * 3600.0 + data[7] * 60.0 + data[8]) / 86400.0;
    return date + time;
}

void StoreQIVSchedule(Tqiv& qiv, const tag_QIVSchedule& schedule, std::int32_t n) {
    EnsureTaskLists(qiv, n);
    TQIV_TaskList& list = qiv.GetQIV_TaskList(n);
    list.ClearQIV_Tasks();
    // The reported count may exceed the tasks received, so the smaller number limits the loop.
    const std::size_t count = std::min<std::size_t>(schedule.Task_Count, schedule.Task_Data.size());
    for (std::size_t i = 0; i < count; ++i) {
        const auto& bytes = schedule.Task_Data[i].Data;
        // Byte 12 is read below, so shorter records are skipped. Disabled tasks are dropped as
        // well, which can leave gaps in the numbering.
        if (bytes.size() <= 12 || bytes[0] == 0) continue;
        auto task = std::make_unique<TQIV_OneTask>(schedule.Task_Data[i].Number, bytes[0],
                                                   DecodeQIVTaskDateTime(bytes));
        task->Task_RepeatCycle = bytes[1];
        task->Task_Week = bytes[9];
        task->Task_RepeatByte2 = bytes[10];
        task->Task_RepeatByte3 = bytes[11];
        task->Task_Mode = bytes[12];
        if (task->Task_Mode < kActionsWithArgument && bytes.size() > 13) task->Task_ModeByte1 = bytes[13];
        list.AddQIV_Task(std::move(task));
    }
}

bool FillQIVTaskSlots(Tqiv& qiv, std::int32_t n, TDateTime now) {
    // With no lists yet, this needs a parameter record for every index from 0 to n. Otherwise list
    // n must already exist.
    if (qiv.GetQIV_TaskListCount() == 0) {
        for (int i = 0; i <= n; ++i) {
            auto list = std::make_unique<TQIV_TaskList>();
            list->QIV_Type = qiv.GetQIV_para(i).QIV_Type;
            list->Address_No = qiv.GetQIV_para(i).Address_No;
            qiv.AddQIV_TaskList(std::move(list));
        }
    }
    TQIV_TaskList& list = qiv.GetQIV_TaskList(n);
    std::int32_t count = 0;
    // Passing false counts disabled tasks as occupied; the fillers have state 0, so with true the
    // run would stop at the first one. Numbers 0, 1, 3 gain 2, 4, 5, 6 and 7, and the loop ends at
    // 8 tasks.
    while (CheckQIVTaskSequence(list, count, false)) {
        auto task = std::make_unique<TQIV_OneTask>(static_cast<std::uint8_t>(count), 0, now);
        bool replaced = false;
        for (int i = 0; i < list.GetQIV_TaskCount(); ++i) {
            if (list.GetQIV_Task(i).Task_Number == count) {
                list.GetQIV_Task(i).Assign(*task);
                replaced = true;
                break;
            }
        }
        if (!replaced) list.AddQIV_Task(std::move(task));
    }
    return true;
}

}  // namespace kav::cfg
