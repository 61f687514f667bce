#include "watchdog/daily_restart.h"

#include <gtest/gtest.h>

#include <ctime>

#include "platform/win/clock.h"

namespace kav::watchdog {
namespace {

// A local time on a day of January 2027 (the 4th is a Monday).
std::chrono::system_clock::time_point Local(int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = 2027 - 1900;
    t.tm_mon = 0;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

TEST(RestartTimeKey, TextsOfTheTimeOfDay) {
    const std::pair<const char*, const char*> cases[] = {
        {"01:00:00", "010000"}, {"23:59:59", "235959"},   {"1:0:5", "010005"},   {"00:00:00", "000000"},
        {"24:00:00", nullptr},  {"01:60:00", nullptr},    {"01:00", nullptr},    {"abc", nullptr},
        {"", nullptr},          {"01:00:00:00", nullptr}, {"1 :00:00", nullptr},
    };
    for (const auto& [text, key] : cases) {
        const auto got = RestartTimeKey(text);
        if (key) {
            ASSERT_TRUE(got) << text;
            EXPECT_EQ(*got, key) << text;
        } else {
            EXPECT_FALSE(got) << text;
        }
    }
}

TEST(DailyRestartSchedule, OncePerDayAtTheFirstCheckAfterTheTime) {
    struct Step {
        int day, hour, minute, second;
        bool on;
        const char* time;
        bool restart;
    };
    const Step steps[] = {
        {4, 0, 59, 58, true, "01:00:00", false},  // before the time
        {4, 1, 0, 0, true, "01:00:00", false},    // exactly at the time is not after it
        {4, 1, 0, 5, true, "01:00:00", true},     // the first check after it
        {4, 1, 0, 10, true, "01:00:00", false},   // once that day
        {4, 23, 0, 0, true, "01:00:00", false},
        {5, 0, 30, 0, true, "01:00:00", false},  // the next day, before the time
        {5, 1, 0, 3, true, "01:00:00", true},    // and after it
        {6, 9, 0, 0, false, "01:00:00", false},  // off
        {6, 15, 0, 0, true, "01:00:00", true},   // switched on in the afternoon: at once
        {6, 15, 0, 5, true, "01:00:00", false},
        {7, 23, 59, 58, true, "23:59:59", false},  // the last second of the day never fires
        {7, 23, 59, 59, true, "23:59:59", false},
        {8, 0, 0, 0, true, "23:59:59", false},
        {8, 12, 0, 0, true, "12:00", false},  // not a time of day
    };
    kav::win::ManualClock clock;
    DailyRestartSchedule schedule;
    EXPECT_EQ(schedule.LastDayOfWeek(), -1);
    for (const Step& s : steps) {
        clock.SetNow(Local(s.day, s.hour, s.minute, s.second));
        EXPECT_EQ(schedule.Check(s.on, s.time, LocalTimeAt(clock.Now())), s.restart)
            << "day " << s.day << " " << s.hour << ":" << s.minute << ":" << s.second;
    }
    EXPECT_EQ(schedule.LastDayOfWeek(), 5);  // the 8th of January 2027 is a Friday
}

}  // namespace
}  // namespace kav::watchdog
