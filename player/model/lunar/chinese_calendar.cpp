#include "player/model/lunar/chinese_calendar.h"

#include <array>
#include <cstdint>

namespace kav::model {
namespace {

// One entry per lunar year from 1900: bits 15..4 tell months 1..12 long (30 days) or short (29),
// bits 3..0 the leap month (0 none), bit 16 whether the leap month is long.
constexpr std::array<uint32_t, kLastLunarYear - kFirstLunarYear + 1> kYearTable = {
    0x04bd8, 0x04ae0, 0x0a570, 0x054d5, 0x0d260, 0x0d950, 0x16554, 0x056a0, 0x09ad0, 0x055d2,  // 1900
    0x04ae0, 0x0a5b6, 0x0a4d0, 0x0d250, 0x1d255, 0x0b540, 0x0d6a0, 0x0ada2, 0x095b0, 0x14977,  // 1910
    0x04970, 0x0a4b0, 0x0b4b5, 0x06a50, 0x06d40, 0x1ab54, 0x02b60, 0x09570, 0x052f2, 0x04970,  // 1920
    0x06566, 0x0d4a0, 0x0ea50, 0x06e95, 0x05ad0, 0x02b60, 0x186e3, 0x092e0, 0x1c8d7, 0x0c950,  // 1930
    0x0d4a0, 0x1d8a6, 0x0b550, 0x056a0, 0x1a5b4, 0x025d0, 0x092d0, 0x0d2b2, 0x0a950, 0x0b557,  // 1940
    0x06ca0, 0x0b550, 0x15355, 0x04da0, 0x0a5b0, 0x14573, 0x052b0, 0x0a9a8, 0x0e950, 0x06aa0,  // 1950
    0x0aea6, 0x0ab50, 0x04b60, 0x0aae4, 0x0a570, 0x05260, 0x0f263, 0x0d950, 0x05b57, 0x056a0,  // 1960
    0x096d0, 0x04dd5, 0x04ad0, 0x0a4d0, 0x0d4d4, 0x0d250, 0x0d558, 0x0b540, 0x0b6a0, 0x195a6,  // 1970
    0x095b0, 0x049b0, 0x0a974, 0x0a4b0, 0x0b27a, 0x06a50, 0x06d40, 0x0af46, 0x0ab60, 0x09570,  // 1980
    0x04af5, 0x04970, 0x064b0, 0x074a3, 0x0ea50, 0x06b58, 0x055c0, 0x0ab60, 0x096d5, 0x092e0,  // 1990
    0x0c960, 0x0d954, 0x0d4a0, 0x0da50, 0x07552, 0x056a0, 0x0abb7, 0x025d0, 0x092d0, 0x0cab5,  // 2000
    0x0a950, 0x0b4a0, 0x0baa4, 0x0ad50, 0x055d9, 0x04ba0, 0x0a5b0, 0x15176, 0x052b0, 0x0a930,  // 2010
    0x07954, 0x06aa0, 0x0ad50, 0x05b52, 0x04b60, 0x0a6e6, 0x0a4e0, 0x0d260, 0x0ea65, 0x0d530,  // 2020
    0x05aa0, 0x076a3, 0x096d0, 0x04afb, 0x04ad0, 0x0a4d0, 0x1d0b6, 0x0d250, 0x0d520, 0x0dd45,  // 2030
    0x0b5a0, 0x056d0, 0x055b2, 0x049b0, 0x0a577, 0x0a4b0, 0x0aa50, 0x1b255, 0x06d20, 0x0ada0,  // 2040
    0x14b63, 0x09370, 0x049f8, 0x04970, 0x064b0, 0x168a6, 0x0ea50, 0x06b20, 0x1a6c4, 0x0aae0,  // 2050
    0x0a2e0, 0x0d2e3, 0x0c960, 0x0d557, 0x0d4a0, 0x0da50, 0x05d55, 0x056a0, 0x0a6d0, 0x055d4,  // 2060
    0x052d0, 0x0a9b8, 0x0a950, 0x0b4a0, 0x0b6a6, 0x0ad50, 0x055a0, 0x0aba4, 0x0a5b0, 0x052b0,  // 2070
    0x0b273, 0x06930, 0x07337, 0x06aa0, 0x0ad50, 0x14b55, 0x04b60, 0x0a570, 0x054e4, 0x0d160,  // 2080
    0x0e968, 0x0d520, 0x0daa0, 0x16aa6, 0x056d0, 0x04ae0, 0x0a9d4, 0x0a2d0, 0x0d150, 0x0f252,  // 2090
    0x0d520,                                                                                   // 2100
};

// The first day of lunar 1900.
const QDate kFirstLunarDay(1900, 1, 31);

bool Covered(int lunarYear) {
    return lunarYear >= kFirstLunarYear && lunarYear <= kLastLunarYear;
}

uint32_t Entry(int lunarYear) {
    return kYearTable[static_cast<size_t>(lunarYear - kFirstLunarYear)];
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
    return Covered(lunarYear) ? static_cast<int>(Entry(lunarYear) & 0xF) : 0;
}

int LunarMonthDays(int lunarYear, int month, bool leap) {
    if (!Covered(lunarYear) || month < 1 || month > 12) return 0;
    const uint32_t entry = Entry(lunarYear);
    if (leap) {
        if (LeapMonthOf(lunarYear) != month) return 0;
        return (entry & 0x10000) != 0 ? 30 : 29;
    }
    return (entry & (0x10000u >> month)) != 0 ? 30 : 29;
}

int LunarYearDays(int lunarYear) {
    if (!Covered(lunarYear)) return 0;
    int days = 0;
    for (int month = 1; month <= 12; ++month)
        days += LunarMonthDays(lunarYear, month, false);
    const int leap = LeapMonthOf(lunarYear);
    if (leap != 0) days += LunarMonthDays(lunarYear, leap, true);
    return days;
}

bool SolarToLunar(const QDate& solar, LunarDate& out) {
    if (!solar.isValid()) return false;
    int64_t offset = kFirstLunarDay.daysTo(solar);
    if (offset < 0) return false;
    int year = kFirstLunarYear;
    while (year <= kLastLunarYear && offset >= LunarYearDays(year)) {
        offset -= LunarYearDays(year);
        ++year;
    }
    if (year > kLastLunarYear) return false;
    const int leap = LeapMonthOf(year);
    for (int month = 1; month <= 12; ++month) {
        const int days = LunarMonthDays(year, month, false);
        if (offset < days) {
            out = {year, month, static_cast<int>(offset) + 1, false};
            return true;
        }
        offset -= days;
        if (month == leap) {
            const int leapDays = LunarMonthDays(year, month, true);
            if (offset < leapDays) {
                out = {year, month, static_cast<int>(offset) + 1, true};
                return true;
            }
            offset -= leapDays;
        }
    }
    return false;  // not reached: the year's days were checked above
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
