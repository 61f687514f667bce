#pragma once
// Lunar dates of the Chinese calendar for 1900-01-31 (first day of lunar 1900) to the last day of
// lunar 2100, with the stem-branch and zodiac names of years. Months are computed: each begins on
// the day of its new moon, the month holding the winter solstice is the eleventh, and in a span of
// thirteen months between two of them the first month without a principal solar term is leap.
#include <QDate>
#include <string>

namespace kav::model {

struct LunarDate {
    int year = 0;   // lunar year, numbered like the solar year in which it starts
    int month = 0;  // 1..12; a leap month carries the number of the month it follows
    int day = 0;    // 1..30
    bool leap = false;
    friend bool operator==(const LunarDate&, const LunarDate&) = default;
};

inline constexpr int kFirstLunarYear = 1900;
inline constexpr int kLastLunarYear = 2100;

// The lunar date of a solar date; false (and `out` untouched) outside the covered range.
bool SolarToLunar(const QDate& solar, LunarDate& out);

// Month of the lunar year that is leap (0 when none), and the lengths in days.
int LeapMonthOf(int lunarYear);
int LunarMonthDays(int lunarYear, int month, bool leap);
int LunarYearDays(int lunarYear);

// Stem-branch number 0..59 of a year (0 = 甲子) and its name.
int YearGanZhiNumber(int year);
std::string GanZhiName(int number);
// Zodiac number 0..11 of a year (0 = rat) and the animal's name.
int ZodiacNumber(int year);
std::string AnimalName(int number);

}  // namespace kav::model
