#include "player/model/lunar/chinese_calendar.h"

#include <algorithm>
#include <array>
#include <vector>

#include "player/model/lunar/astro_time.h"
#include "player/model/lunar/new_moons.h"
#include "player/model/lunar/solar_terms.h"

namespace kav::model {
namespace {

bool Covered(int lunarYear) {
    return lunarYear >= kFirstLunarYear && lunarYear <= kLastLunarYear;
}

// One month of the calendar: the day it begins, its number and whether it is a leap month.
struct LunarMonth {
    QDate first;
    int number = 0;
    bool leap = false;
};

// The principal terms (zhongqi) are the solar terms at multiples of 30 degrees: the odd numbers of
// SolarTermDate, 冬至 being 23.
constexpr int kWinterSolstice = 23;

// The day of a solar term in the time of the published calendar.
QDate CalendarTermDate(int year, int n) {
    return SolarTermDate(year, n,
                         CalendarUtcOffsetHours(static_cast<double>(QDate(year, 1, 1).toJulianDay())));
}

bool HoldsAny(const std::vector<QDate>& days, const QDate& first, const QDate& next) {
    return std::any_of(days.begin(), days.end(), [&](const QDate& d) { return d >= first && d < next; });
}

// The months from the one holding the winter solstice of `year` - 1 up to the one holding the
// winter solstice of `year` (not included), numbered: the first is month 11; in a span of 13
// months the first month without a principal term is the leap month and repeats the number of
// the month before it.
std::vector<LunarMonth> MonthsBetweenSolstices(int year) {
    const int from = LastNewMoonOnOrBefore(CalendarTermDate(year - 1, kWinterSolstice));
    const int to = LastNewMoonOnOrBefore(CalendarTermDate(year, kWinterSolstice));
    std::vector<QDate> principal;
    for (const int y : {year - 1, year}) {
        for (int n = 1; n < 24; n += 2)
            principal.push_back(CalendarTermDate(y, n));
    }
    std::vector<QDate> starts;
    for (int k = from; k <= to; ++k)
        starts.push_back(NewMoonDate(k));
    std::vector<LunarMonth> months;
    bool leapPlaced = starts.size() == 13;  // twelve months: none is leap
    int number = 11;
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        LunarMonth month{starts[i], number, false};
        if (!leapPlaced && i > 0 && !HoldsAny(principal, starts[i], starts[i + 1])) {
            month.number = months.back().number;
            month.leap = true;
            leapPlaced = true;
        }
        months.push_back(month);
        number = month.number % 12 + 1;
    }
    return months;
}

// The months of lunar year `lunarYear` in order, followed by the first month of the next year.
std::vector<LunarMonth> MonthsOfYear(int lunarYear) {
    std::vector<LunarMonth> all = MonthsBetweenSolstices(lunarYear);
    const std::vector<LunarMonth> next = MonthsBetweenSolstices(lunarYear + 1);
    all.insert(all.end(), next.begin(), next.end());
    const auto isFirst = [](const LunarMonth& m) { return m.number == 1 && !m.leap; };
    const auto begin = std::find_if(all.begin(), all.end(), isFirst);
    const auto end = std::find_if(begin + 1, all.end(), isFirst);
    return {begin, end + 1};
}

// Days of the month at `index` of MonthsOfYear's list.
int DaysOf(const std::vector<LunarMonth>& months, std::size_t index) {
    return static_cast<int>(months[index].first.daysTo(months[index + 1].first));
}

constexpr std::array<const char*, 10> kStems = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
constexpr std::array<const char*, 12> kBranches = {"子", "丑", "寅", "卯", "辰", "巳",
                                                   "午", "未", "申", "酉", "戌", "亥"};
constexpr std::array<const char*, 12> kAnimals = {"鼠", "牛", "虎", "兔", "龙", "蛇",
                                                  "马", "羊", "猴", "鸡", "狗", "猪"};

int PositiveModulo(int value, int divisor) {
    const int r = value % divisor;
    return r < 0 ? r + divisor : r;
}

}  // namespace

int LeapMonthOf(int lunarYear) {
    if (!Covered(lunarYear)) return 0;
    const auto months = MonthsOfYear(lunarYear);
    for (std::size_t i = 0; i + 1 < months.size(); ++i) {
        if (months[i].leap) return months[i].number;
    }
    return 0;
}

int LunarMonthDays(int lunarYear, int month, bool leap) {
    if (!Covered(lunarYear) || month < 1 || month > 12) return 0;
    const auto months = MonthsOfYear(lunarYear);
    for (std::size_t i = 0; i + 1 < months.size(); ++i) {
        if (months[i].number == month && months[i].leap == leap) return DaysOf(months, i);
    }
    return 0;
}

int LunarYearDays(int lunarYear) {
    if (!Covered(lunarYear)) return 0;
    const auto months = MonthsOfYear(lunarYear);
    return static_cast<int>(months.front().first.daysTo(months.back().first));
}

bool SolarToLunar(const QDate& solar, LunarDate& out) {
    if (!solar.isValid()) return false;
    // The lunar year that begins in the solar date's year, or else the one before it.
    int year = solar.year();
    std::vector<LunarMonth> months;
    if (Covered(year)) months = MonthsOfYear(year);
    if (months.empty() || solar < months.front().first) {
        if (!Covered(--year)) return false;
        months = MonthsOfYear(year);
    }
    for (std::size_t i = 0; i + 1 < months.size(); ++i) {
        if (solar >= months[i].first && solar < months[i + 1].first) {
            out = {year, months[i].number, static_cast<int>(months[i].first.daysTo(solar)) + 1,
                   months[i].leap};
            return true;
        }
    }
    return false;
}

int YearGanZhiNumber(int year) {
    return PositiveModulo(year - 4, 60);
}

std::string GanZhiName(int number) {
    if (number < 0 || number >= 60) return {};
    return std::string(kStems[static_cast<size_t>(number % 10)]) +
           kBranches[static_cast<size_t>(number % 12)];
}

int ZodiacNumber(int year) {
    return PositiveModulo(year - 4, 12);
}

std::string AnimalName(int number) {
    if (number < 0 || number >= 12) return {};
    return kAnimals[static_cast<size_t>(number)];
}

}  // namespace kav::model
