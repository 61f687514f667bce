/*
 * Picks the schedule entry in force at a given time and decides whether a day passes the week and
 * date filters. Times and dates are compared as text, which matches their order in time only
 * because they have a fixed width and leading zeros. The functions keep no state.
 */
#include "player/mainwindow/screencontrol/schedule_rule.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kav::mainwindow {

std::optional<std::size_t> EntryInForce(std::span<const std::string> times, const std::string& now) {
    const std::size_t n = times.size();
    if (n == 0) return std::nullopt;
    // The day's times with now among them (once), sorted; a is now's position.
    std::vector<std::string> withNow(times.begin(), times.end());
    if (std::find(withNow.begin(), withNow.end(), now) == withNow.end()) withNow.push_back(now);
    std::sort(withNow.begin(), withNow.end());
    const auto a = static_cast<std::size_t>(std::find(withNow.begin(), withNow.end(), now) - withNow.begin());
    // Example with 0630 and 1830: at 1200 the merged list is 0630, 1200, 1830, so a is 1 and entry
    // 0 is in force; at 1830 nothing is added, a is the last position and entry 1 is returned.
    if (a + 1 == withNow.size()) return n - 1;
    if (a > 0) {
        if (now <= times[a - 1] || now >= times[a]) return a;
        return a - 1;
    }
    // now stands first here: either it equals the first time, or it is earlier and the last entry
    // carries over.
    return now >= times[0] ? 0 : n - 1;
}

std::string RemoveFirstColon(std::string text) {
    if (const std::size_t colon = text.find(':'); colon != std::string::npos) text.erase(colon, 1);
    return text;
}

bool PowerDayPasses(const kav::foundation::KavrinovaSettings& s, const ScheduleNow& now) {
    if (s.TimePowerWeekCheck) {
        const std::array<bool, 7> days = {s.TimePowerWeek_mon,  s.TimePowerWeek_tues, s.TimePowerWeek_wed,
                                          s.TimePowerWeek_thur, s.TimePowerWeek_fri,  s.TimePowerWeek_sat,
                                          s.TimePowerWeek_sun};
        const bool anyDay = std::any_of(days.begin(), days.end(), [](bool d) { return d; });
        // A weekDay outside 1 to 7 fails before it can index the array.
        if (anyDay &&
            (now.weekDay < 1 || now.weekDay > 7 || !days[static_cast<std::size_t>(now.weekDay - 1)]))
            return false;
    }
    if (s.TimePowerDateCheck) {
        // Both end dates still pass.
        if (now.yyyymmdd < s.TimePowerDate_start || now.yyyymmdd > s.TimePowerDate_end) return false;
    }
    return true;
}

}  // namespace kav::mainwindow
