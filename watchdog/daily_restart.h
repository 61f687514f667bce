#pragma once
// The daily restart decision of the watchdog's check: once a day, at the first check after the
// restart time. Times are local times of day compared as six-digit "HHNNSS" texts.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kav::watchdog {

struct LocalTimeOfDay {
    int dayOfWeek = 0;  // 0 Sunday to 6 Saturday
    int hour = 0;
    int minute = 0;
    int second = 0;
};

LocalTimeOfDay LocalTimeAt(std::chrono::system_clock::time_point time);

// "hh:nn:ss" (hours 0-23, minutes and seconds 0-59, one or two digits each) as "HHNNSS"; nullopt for
// any other text.
std::optional<std::string> RestartTimeKey(std::string_view restartTimeText);
// The time of day as "HHNNSS".
std::string TimeKey(const LocalTimeOfDay& time);

class DailyRestartSchedule {
  public:
    // One check at local time `now`: a day of the week other than the last check's clears the done
    // mark; then true when the restart is on, not done since, and `now` is past the restart time (a
    // check exactly at the restart time is not past it). A true answer marks the restart done. A
    // restart time that is not "hh:nn:ss" never fires.
    bool Check(bool on, std::string_view restartTimeText, const LocalTimeOfDay& now);

    bool RestartedToday() const { return RestartedToday_; }
    int LastDayOfWeek() const { return LastDayOfWeek_; }

  private:
    // The thread that runs the checks.
    int LastDayOfWeek_ = -1;
    bool RestartedToday_ = false;
};

}  // namespace kav::watchdog
