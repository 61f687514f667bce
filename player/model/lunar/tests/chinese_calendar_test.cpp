/*
 * Checks the computed calendar and solar terms against known dates, and against each other.
 * Parameterized cases pin single days, tables pin new years, leap months and whole years of terms,
 * and loops over the covered range look for implausible year lengths and for terms outside their
 * months. Cases cluster where one day's error shows: first and last days of months, leap months,
 * and terms close to midnight. Expected values are written out rather than taken from the code
 * under test, apart from the comparison of terms with months.
 */
#include "player/model/lunar/chinese_calendar.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "player/model/lunar/solar_terms.h"

namespace kav::model {
namespace {

// One solar day and the lunar date it must convert to. The inner braces fill LunarDate in the
// order year, month, day, leap.
struct LunarCase {
    QDate solar;
    LunarDate lunar;
};

class LunarConversion : public ::testing::TestWithParam<LunarCase> {};

TEST_P(LunarConversion, GivesTheKnownLunarDate) {
    LunarDate lunar;
    // A failed conversion leaves `lunar` at its defaults, so the test stops here instead of also
    // reporting a meaningless mismatch.
    ASSERT_TRUE(SolarToLunar(GetParam().solar, lunar)) << GetParam().solar.toString().toStdString();
    // The comparison covers all four fields, so a leap month mistaken for the ordinary month of
    // the same number fails. The fields are streamed by hand to make the message readable.
    EXPECT_EQ(lunar, GetParam().lunar)
        << GetParam().solar.toString(Qt::ISODate).toStdString() << " gave " << lunar.year << "-"
        << lunar.month << "-" << lunar.day << (lunar.leap ? " leap" : "");
}

// Dates before the new year, such as 9 February 2024, exercise the step back in SolarToLunar:
// lunar 2024 starts on 10 February, so the search is repeated in 2023 and ends at day 30 of month
// 12. The case of 2033 has its leap month after month 11, which MonthsOfYear takes from the second
// of its two solstice spans.
INSTANTIATE_TEST_SUITE_P(
    KnownDates, LunarConversion,
    ::testing::Values(
        // First day of the range.
        LunarCase{QDate(1900, 1, 31), {1900, 1, 1, false}},
        // New years.
        LunarCase{QDate(1984, 2, 2), {1984, 1, 1, false}}, LunarCase{QDate(2000, 2, 5), {2000, 1, 1, false}},
        LunarCase{QDate(2019, 2, 5), {2019, 1, 1, false}}, LunarCase{QDate(2020, 1, 25), {2020, 1, 1, false}},
        LunarCase{QDate(2021, 2, 12), {2021, 1, 1, false}}, LunarCase{QDate(2022, 2, 1), {2022, 1, 1, false}},
        LunarCase{QDate(2023, 1, 22), {2023, 1, 1, false}},
        LunarCase{QDate(2024, 2, 10), {2024, 1, 1, false}},
        LunarCase{QDate(2025, 1, 29), {2025, 1, 1, false}},
        // Year ends: a long and a short twelfth month.
        LunarCase{QDate(2024, 2, 9), {2023, 12, 30, false}},
        LunarCase{QDate(2025, 1, 28), {2024, 12, 29, false}},
        // Leap months: their first day, and the month after them.
        LunarCase{QDate(2012, 5, 21), {2012, 4, 1, true}}, LunarCase{QDate(2014, 10, 24), {2014, 9, 1, true}},
        LunarCase{QDate(2017, 7, 23), {2017, 6, 1, true}}, LunarCase{QDate(2020, 5, 23), {2020, 4, 1, true}},
        LunarCase{QDate(2023, 3, 22), {2023, 2, 1, true}}, LunarCase{QDate(2023, 4, 20), {2023, 3, 1, false}},
        LunarCase{QDate(2025, 7, 25), {2025, 6, 1, true}},
        LunarCase{QDate(2033, 12, 22), {2033, 11, 1, true}},
        // Days inside months.
        LunarCase{QDate(2023, 9, 29), {2023, 8, 15, false}},
        LunarCase{QDate(2024, 9, 17), {2024, 8, 15, false}},
        LunarCase{QDate(2024, 3, 5), {2024, 1, 25, false}},
        LunarCase{QDate(2024, 10, 3), {2024, 9, 1, false}}));

// Months whose 29 and 30 days a year table had the wrong way round: each begins on the day of its
// new moon in China (the sixth month of 1996 on 16 July, the new moon falling at 00:15 that day).
INSTANTIATE_TEST_SUITE_P(MonthLengths, LunarConversion,
                         ::testing::Values(LunarCase{QDate(1933, 7, 22), {1933, 5, 30, true}},
                                           LunarCase{QDate(1933, 7, 23), {1933, 6, 1, false}},
                                           LunarCase{QDate(1996, 7, 15), {1996, 5, 30, false}},
                                           LunarCase{QDate(1996, 7, 16), {1996, 6, 1, false}},
                                           LunarCase{QDate(1996, 9, 12), {1996, 7, 30, false}},
                                           LunarCase{QDate(1996, 9, 13), {1996, 8, 1, false}},
                                           LunarCase{QDate(2060, 4, 29), {2060, 3, 29, false}},
                                           LunarCase{QDate(2060, 4, 30), {2060, 4, 1, false}}));

// Published new-year days and leap months (0: none) of 1950-1960 and 1990-2035.
TEST(LunarYears, NewYearDaysAndLeapMonthsArePublishedOnes) {
    // Each row holds the solar year, the month and day of its lunar new year, and the number of
    // the leap month. The solar year is also the lunar year's number, so one field serves both.
    const struct {
        int year;
        int month;
        int day;
        int leap;
    } years[] = {
        {1950, 2, 17, 0}, {1951, 2, 6, 0},  {1952, 1, 27, 5}, {1953, 2, 14, 0}, {1954, 2, 3, 0},
        {1955, 1, 24, 3}, {1956, 2, 12, 0}, {1957, 1, 31, 8}, {1958, 2, 18, 0}, {1959, 2, 8, 0},
        {1960, 1, 28, 6}, {1990, 1, 27, 5}, {1991, 2, 15, 0}, {1992, 2, 4, 0},  {1993, 1, 23, 3},
        {1994, 2, 10, 0}, {1995, 1, 31, 8}, {1996, 2, 19, 0}, {1997, 2, 7, 0},  {1998, 1, 28, 5},
        {1999, 2, 16, 0}, {2000, 2, 5, 0},  {2001, 1, 24, 4}, {2002, 2, 12, 0}, {2003, 2, 1, 0},
        {2004, 1, 22, 2}, {2005, 2, 9, 0},  {2006, 1, 29, 7}, {2007, 2, 18, 0}, {2008, 2, 7, 0},
        {2009, 1, 26, 5}, {2010, 2, 14, 0}, {2011, 2, 3, 0},  {2012, 1, 23, 4}, {2013, 2, 10, 0},
        {2014, 1, 31, 9}, {2015, 2, 19, 0}, {2016, 2, 8, 0},  {2017, 1, 28, 6}, {2018, 2, 16, 0},
        {2019, 2, 5, 0},  {2020, 1, 25, 4}, {2021, 2, 12, 0}, {2022, 2, 1, 0},  {2023, 1, 22, 2},
        {2024, 2, 10, 0}, {2025, 1, 29, 6}, {2026, 2, 17, 0}, {2027, 2, 6, 0},  {2028, 1, 26, 5},
        {2029, 2, 13, 0}, {2030, 2, 3, 0},  {2031, 1, 23, 3}, {2032, 2, 11, 0}, {2033, 1, 31, 11},
        {2034, 2, 19, 0}, {2035, 2, 8, 0},
    };
    for (const auto& y : years) {
        const QDate newYear(y.year, y.month, y.day);
        LunarDate lunar;
        ASSERT_TRUE(SolarToLunar(newYear, lunar));
        EXPECT_EQ(lunar, (LunarDate{y.year, 1, 1, false})) << y.year;
        // The day before must still belong to the old year. Together with the check above this
        // fixes the boundary from both sides, so a new year placed a day early or late is caught.
        ASSERT_TRUE(SolarToLunar(newYear.addDays(-1), lunar));
        EXPECT_EQ(lunar.year, y.year - 1) << y.year;
        EXPECT_EQ(LeapMonthOf(y.year), y.leap) << y.year;
    }
}

TEST(LunarConversion, RefusesDatesOutsideTheRange) {
    // A value no conversion in this test would produce, so that the final comparison can tell an
    // untouched output from one that was reset or partly written.
    LunarDate lunar{7, 7, 7, true};
    // One day before the range: lunar 1900 starts on the 31st, and stepping back to 1899 leaves
    // the covered years.
    EXPECT_FALSE(SolarToLunar(QDate(1900, 1, 30), lunar));
    // Refused by another path: 2101 is not covered, so the months of lunar 2100 are searched, and
    // this day lies beyond the last of them.
    EXPECT_FALSE(SolarToLunar(QDate(2101, 12, 31), lunar));
    EXPECT_FALSE(SolarToLunar(QDate(), lunar));
    EXPECT_EQ(lunar, (LunarDate{7, 7, 7, true}));
}

TEST(LunarYears, EveryYearHasAPlausibleLength) {
    // Both end years are included. They need solstices and new moons from outside the range
    // itself, since each year is cut from two spans between solstices.
    for (int year = kFirstLunarYear; year <= kLastLunarYear; ++year) {
        const int days = LunarYearDays(year);
        if (LeapMonthOf(year) == 0) {
            // Twelve mean months of 29.53 days make 354.4 days, and the actual sum may lie a day
            // or so to either side.
            EXPECT_TRUE(days >= 353 && days <= 355) << year << ": " << days;
        } else {
            // Thirteen mean months make 383.9 days. A leap month found by LeapMonthOf but left out
            // of the year's length would show here as about 354.
            EXPECT_TRUE(days >= 383 && days <= 385) << year << ": " << days;
        }
    }
}

TEST(YearNames, StemBranchAndAnimal) {
    // 1984 starts a cycle: (1984 - 4) % 60 = 0. 2043 ends the same one with 59, which gives stem 9
    // and branch 11, so the pair covers both ends of the name tables.
    const struct {
        int year;
        const char* ganZhi;
        const char* animal;
    } cases[] = {{1984, "甲子", "鼠"}, {2000, "庚辰", "龙"}, {2023, "癸卯", "兔"}, {2024, "甲辰", "龙"},
                 {2025, "乙巳", "蛇"}, {1900, "庚子", "鼠"}, {2043, "癸亥", "猪"}};
    for (const auto& c : cases) {
        EXPECT_EQ(GanZhiName(YearGanZhiNumber(c.year)), c.ganZhi) << c.year;
        EXPECT_EQ(AnimalName(ZodiacNumber(c.year)), c.animal) << c.year;
    }
    // 60 is the first number past the cycle and -1 the last one before the animals; both must give
    // an empty string and not index the tables.
    EXPECT_EQ(GanZhiName(60), "");
    EXPECT_EQ(AnimalName(-1), "");
}

// A term, counted as SolarTermDate counts it, and the day on which it must fall.
struct TermCase {
    int year;
    int n;  // from 小寒
    QDate date;
};

class SolarTerms : public ::testing::TestWithParam<TermCase> {};

TEST_P(SolarTerms, FallOnTheKnownDay) {
    // Uses the overload without an offset, so expected days are in UTC+8 for every year, even for
    // 1912 to 1928, when the lunar months are reckoned with Beijing mean time.
    EXPECT_EQ(SolarTermDate(GetParam().year, GetParam().n), GetParam().date);
}

// The cases with n = 5 aim at longitude 0, where the sun's longitude jumps from 360 back to 0, and
// so depend on the folding of the difference in TermJde.
INSTANTIATE_TEST_SUITE_P(
    KnownDates, SolarTerms,
    ::testing::Values(TermCase{2024, 2, QDate(2024, 2, 4)}, TermCase{2024, 4, QDate(2024, 3, 5)},
                      TermCase{2024, 5, QDate(2024, 3, 20)}, TermCase{2024, 6, QDate(2024, 4, 4)},
                      TermCase{2024, 11, QDate(2024, 6, 21)}, TermCase{2024, 23, QDate(2024, 12, 21)},
                      TermCase{2023, 23, QDate(2023, 12, 22)}, TermCase{2025, 0, QDate(2025, 1, 5)},
                      TermCase{2025, 1, QDate(2025, 1, 20)}, TermCase{2025, 5, QDate(2025, 3, 20)},
                      TermCase{2000, 5, QDate(2000, 3, 20)}));

// All 24 terms of years spread over the range (month * 100 + day, from 小寒).
TEST(SolarTerms, EveryTermOfSeveralYears) {
    // A day is packed into one number to keep the table narrow: 1024 is 24 October, taken apart
    // below by division and remainder. Leading zeros must be left off, as they would make the
    // literals octal.
    const struct {
        int year;
        std::array<int, 24> days;
    } years[] = {
        {1921, {106, 120, 204, 219, 306, 321, 405,  420,  506,  521,  606,  622,
                708, 723, 808, 824, 908, 923, 1009, 1024, 1108, 1123, 1207, 1222}},
        {1982, {106, 120, 204, 219, 306, 321, 405,  420,  506,  521,  606,  622,
                707, 723, 808, 823, 908, 923, 1008, 1024, 1108, 1122, 1207, 1222}},
        {2024, {106, 120, 204, 219, 305, 320, 404,  419,  505,  520,  605,  621,
                706, 722, 807, 822, 907, 922, 1008, 1023, 1107, 1122, 1206, 1221}},
        {2077, {105, 119, 203, 218, 305, 320, 404,  419,  505,  520,  605,  621,
                706, 722, 807, 822, 907, 922, 1007, 1023, 1107, 1122, 1206, 1221}},
    };
    for (const auto& y : years) {
        for (int n = 0; n < 24; ++n) {
            const int day = y.days[static_cast<size_t>(n)];
            EXPECT_EQ(SolarTermDate(y.year, n), QDate(y.year, day / 100, day % 100))
                << y.year << " term " << n;
        }
    }
}

// Terms within minutes of midnight, China standard time, that a low-precision solar longitude put
// on the neighbouring day.
TEST(SolarTerms, TermsNearMidnightFallOnTheirDay) {
    // This close to midnight the rough moment is not trusted to name the day, so these cases
    // depend on SolarTermJde and on the fitted time difference.
    const TermCase cases[] = {
        {1912, 18, QDate(1912, 10, 9)}, {1917, 22, QDate(1917, 12, 8)},  {1923, 3, QDate(1923, 2, 19)},
        {1950, 7, QDate(1950, 4, 20)},  {1951, 23, QDate(1951, 12, 23)}, {2008, 9, QDate(2008, 5, 21)},
        {2014, 4, QDate(2014, 3, 6)},   {2016, 12, QDate(2016, 7, 7)},   {2045, 12, QDate(2045, 7, 7)},
        {2047, 4, QDate(2047, 3, 6)},   {2051, 5, QDate(2051, 3, 20)},   {2082, 1, QDate(2082, 1, 20)},
        {2084, 10, QDate(2084, 6, 5)},  {2097, 8, QDate(2097, 5, 5)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SolarTermDate(c.year, c.n), c.date) << c.year << " term " << c.n;
}

// The months and the terms must agree that each major term falls in the month it names (雨水 in the first
// month ... 冬至 in the eleventh, 大寒 in the twelfth), except in the few years whose months hold two major
// terms, where the accepted calendar moves the numbering.
TEST(TableAndTerms, MajorTermsFallInTheirMonths) {
    // Must stay in chronological order: the loops below collect mismatches by year and then by
    // term, and the two lists are compared element by element.
    const std::vector<std::string> exceptions = {"1985-01-20", "1985-02-19", "2033-09-23", "2033-10-23",
                                                 "2033-11-22", "2034-02-18", "2053-01-19", "2053-02-18"};
    std::vector<std::string> mismatches;
    for (int year = 1901; year <= 2099; ++year) {
        // Odd numbers are the major terms, the multiples of 30 degrees that decide which month is
        // leap.
        for (int n = 1; n < 24; n += 2) {
            const QDate date = SolarTermDate(year, n);
            LunarDate lunar;
            ASSERT_TRUE(SolarToLunar(date, lunar));
            // 大寒 (n = 1) comes first in the solar year but belongs to the twelfth month. From
            // there 雨水 (n = 3) gives 1 and 冬至 (n = 23) gives 11.
            const int expected = n == 1 ? 12 : (n - 3) / 2 + 1;
            // A major term inside a leap month counts as a mismatch too, since a month is made
            // leap for having none. An example of a wrong number is 18 February 2034: its 雨水
            // should be in month 1, but that new year is on the 19th, so it falls in month 12.
            if (lunar.month != expected || lunar.leap)
                mismatches.push_back(date.toString(Qt::ISODate).toStdString());
        }
    }
    // Equality works both ways: a new mismatch fails, and so does a listed exception that no
    // longer occurs.
    EXPECT_EQ(mismatches, exceptions);
}

// Checks both ends of the name table and the first index past it.
TEST(SolarTerms, NamesInTheOrderFromSpringsBeginning) {
    EXPECT_EQ(SolarTermName(0), "立春");
    EXPECT_EQ(SolarTermName(3), "春分");
    EXPECT_EQ(SolarTermName(21), "冬至");
    EXPECT_EQ(SolarTermName(23), "大寒");
    EXPECT_EQ(SolarTermName(24), "");
    // Term 24 is refused with an invalid date and does not roll over to 小寒 of the next year, so
    // callers have to change the year themselves.
    EXPECT_FALSE(SolarTermDate(2024, 24).isValid());
}

}  // namespace
}  // namespace kav::model
