/*
 * Checks the timer's pure functions with fixed inputs: day counting, text formatting with its
 * refusals, and the placing of caption and text. No clock or element is involved, as the current
 * time is passed in as a QDateTime. The formatting cases are rows of a parameterised suite, built
 * by Parts for the visible parts and With for one further change.
 */
#include "player/model/timer/timer_text.h"

#include <gtest/gtest.h>

namespace kav::model {
namespace {

// The pairs around 28 February separate the century rules: 2000 has a 29 February, so 1 March is
// two days on, while 2100 has none and gives one. A later second date gives a negative count.
TEST(DayDifference, CountsCalendarDays) {
    const struct {
        int y1, m1, d1, y2, m2, d2;
        int64_t days;
    } cases[] = {{2028, 3, 1, 2027, 12, 14, 78},  // across 29 February of a leap year
                 {2027, 3, 1, 2026, 12, 14, 77}, {2024, 3, 5, 2024, 3, 5, 0},   {2024, 3, 5, 2024, 3, 6, -1},
                 {2001, 1, 1, 2000, 1, 1, 366},  {1901, 1, 1, 1900, 1, 1, 365}, {2100, 3, 1, 2100, 2, 28, 1},
                 {2000, 3, 1, 2000, 2, 28, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(DayDifference(c.y1, c.m1, c.d1, c.y2, c.m2, c.d2), c.days)
            << c.y1 << "-" << c.m1 << "-" << c.d1 << " minus " << c.y2 << "-" << c.m2 << "-" << c.d2;
}

// Everything else keeps its default: units printed, hidden parts added to smaller ones, and
// counting up after the target.
TimerTextSettings Parts(bool day, bool hour, bool minute, bool second) {
    TimerTextSettings s;
    s.showDay = day;
    s.showHour = hour;
    s.showMinute = minute;
    s.showSecond = second;
    return s;
}

// One row of the suite; `what` is printed when the row fails.
struct TimerCase {
    const char* what;
    QDateTime now;
    const char* date;
    const char* time;
    TimerTextSettings settings;
    const char* text;
};

class TimerTexts : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerTexts, Format) {
    const auto& c = GetParam();
    EXPECT_EQ(FormatTimerText(c.now, c.date, c.time, c.settings), c.text) << c.what;
}

const QDateTime kLateEvening(QDate(2024, 3, 5), QTime(23, 59, 30));
const QDateTime kNoon(QDate(2024, 3, 5), QTime(12, 0, 0));

// Takes the settings by value, so each case changes its own copy and can be written inline.
TimerTextSettings With(TimerTextSettings s, auto change) {
    change(s);
    return s;
}

// Two rows worth tracing: 2 days and 5 seconds with only seconds shown give 2 * 86400 + 5 =
// 172805, and 5 March 12:00 to 25 April 22:00 is 51 days and 10 hours, 51 * 24 + 10 = 1234, which
// a length of 2 does not cut.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerTexts,
    ::testing::Values(
        TimerCase{"tomorrow at midnight", kLateEvening, "2024-03-06", "00:00:00",
                  Parts(true, false, false, true), "0天30秒"},
        TimerCase{"passed today counts up", kNoon, "2024-03-05", "11:00:00", Parts(false, true, true, true),
                  "01小时00分钟00秒"},
        TimerCase{"passed with zeros", kNoon, "2024-03-05", "11:00:00",
                  With(Parts(true, true, true, true), [](auto& s) { s.showZero = true; }),
                  "0天00小时00分钟00秒"},
        TimerCase{"exactly now", kNoon, "2024-03-05", "12:00:00", Parts(true, true, true, true),
                  "0天00小时00分钟00秒"},
        TimerCase{"seconds collect the hidden parts", kNoon, "2024-03-07", "12:00:05",
                  Parts(false, false, false, true), "172805秒"},
        TimerCase{"without adding hidden parts are dropped", kNoon, "2024-03-07", "12:00:05",
                  With(Parts(false, false, false, true), [](auto& s) { s.showAdd = false; }), "05秒"},
        TimerCase{"day length 3", kNoon, "2024-03-12", "12:00:00",
                  With(Parts(true, false, false, false), [](auto& s) { s.dayLength = 3; }), "007天"},
        TimerCase{"long values are printed whole", kNoon, "2024-04-25", "22:00:00",
                  With(Parts(false, true, false, false), [](auto& s) { s.hourLength = 2; }), "1234小时"},
        TimerCase{"counting up across days", QDateTime(QDate(2024, 3, 7), QTime(10, 0, 0)), "2024-03-05",
                  "12:30:15", Parts(true, true, true, true), "1天21小时29分钟45秒"},
        TimerCase{"no units", kNoon, "2024-03-06", "13:02:03",
                  With(Parts(true, true, true, true), [](auto& s) { s.showUnit = false; }), "1010203"},
        TimerCase{"no part shown", kNoon, "2024-03-06", "13:02:03", Parts(false, false, false, false), ""},
        TimerCase{"leap day counted", QDateTime(QDate(2027, 12, 14), QTime(0, 0, 0)), "2028-03-01",
                  "00:00:00", Parts(true, false, false, false), "78天"}));

TEST(TimerTexts, BadTargetsAreRefused) {
    const TimerTextSettings s;
    // Apart from the empty pair, each row has one bad half. "1:2:3:4" fails because the third
    // number takes the rest of the text, "3:4", and must be used up completely; "2024-13-05"
    // parses but fails the month range.
    for (auto [date, time] : {std::pair{"2024-03", "01:01:01"}, std::pair{"2024-03-xx", "01:01:01"},
                              std::pair{"2024-03-05", "01:01"}, std::pair{"2024-13-05", "01:01:01"},
                              std::pair{"", ""}, std::pair{"2024-03-05", "1:2:3:4"}}) {
        EXPECT_THROW(FormatTimerText(kNoon, date, time, s), TimerFormatError) << date << " " << time;
    }
}

TEST(TimerLayout, CaptionAndTextPlaces) {
    // The expected places are top left corners, caption first. In the first row 60 - 12 - 12
    // leaves 36 pixels, so the gap is 12 and the timer starts at 60 - 12 - 12 = 36. The row
    // without room puts the timer at 20 - 12 = 8, overlapping the caption. In the centred single
    // line both widths count as one block: (100 - 70) / 2 = 15, and the timer follows at 45.
    const struct {
        const char* what;
        int w, h, tw, th, cw, ch;
        bool multi;
        int align;
        TimerPlaces places;
    } cases[] = {
        {"multi-line centred with caption", 100, 60, 40, 12, 30, 12, true, 1, {{35, 12}, {30, 36}}},
        {"multi-line without caption", 100, 60, 40, 12, 0, 0, true, 0, {{0, 0}, {0, 24}}},
        {"multi-line without room", 100, 20, 40, 12, 30, 12, true, 2, {{70, 0}, {60, 8}}},
        {"one line left", 100, 60, 40, 12, 30, 12, false, 0, {{0, 24}, {30, 24}}},
        {"one line centred", 100, 60, 40, 12, 30, 12, false, 1, {{15, 24}, {45, 24}}},
        {"one line right", 100, 60, 40, 12, 30, 12, false, 2, {{30, 24}, {60, 24}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LayoutTimer(c.w, c.h, c.tw, c.th, c.cw, c.ch, c.multi, c.align), c.places) << c.what;
}

}  // namespace
}  // namespace kav::model
