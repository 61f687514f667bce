#pragma once
// The schedule of a screen's available programs: which of them may play now (weekday mask, date
// range, daily time window), which group has priority (programs with a time window before the
// others), and the order in which they take turns.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "player/model/core/play_periods.h"
#include "player/render/schedule/program_availability.h"

namespace kav::render {

// One schedule entry per available program, in available-list order, with a copy of the program's
// periods.
struct ttimeplaylist : kav::model::TPlayPeriods {
    int32_t fplayindex = -1;
    std::string fplayid;
    bool fuseperiod = false;
    bool fplayed = false;
};

// The local moment a schedule is tested against: date as "YYYYMMDD", time as "HHNNSS" and the
// weekday, Monday 1 .. Sunday 7.
struct LocalMoment {
    std::string date;
    std::string time;
    int weekday = 1;
};

// The clock's current local date, time and weekday.
LocalMoment LocalMomentOf(const kav::win::Clock& clock);

// Whether the entry may play at `now`: the weekday bit is set, the date lies in the range (both ends
// included), the time lies in the window (start included, end excluded). Unused periods pass.
bool EntryEligible(const ttimeplaylist& entry, const LocalMoment& now);

class PlaySchedule {
  public:
    explicit PlaySchedule(const kav::win::Clock& clock) : clock_(clock) {}

    // Rebuilds the entries for the listed unique strings (first program with that string; strings
    // that name no program are left out). True when some entry uses a period.
    bool project_timeplay(ProgramList programs, const std::vector<std::string>& palist);

    // The program index of the next program to play, -1 when none may play now. Marks it played;
    // a group whose eligible entries have all played starts a new cycle.
    int32_t check_timeplay();
    // Some entry may play now.
    bool check_haveplay() const;
    // Eligible entries of the group with priority; -1 when none; 0 without entries.
    int32_t check_nowtimeplaycount() const;
    // Program index `id` may play now in the group with priority.
    bool check_proavailbe(int32_t id) const;
    // The decision of the schedule timer: the program playing (-1 in free time) must be left.
    bool ScheduleChangeDue(int32_t curPlayListIndex) const;

    const std::vector<ttimeplaylist>& gplaylistinfo() const { return entries_; }

  private:
    struct Groups {
        std::vector<size_t> timed;
        std::vector<size_t> untimed;
    };
    Groups EligibleGroups() const;

    const kav::win::Clock& clock_;
    std::vector<ttimeplaylist> entries_;
};

}  // namespace kav::render
