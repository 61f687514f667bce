/*
 * Moves the power schedule between the settings store and a plain value, checks its times, dates
 * and weekdays, and applies it. The two text tests rely on Digits before they call Number, which
 * does no checking itself. ApplyPowerSchedule does not check either, so a caller runs
 * CheckPowerSchedule first.
 */
#include "player/dialogs/adjustpower/power_schedule.h"

#include <chrono>

#include "platform/win/gettext.h"
#include "player/foundation/settings/settings_file.h"

namespace kav::dialogs {

using kav::win::_;

namespace {

// Also true for empty text; both callers test the length first.
bool Digits(std::string_view text) {
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Needs text of digits only. The callers pass at most four, so the sum cannot overflow.
int Number(std::string_view text) {
    int n = 0;
    for (const char c : text)
        n = n * 10 + (c - '0');
    return n;
}

}  // namespace

PowerSchedule ReadPowerSchedule(const foundation::KavrinovaSettings& s) {
    PowerSchedule p;
    p.mode = s.PowerMode;
    for (size_t k = 0; k < p.entries.size(); ++k)
        p.entries[k] = {s.TimePowerCheck[k], s.TimePower_start[k], s.TimePower_end[k]};
    p.dateCheck = s.TimePowerDateCheck;
    p.dateStart = s.TimePowerDate_start;
    p.dateEnd = s.TimePowerDate_end;
    p.weekCheck = s.TimePowerWeekCheck;
    // Monday is index 0 and Sunday index 6; StorePowerSchedule relies on the same order.
    p.week = {s.TimePowerWeek_mon, s.TimePowerWeek_tues, s.TimePowerWeek_wed, s.TimePowerWeek_thur,
              s.TimePowerWeek_fri, s.TimePowerWeek_sat,  s.TimePowerWeek_sun};
    return p;
}

void StorePowerSchedule(const PowerSchedule& p, foundation::KavrinovaSettings& s) {
    s.PowerMode = p.mode;
    for (size_t k = 0; k < p.entries.size(); ++k) {
        s.TimePowerCheck[k] = p.entries[k].check;
        s.TimePower_start[k] = p.entries[k].start;
        s.TimePower_end[k] = p.entries[k].end;
    }
    s.TimePowerDateCheck = p.dateCheck;
    s.TimePowerDate_start = p.dateStart;
    s.TimePowerDate_end = p.dateEnd;
    s.TimePowerWeekCheck = p.weekCheck;
    s.TimePowerWeek_mon = p.week[0];
    s.TimePowerWeek_tues = p.week[1];
    s.TimePowerWeek_wed = p.week[2];
    s.TimePowerWeek_thur = p.week[3];
    s.TimePowerWeek_fri = p.week[4];
    s.TimePowerWeek_sat = p.week[5];
    s.TimePowerWeek_sun = p.week[6];
}

bool IsPowerTime(std::string_view text) {
    return text.size() == 4 && Digits(text) && Number(text.substr(0, 2)) < 24 && Number(text.substr(2)) < 60;
}

bool IsPowerDate(std::string_view text) {
    if (text.size() != 8 || !Digits(text)) return false;
    // year_month_day accepts impossible values and ok() then tests them against the calendar, leap
    // years included: "20260230" becomes 30 February 2026 and is refused.
    const std::chrono::year_month_day day{
        std::chrono::year{Number(text.substr(0, 4))},
        std::chrono::month{static_cast<unsigned>(Number(text.substr(4, 2)))},
        std::chrono::day{static_cast<unsigned>(Number(text.substr(6, 2)))}};
    return day.ok();
}

std::optional<std::string> CheckPowerSchedule(const PowerSchedule& p) {
    if (p.mode != 0 && p.mode != 1) return _("Unknown power mode.");
    for (size_t k = 0; k < p.entries.size(); ++k) {
        const PowerSlot& slot = p.entries[k];
        const std::string row = std::to_string(k + 1);
        if (!IsPowerTime(slot.start) || !IsPowerTime(slot.end))
            return _("Times of row ") + row + _(" must be written as hhmm.");
        // Equal times matter just for a row in use. An end before the start passes, so "2300" to
        // "0130" is accepted.
        if (slot.check && slot.start == slot.end)
            return _("Row ") + row + _(" switches the screen on and off at the same time.");
    }
    // Both dates must be valid even while the range is off.
    if (!IsPowerDate(p.dateStart) || !IsPowerDate(p.dateEnd)) return _("Dates must be written as yyyymmdd.");
    // With eight digits, year first, the order of the texts is the order of the days. Equal dates
    // pass and give a range of one day.
    if (p.dateCheck && p.dateStart > p.dateEnd) return _("The first day comes after the last day.");
    if (p.weekCheck) {
        bool any = false;
        for (const bool day : p.week)
            any = any || day;
        if (!any) return _("Choose at least one day of the week.");
    }
    return std::nullopt;
}

void ApplyPowerSchedule(const PowerSchedule& schedule, foundation::KavrinovaSettings& s,
                        const std::filesystem::path& file) {
    // Stored first, because the save and the rebuilding of the switch list both work from `s`.
    StorePowerSchedule(schedule, s);
    foundation::SavePowerSchedule(s, file);
    foundation::BuildPowerSwitchList(s);
}

}  // namespace kav::dialogs
