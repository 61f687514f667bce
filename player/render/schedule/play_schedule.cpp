/*
 * Decides which program plays next from weekday, date and time periods. project_timeplay must run
 * first: it copies each listed program's periods into entries_, and the queries then test those
 * copies against the clock. EligibleGroups splits the eligible entries into timed and untimed, and
 * check_timeplay takes turns inside the group with priority by means of the fplayed marks. Changed
 * programs have no effect until the entries are rebuilt.
 */
#include "player/render/schedule/play_schedule.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace kav::render {

namespace {

// Zero padding gives every ordinary date eight digits, so comparing the texts compares the dates:
// 5 February 2026 becomes "20260205", which sorts before "20261216". Without the padding the order
// would break.
std::string DateText(int32_t year, int32_t month, int32_t day) {
    char text[48];
    std::snprintf(text, sizeof text, "%.4d%.2d%.2d", year, month, day);
    return text;
}

std::string TimeText(int32_t hour, int32_t minute, int32_t second) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2d%.2d%.2d", hour, minute, second);
    return text;
}

}  // namespace

// Date, time and weekday come from a single clock reading, so they cannot fall on different sides
// of midnight. The C library counts Sunday as 0, which becomes 7 here to match the weekday mask.
LocalMoment LocalMomentOf(const kav::win::Clock& clock) {
    const std::time_t now = std::chrono::system_clock::to_time_t(clock.Now());
    std::tm local{};
    localtime_r(&now, &local);
    return LocalMoment{
        .date = DateText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
        .time = TimeText(local.tm_hour, local.tm_min, local.tm_sec),
        .weekday = local.tm_wday == 0 ? 7 : local.tm_wday,
    };
}

bool EntryEligible(const ttimeplaylist& entry, const LocalMoment& now) {
    // Weekdays run from 1 to 7, so bit 0 of the mask matches no day; Wednesday is 1 << 3 = 8.
    if (entry.Fweek_Period && (entry.Fweek_Periodint & (1 << now.weekday)) == 0) return false;
    if (entry.fyear_Period) {
        const std::string start = DateText(entry.fyear_Period_startyear, entry.fyear_Period_startmonth,
                                           entry.fyear_Period_startday);
        const std::string end =
            DateText(entry.fyear_Period_endyear, entry.fyear_Period_endmonth, entry.fyear_Period_endday);
        if (!(start <= now.date && now.date <= end)) return false;
    }
    if (entry.ftime_Period) {
        const std::string start =
            TimeText(entry.ftime_Period_startHour, entry.ftime_Period_startmin, entry.ftime_Period_startsec);
        const std::string end =
            TimeText(entry.ftime_Period_endHour, entry.ftime_Period_endmin, entry.ftime_Period_endsec);
        // Both comparisons must hold within one day. For 22:00:00 to 02:00:00 at 23:00:00,
        // "230000" < "020000" is false, so a window whose end is not later than its start matches
        // at no time.
        if (!(start <= now.time && now.time < end)) return false;
    }
    return true;
}

bool PlaySchedule::project_timeplay(ProgramList programs, const std::vector<std::string>& palist) {
    // A rebuild also drops the fplayed marks, so every turn order starts again from the front.
    entries_.clear();
    for (const std::string& id : palist) {
        const auto found = std::find_if(programs.begin(), programs.end(),
                                        [&](const auto& p) { return p && p->FPlayUniqustr == id; });
        if (found == programs.end()) continue;
        const auto& p = **found;
        ttimeplaylist e;
        e.Periods() = p.Periods();
        // The index refers to `programs`, not to `palist`, and goes stale if that list is
        // reordered.
        e.fplayindex = static_cast<int32_t>(found - programs.begin());
        e.fplayid = id;
        e.fplayed = false;
        e.fuseperiod = p.UsesPeriod();
        entries_.push_back(std::move(e));
    }
    return std::any_of(entries_.begin(), entries_.end(), [](const ttimeplaylist& e) { return e.fuseperiod; });
}

PlaySchedule::Groups PlaySchedule::EligibleGroups() const {
    // One moment serves all entries, so a second that passes during the loop cannot split the
    // result.
    const LocalMoment now = LocalMomentOf(clock_);
    Groups groups;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!EntryEligible(entries_[i], now)) continue;
        (entries_[i].ftime_Period ? groups.timed : groups.untimed).push_back(i);
    }
    return groups;
}

int32_t PlaySchedule::check_timeplay() {
    if (entries_.empty()) return -1;
    // The reset comes before the choice: with 0, 1 and 2 all played, the marks are cleared and 0
    // is returned. Entries that are not eligible now keep their marks.
    const Groups groups = EligibleGroups();
    // A group whose eligible entries have all had their turn starts a new cycle.
    for (const auto* group : {&groups.timed, &groups.untimed}) {
        const bool allPlayed =
            std::all_of(group->begin(), group->end(), [&](size_t i) { return entries_[i].fplayed; });
        if (!group->empty() && allPlayed) {
            for (size_t i : *group)
                entries_[i].fplayed = false;
        }
    }
    const std::vector<size_t>& chosenGroup = !groups.timed.empty() ? groups.timed : groups.untimed;
    for (size_t i : chosenGroup) {
        if (!entries_[i].fplayed) {
            entries_[i].fplayed = true;
            return entries_[i].fplayindex;
        }
    }
    // Reached when nothing is eligible, since after the reset a group with entries has at least
    // one unplayed.
    return -1;
}

bool PlaySchedule::check_haveplay() const {
    const Groups groups = EligibleGroups();
    return !groups.timed.empty() || !groups.untimed.empty();
}

int32_t PlaySchedule::check_nowtimeplaycount() const {
    if (entries_.empty()) return 0;
    const Groups groups = EligibleGroups();
    if (!groups.timed.empty()) return static_cast<int32_t>(groups.timed.size());
    if (!groups.untimed.empty()) return static_cast<int32_t>(groups.untimed.size());
    return -1;
}

bool PlaySchedule::check_proavailbe(int32_t id) const {
    const Groups groups = EligibleGroups();
    // An untimed program counts as unavailable as soon as a timed one is eligible, which makes
    // ScheduleChangeDue end it.
    const std::vector<size_t>& group = !groups.timed.empty() ? groups.timed : groups.untimed;
    return std::any_of(group.begin(), group.end(), [&](size_t i) { return entries_[i].fplayindex == id; });
}

bool PlaySchedule::ScheduleChangeDue(int32_t curPlayListIndex) const {
    if (curPlayListIndex == -1) return check_haveplay();
    return !check_proavailbe(curPlayListIndex);
}

}  // namespace kav::render
