/*
 * Tests the schedule at two levels: EntryEligible alone, with a table of entries and moments, and
 * PlaySchedule with programs and a settable clock. The schedule tests add programs, call
 * project_timeplay, and then move the clock between queries. Expected numbers are positions in
 * programs_, in the order of the AddProgram calls.
 */
#include "player/render/schedule/play_schedule.h"

#include <gtest/gtest.h>

#include "player/render/schedule/tests/schedule_fixture.h"

namespace kav::render {
namespace {

using testing::ScheduleFixture;
using testing::UtcTime;

// One row of the table; `name` becomes both the test name and the failure text.
struct EligibilityCase {
    const char* name;
    ttimeplaylist entry;
    LocalMoment now;
    bool eligible;
};

// Bit n of the mask stands for weekday n, Monday 1 to Sunday 7, so Sunday is 1 << 7.
ttimeplaylist Weekdays(int mask) {
    ttimeplaylist e;
    e.Fweek_Period = true;
    e.Fweek_Periodint = mask;
    return e;
}

ttimeplaylist Dates(int y1, int m1, int d1, int y2, int m2, int d2) {
    ttimeplaylist e;
    e.fyear_Period = true;
    e.fyear_Period_startyear = y1;
    e.fyear_Period_startmonth = m1;
    e.fyear_Period_startday = d1;
    e.fyear_Period_endyear = y2;
    e.fyear_Period_endmonth = m2;
    e.fyear_Period_endday = d2;
    return e;
}

ttimeplaylist Window(int h1, int m1, int s1, int h2, int m2, int s2) {
    ttimeplaylist e;
    e.ftime_Period = true;
    e.ftime_Period_startHour = h1;
    e.ftime_Period_startmin = m1;
    e.ftime_Period_startsec = s1;
    e.ftime_Period_endHour = h2;
    e.ftime_Period_endmin = m2;
    e.ftime_Period_endsec = s2;
    return e;
}

// The weekday is passed separately and not derived from the date, so a case on another day has to
// give both. The default 3 is Wednesday.
LocalMoment At(const char* date, const char* time, int weekday = 3) {
    return {date, time, weekday};
}

class EligibilityTest : public ::testing::TestWithParam<EligibilityCase> {};

TEST_P(EligibilityTest, EntryEligibleFollowsThePeriods) {
    const EligibilityCase& c = GetParam();
    EXPECT_EQ(EntryEligible(c.entry, c.now), c.eligible) << c.name;
}

// The cases sit on the edges of each period: both end days of a date range pass, while a time
// window takes its first second and refuses its end second. A window with equal ends is empty, and
// one running past midnight matches on neither side of it.
INSTANTIATE_TEST_SUITE_P(
    Periods, EligibilityTest,
    ::testing::Values(
        EligibilityCase{"no period", ttimeplaylist{}, At("20261216", "120000"), true},
        EligibilityCase{"sunday bit on sunday", Weekdays(1 << 7), At("20261220", "120000", 7), true},
        EligibilityCase{"sunday bit on wednesday", Weekdays(1 << 7), At("20261216", "120000", 3), false},
        EligibilityCase{"monday bit on monday", Weekdays(1 << 1), At("20261214", "120000", 1), true},
        EligibilityCase{"bit 0 on monday", Weekdays(1), At("20261214", "120000", 1), false},
        EligibilityCase{"bit 0 on sunday", Weekdays(1), At("20261220", "120000", 7), false},
        EligibilityCase{"all weekday bits", Weekdays(0xFE), At("20261216", "120000", 3), true},
        EligibilityCase{"date start day", Dates(2026, 12, 16, 2026, 12, 31), At("20261216", "000000"), true},
        EligibilityCase{"date end day, late", Dates(2026, 1, 1, 2026, 12, 16), At("20261216", "235959"),
                        true},
        EligibilityCase{"date after end", Dates(2026, 1, 1, 2026, 12, 15), At("20261216", "000000"), false},
        EligibilityCase{"date before start", Dates(2026, 12, 17, 2027, 1, 1), At("20261216", "120000"),
                        false},
        EligibilityCase{"start second", Window(8, 0, 0, 9, 0, 0), At("20261216", "080000"), true},
        EligibilityCase{"second before start", Window(8, 0, 0, 9, 0, 0), At("20261216", "075959"), false},
        EligibilityCase{"last second", Window(8, 0, 0, 9, 0, 0), At("20261216", "085959"), true},
        EligibilityCase{"end second", Window(8, 0, 0, 9, 0, 0), At("20261216", "090000"), false},
        EligibilityCase{"empty window", Window(8, 0, 0, 8, 0, 0), At("20261216", "080000"), false},
        EligibilityCase{"window past midnight, late", Window(22, 0, 0, 2, 0, 0), At("20261216", "230000"),
                        false},
        EligibilityCase{"window past midnight, early", Window(22, 0, 0, 2, 0, 0), At("20261216", "010000"),
                        false}),
    [](const ::testing::TestParamInfo<EligibilityCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "date end
        // day, late" becomes "date_end_day__late". Names must stay distinct after this
        // replacement.
        std::string name = info.param.name;
        for (char& ch : name) {
            // The cast matters because isalnum is undefined for negative char values.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// The tests rely on the fixture's starting moment: a Wednesday, no earlier than 12:00:00 and
// before 12:00:10.
class PlayScheduleTest : public ScheduleFixture {};

TEST_F(PlayScheduleTest, LocalMomentReadsTheClock) {
    // LocalMomentOf converts to local time, so getting these parts back unchanged needs a local
    // zone equal to UTC.
    clock_.SetNow(UtcTime(2026, 12, 20, 7, 5, 9));
    const LocalMoment m = LocalMomentOf(clock_);
    EXPECT_EQ(m.date, "20261220");
    EXPECT_EQ(m.time, "070509");
    EXPECT_EQ(m.weekday, 7);
}

TEST_F(PlayScheduleTest, UntimedProgramsTakeTurnsInListOrder) {
    AddProgram("A");
    AddProgram("B");
    AddProgram("C");
    PlaySchedule schedule(clock_);
    EXPECT_FALSE(schedule.project_timeplay(programs_, Ids()));
    std::vector<int> order;
    // Seven calls on three programs cover two full cycles and the start of a third, so the wrap is
    // seen twice.
    for (int i = 0; i < 7; ++i)
        order.push_back(schedule.check_timeplay());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    // The count covers eligible entries whether or not they have had their turn.
    EXPECT_EQ(schedule.check_nowtimeplaycount(), 3);
}

TEST_F(PlayScheduleTest, EligibleTimedProgramsPreemptUntimedOnesUntilTheirWindowEnds) {
    AddProgram("A");
    SetWindow(AddProgram("T1"), 11, 0, 0, 12, 30, 0);
    AddProgram("B");
    SetWindow(AddProgram("T2"), 12, 0, 0, 13, 0, 0);
    PlaySchedule schedule(clock_);
    ASSERT_TRUE(schedule.project_timeplay(programs_, Ids()));

    // At the start both windows are open, 11:00 to 12:30 and 12:00 to 13:00, so the priority group
    // holds programs 1 and 3, and program 0 is unavailable.
    EXPECT_EQ(schedule.check_nowtimeplaycount(), 2);
    EXPECT_TRUE(schedule.check_proavailbe(1));
    EXPECT_FALSE(schedule.check_proavailbe(0));
    std::vector<int> order;
    for (int i = 0; i < 3; ++i)
        order.push_back(schedule.check_timeplay());
    EXPECT_EQ(order, (std::vector<int>{1, 3, 1}));
    // Program 0 has no window and must give way; program 1 belongs to the priority group and may
    // go on.
    EXPECT_TRUE(schedule.ScheduleChangeDue(0));
    EXPECT_FALSE(schedule.ScheduleChangeDue(1));

    clock_.SetNow(UtcTime(2026, 12, 16, 12, 30, 0));  // T1's end second
    // The end second is excluded, so at 12:30:00 only T2 is left.
    EXPECT_EQ(schedule.check_nowtimeplaycount(), 1);
    EXPECT_TRUE(schedule.ScheduleChangeDue(1));

    clock_.SetNow(UtcTime(2026, 12, 16, 13, 0, 0));  // every window over
    EXPECT_EQ(schedule.check_nowtimeplaycount(), 2);
    EXPECT_TRUE(schedule.check_proavailbe(0));
    order.clear();
    for (int i = 0; i < 3; ++i)
        order.push_back(schedule.check_timeplay());
    // The timed turns did not touch the marks of A and B, so the untimed cycle starts at its first
    // entry.
    EXPECT_EQ(order, (std::vector<int>{0, 2, 0}));
}

TEST_F(PlayScheduleTest, ProgramEligibleInMidCycleIsTakenInListOrder) {
    AddProgram("A");
    SetWindow(AddProgram("late"), 12, 0, 10, 23, 0, 0);
    AddProgram("C");
    auto& d = AddProgram("D");
    d.Fweek_Period = true;
    // D has a weekday period but no time window, so it takes turns in the untimed group.
    d.Fweek_Periodint = 1 << 3;  // Wednesday
    PlaySchedule schedule(clock_);
    ASSERT_TRUE(schedule.project_timeplay(programs_, Ids()));
    EXPECT_EQ(schedule.check_timeplay(), 0);
    // Index 1 is passed over because its window opens at 12:00:10.
    EXPECT_EQ(schedule.check_timeplay(), 2);
    clock_.SetNow(UtcTime(2026, 12, 16, 12, 0, 10));
    EXPECT_EQ(schedule.check_timeplay(), 1);  // the timed group has priority
    // With that window closed again, the untimed cycle resumes where it stopped: A and C are still
    // marked, so D is next. Then all three have played, and the following call starts over with A.
    clock_.SetNow(UtcTime(2026, 12, 16, 23, 0, 0));
    EXPECT_EQ(schedule.check_timeplay(), 3);  // D had not played in this cycle
    EXPECT_EQ(schedule.check_timeplay(), 0);
}

TEST_F(PlayScheduleTest, NothingEligibleGivesMinusOne) {
    PlaySchedule schedule(clock_);
    EXPECT_FALSE(schedule.project_timeplay(programs_, {}));
    EXPECT_EQ(schedule.check_timeplay(), -1);
    // 0 means that there are no entries; the -1 further down means that entries exist but none may
    // play now.
    EXPECT_EQ(schedule.check_nowtimeplaycount(), 0);

    SetWindow(AddProgram("T"), 8, 0, 0, 9, 0, 0);
    // Entries are copies, so the added program is unknown to the schedule until this rebuild.
    ASSERT_TRUE(schedule.project_timeplay(programs_, Ids()));
    EXPECT_EQ(schedule.check_timeplay(), -1);
    EXPECT_EQ(schedule.check_nowtimeplaycount(), -1);
    EXPECT_FALSE(schedule.check_haveplay());
    // In free time a change is due only when something can start, and the 08:00 to 09:00 window is
    // closed at the starting moment.
    EXPECT_FALSE(schedule.ScheduleChangeDue(-1));
    // A window without a date range opens again on the next day.
    clock_.SetNow(UtcTime(2026, 12, 17, 8, 0, 0));
    EXPECT_TRUE(schedule.ScheduleChangeDue(-1));
    EXPECT_EQ(schedule.check_timeplay(), 0);
}

TEST_F(PlayScheduleTest, EntriesCopyThePeriodsAndSkipUnknownIds) {
    AddProgram("A");
    auto& b = AddProgram("B");
    b.fyear_Period = true;
    b.fyear_Period_startyear = 2026;
    b.fyear_Period_endyear = 2027;
    PlaySchedule schedule(clock_);
    // Entries follow the order of the given strings, while fplayindex keeps the position in
    // programs_: B comes first with index 1, then A with index 0. "gone" names no program and
    // leaves no empty entry.
    EXPECT_TRUE(schedule.project_timeplay(programs_, {"gone", "B", "A"}));
    ASSERT_EQ(schedule.gplaylistinfo().size(), 2u);
    EXPECT_EQ(schedule.gplaylistinfo()[0].fplayindex, 1);
    EXPECT_EQ(schedule.gplaylistinfo()[0].fplayid, "B");
    EXPECT_TRUE(schedule.gplaylistinfo()[0].fuseperiod);
    EXPECT_EQ(schedule.gplaylistinfo()[0].fyear_Period_endyear, 2027);
    EXPECT_EQ(schedule.gplaylistinfo()[1].fplayindex, 0);
    EXPECT_FALSE(schedule.gplaylistinfo()[1].fuseperiod);
}

TEST_F(PlayScheduleTest, AWeekdayPeriodLeftAtItsDefaultMaskAllowsEveryDay) {
    auto& a = AddProgram("A");
    a.Fweek_Period = true;
    SetWindow(a, 11, 0, 0, 13, 0, 0);
    PlaySchedule schedule(clock_);
    ASSERT_TRUE(schedule.project_timeplay(programs_, Ids()));
    ASSERT_EQ(schedule.gplaylistinfo().size(), 1u);
    const ttimeplaylist& entry = schedule.gplaylistinfo()[0];
    // The default sets all eight bits; weekdays use bits 1 to 7, so switching the period on
    // without choosing days excludes none.
    EXPECT_EQ(entry.Fweek_Periodint, 0b11111111);
    EXPECT_EQ(entry.ftime_Period_startHour, 11);
    EXPECT_EQ(entry.ftime_Period_endHour, 13);
    // The date stays the same for all seven weekdays, which works because EntryEligible takes the
    // weekday as given; 12:00:00 lies inside the 11:00 to 13:00 window.
    for (int weekday = 1; weekday <= 7; ++weekday)
        EXPECT_TRUE(EntryEligible(entry, At("20261216", "120000", weekday))) << "weekday " << weekday;
}

}  // namespace
}  // namespace kav::render
