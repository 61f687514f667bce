/*
 * Turns wall-clock times into fractional day counts and gives tasks and task lists their copy and
 * compare behaviour. One tuple of references over a task's fields serves both assignment and
 * equality, so the two agree on what a task consists of. Lists are copied task by task into new
 * objects.
 */
#include "config/model/qiv/qiv_task.h"

#include <chrono>
#include <ctime>
#include <tuple>

namespace kav::cfg {

namespace {

// T is deduced with its constness, so the tuple holds assignable references for a target and const
// ones for a source. A field missing here would be neither copied nor compared.
template <class T>
auto Fields(T& t) {
    return std::tie(t.Task_Number, t.Task_State, t.Task_RepeatCycle, t.Task_DateTime, t.Task_Week,
                    t.Task_RepeatByte2, t.Task_RepeatByte3, t.Task_Mode, t.Task_ModeByte1);
}

}  // namespace

TDateTime ToDateTime(kav::win::Clock::WallTime t) {
    using namespace std::chrono;
    const auto secs = time_point_cast<seconds>(t);
    const std::time_t tt = system_clock::to_time_t(secs);
    std::tm local{};
    localtime_r(&tt, &local);
    const auto ms = duration_cast<milliseconds>(t - secs).count();
    // Local wall time as seconds since the Unix epoch, then shifted to 1899-12-30.
    const auto localDays = sys_days{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
    // 25569 is the day count of 1970-01-01: 2020-01-01 is 18262 days later, giving 43831, and noon
    // adds 0.5.
    const double days = static_cast<double>(localDays.time_since_epoch().count()) + 25569.0;
    const double dayFraction =
        (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + static_cast<double>(ms) / 1000.0) /
        86400.0;
    return days + dayFraction;
}

TQIV_OneTask::TQIV_OneTask(std::uint8_t number, std::uint8_t state, TDateTime dateTime)
    : Task_Number(number), Task_State(state), Task_DateTime(dateTime) {}

void TQIV_OneTask::Assign(const TPersistent& Source) {
    const auto& source = AssignSource<TQIV_OneTask>(Source, *this);
    Fields(*this) = Fields(source);
}

bool TQIV_OneTask::operator==(const TQIV_OneTask& other) const {
    return Fields(*this) == Fields(other);
}

void TQIV_TaskList::Assign(const TPersistent& Source) {
    const auto& source = AssignSource<TQIV_TaskList>(Source, *this);
    QIV_Type = source.QIV_Type;
    Address_No = source.Address_No;
    FTasks.Clear();
    for (int i = 0; i < source.GetQIV_TaskCount(); ++i) {
        // The zeros are placeholders; Assign overwrites all of them.
        auto copy = std::make_unique<TQIV_OneTask>(0, 0, 0.0);
        copy->Assign(source.GetQIV_Task(i));
        FTasks.Add(std::move(copy));
    }
}

}  // namespace kav::cfg
