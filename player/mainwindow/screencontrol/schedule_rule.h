#pragma once
// The time-slot rules of the computer-side brightness and power schedules: which entry of a day's
// sorted list is in force at a given time, and whether a day passes the week and date filters.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "player/foundation/settings/settings_store.h"

namespace kav::mainwindow {

// Local wall time split the way the schedules compare it.
struct ScheduleNow {
    std::string hhmm;      // "HHMM"
    std::string yyyymmdd;  // "YYYYMMDD"
    int32_t weekDay = 1;   // Monday 1 .. Sunday 7
};

// `times` are the entries' times as comparable texts, sorted ascending; `now` is "HHMM". Before the
// first entry of the day the last entry (the previous day's last slot) is in force. Empty list: none.
std::optional<std::size_t> EntryInForce(std::span<const std::string> times, const std::string& now);

// "06:30" -> "0630": the first colon removed.
std::string RemoveFirstColon(std::string text);

// The power schedule's week and date filters of [PowerSettings]; a week filter with no day chosen
// lets every day pass.
bool PowerDayPasses(const kav::foundation::KavrinovaSettings& s, const ScheduleNow& now);

}  // namespace kav::mainwindow
