/*
 * Checks the slot choice, the colon removal and the day filters of the schedules with plain
 * values; no clock or screen is involved. A table drives the slot cases through one parameterised
 * test. The filter test changes one settings object step by step, so its checks depend on their
 * order.
 */
#include "player/mainwindow/screencontrol/schedule_rule.h"

#include <gtest/gtest.h>

#include <vector>

namespace kav::mainwindow {
namespace {

struct InForceCase {
    std::vector<std::string> times;
    std::string now;
    std::optional<std::size_t> entry;
};

class EntryInForceTest : public ::testing::TestWithParam<InForceCase> {};

TEST_P(EntryInForceTest, PicksTheSlotInForce) {
    const InForceCase& c = GetParam();
    // Prints the time of a failing case, as the table gives its cases no names.
    EXPECT_EQ(EntryInForce(c.times, c.now), c.entry) << c.now;
}

// The expected value is a zero-based index. For 2230 among 0000, 0700, 2200 and 2359, the time
// takes position 3 in the merged list, lies between entries 2 and 3, and so gives 2.
INSTANTIATE_TEST_SUITE_P(
    Table, EntryInForceTest,
    ::testing::Values(
        // Two slots: before the first the last one (previous day) is in force.
        InForceCase{{"0630", "1830"}, "0500", 1}, InForceCase{{"0630", "1830"}, "0000", 1},
        InForceCase{{"0630", "1830"}, "0630", 0}, InForceCase{{"0630", "1830"}, "1200", 0},
        InForceCase{{"0630", "1830"}, "1829", 0}, InForceCase{{"0630", "1830"}, "1830", 1},
        InForceCase{{"0630", "1830"}, "2359", 1},
        // Four slots around midnight.
        InForceCase{{"0000", "0700", "2200", "2359"}, "0000", 0},
        InForceCase{{"0000", "0700", "2200", "2359"}, "0659", 0},
        InForceCase{{"0000", "0700", "2200", "2359"}, "2230", 2},
        InForceCase{{"0000", "0700", "2200", "2359"}, "2359", 3},
        InForceCase{{"0015", "1000", "2345"}, "0010", 2}, InForceCase{{"0015", "1000", "2345"}, "2350", 2},
        InForceCase{{"0015", "1000", "2345"}, "0015", 0},
        // One slot is always in force; none without slots.
        InForceCase{{"1200"}, "0100", 0}, InForceCase{{"1200"}, "1300", 0},
        InForceCase{{}, "1300", std::nullopt}));

TEST(RemoveFirstColonTest, DropsOnlyTheFirstColon) {
    EXPECT_EQ(RemoveFirstColon("06:30"), "0630");
    EXPECT_EQ(RemoveFirstColon("06:30:00"), "0630:00");
    EXPECT_EQ(RemoveFirstColon("0630"), "0630");
}

TEST(PowerDayPassesTest, WeekAndDateFilters) {
    kav::foundation::KavrinovaSettings s;
    // Date and weekday are given separately: the week filter reads just the 3, the date filter
    // just the text.
    ScheduleNow wednesday{"1200", "20261216", 3};
    EXPECT_TRUE(PowerDayPasses(s, wednesday));
    s.TimePowerWeekCheck = true;
    s.TimePowerWeek_mon = s.TimePowerWeek_tues = true;
    // Cleared explicitly so that the outcome does not rest on the defaults.
    s.TimePowerWeek_wed = s.TimePowerWeek_thur = s.TimePowerWeek_fri = s.TimePowerWeek_sat =
        s.TimePowerWeek_sun = false;
    EXPECT_FALSE(PowerDayPasses(s, wednesday));
    EXPECT_TRUE(PowerDayPasses(s, {"1200", "20261215", 2}));
    s.TimePowerWeek_mon = s.TimePowerWeek_tues = false;  // no day chosen: every day passes
    EXPECT_TRUE(PowerDayPasses(s, wednesday));

    // With the week filter off, the dates alone decide from here on.
    s.TimePowerWeekCheck = false;
    s.TimePowerDateCheck = true;
    s.TimePowerDate_start = "20261201";
    s.TimePowerDate_end = "20261231";
    // Both end dates are inside the range; the day after and the day before are outside, also
    // across the change of year, because the year leads the text.
    EXPECT_TRUE(PowerDayPasses(s, {"1200", "20261201", 2}));
    EXPECT_TRUE(PowerDayPasses(s, {"1200", "20261231", 4}));
    EXPECT_FALSE(PowerDayPasses(s, {"1200", "20270101", 5}));
    EXPECT_FALSE(PowerDayPasses(s, {"1200", "20261130", 1}));
}

}  // namespace
}  // namespace kav::mainwindow
