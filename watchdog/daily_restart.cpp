/*
 * Decides when the daily restart is due. Clock times become six-digit keys whose text order is
 * their time order, and the schedule object remembers the weekday last seen and whether that day's
 * restart was already given.
 */
#include "watchdog/daily_restart.h"

#include <cstdio>
#include <ctime>

namespace kav::watchdog {
namespace {

// A number of one or two digits up to `max`; -1 otherwise.
int TimeField(std::string_view text, int max) {
    // The length limit also keeps the value at 99 or below, so it cannot overflow.
    if (text.empty() || text.size() > 2) return -1;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value <= max ? value : -1;
}

}  // namespace

LocalTimeOfDay LocalTimeAt(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    return {local.tm_wday, local.tm_hour, local.tm_min, local.tm_sec};
}

// Single digits are accepted: 4:5:30 gives 040530. A third colon fails as a non-digit in the
// seconds.
std::optional<std::string> RestartTimeKey(std::string_view text) {
    const size_t first = text.find(':');
    if (first == std::string_view::npos) return std::nullopt;
    const size_t second = text.find(':', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const int hour = TimeField(text.substr(0, first), 23);
    const int minute = TimeField(text.substr(first + 1, second - first - 1), 59);
    const int secondValue = TimeField(text.substr(second + 1), 59);
    if (hour < 0 || minute < 0 || secondValue < 0) return std::nullopt;
    return TimeKey({0, hour, minute, secondValue});
}

std::string TimeKey(const LocalTimeOfDay& time) {
    char text[16];
    std::snprintf(text, sizeof(text), "%02d%02d%02d", time.hour, time.minute, time.second);
    return text;
}

// Returns true at most once per weekday seen. The time must be strictly past: for 04:00:00, key
// 040000 is not enough but 040001 is. Being off or having an unreadable time does not use up the
// day, so a later call can still return true.
bool DailyRestartSchedule::Check(bool on, std::string_view restartTimeText, const LocalTimeOfDay& now) {
    if (now.dayOfWeek != LastDayOfWeek_) {
        LastDayOfWeek_ = now.dayOfWeek;
        RestartedToday_ = false;
    }
    if (!on || RestartedToday_) return false;
    const auto key = RestartTimeKey(restartTimeText);
    if (!key || TimeKey(now) <= *key) return false;
    RestartedToday_ = true;
    return true;
}

}  // namespace kav::watchdog
