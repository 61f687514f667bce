#include "player/model/lunar/chinese_calendar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/model/lunar/solar_terms.h"

namespace kav::model {
namespace {

struct LunarCase {
    QDate solar;
    LunarDate lunar;
};

class LunarConversion : public ::testing::TestWithParam<LunarCase> {};

TEST_P(LunarConversion, GivesTheKnownLunarDate) {
    LunarDate lunar;
    ASSERT_TRUE(SolarToLunar(GetParam().solar, lunar)) << GetParam().solar.toString().toStdString();
    EXPECT_EQ(lunar, GetParam().lunar)
        << GetParam().solar.toString(Qt::ISODate).toStdString() << " gave " << lunar.year << "-"
        << lunar.month << "-" << lunar.day << (lunar.leap ? " leap" : "");
}

INSTANTIATE_TEST_SUITE_P(
    KnownDates, LunarConversion,
    ::testing::Values(
        // First day of the table.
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

TEST(LunarConversion, RefusesDatesOutsideTheTable) {
    LunarDate lunar{7, 7, 7, true};
    EXPECT_FALSE(SolarToLunar(QDate(1900, 1, 30), lunar));
    EXPECT_FALSE(SolarToLunar(QDate(2101, 12, 31), lunar));
    EXPECT_FALSE(SolarToLunar(QDate(), lunar));
    EXPECT_EQ(lunar, (LunarDate{7, 7, 7, true}));
}

TEST(LunarTable, EveryYearHasAPlausibleLength) {
    for (int year = kFirstLunarYear; year <= kLastLunarYear; ++year) {
        const int days = LunarYearDays(year);
        if (LeapMonthOf(year) == 0) {
            EXPECT_TRUE(days >= 353 && days <= 355) << year << ": " << days;
        } else {
            EXPECT_TRUE(days >= 383 && days <= 385) << year << ": " << days;
        }
    }
}

TEST(YearNames, StemBranchAndAnimal) {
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
    EXPECT_EQ(GanZhiName(60), "");
    EXPECT_EQ(AnimalName(-1), "");
}

struct TermCase {
    int year;
    int n;  // from 小寒
    QDate date;
};

class SolarTerms : public ::testing::TestWithParam<TermCase> {};

TEST_P(SolarTerms, FallOnTheKnownDay) {
    EXPECT_EQ(SolarTermDate(GetParam().year, GetParam().n), GetParam().date);
}

INSTANTIATE_TEST_SUITE_P(
    KnownDates, SolarTerms,
    ::testing::Values(TermCase{2024, 2, QDate(2024, 2, 4)}, TermCase{2024, 4, QDate(2024, 3, 5)},
                      TermCase{2024, 5, QDate(2024, 3, 20)}, TermCase{2024, 6, QDate(2024, 4, 4)},
                      TermCase{2024, 11, QDate(2024, 6, 21)}, TermCase{2024, 23, QDate(2024, 12, 21)},
                      TermCase{2023, 23, QDate(2023, 12, 22)}, TermCase{2025, 0, QDate(2025, 1, 5)},
                      TermCase{2025, 1, QDate(2025, 1, 20)}, TermCase{2025, 5, QDate(2025, 3, 20)},
                      TermCase{2000, 5, QDate(2000, 3, 20)}));

// The year table and the computed terms come from different sources; they must agree that each
// major term falls in the month it names (雨水 in the first month ... 冬至 in the eleventh, 大寒 in
// the twelfth), except in the few years whose months hold two major terms, where the accepted
// calendar moves the numbering.
TEST(TableAndTerms, MajorTermsFallInTheirMonths) {
    const std::vector<std::string> exceptions = {"1985-01-20", "1985-02-19", "2033-09-23", "2033-10-23",
                                                 "2033-11-22", "2034-02-18", "2053-01-19", "2053-02-18"};
    std::vector<std::string> mismatches;
    for (int year = 1901; year <= 2099; ++year) {
        for (int n = 1; n < 24; n += 2) {
            const QDate date = SolarTermDate(year, n);
            LunarDate lunar;
            ASSERT_TRUE(SolarToLunar(date, lunar));
            const int expected = n == 1 ? 12 : (n - 3) / 2 + 1;
            if (lunar.month != expected || lunar.leap)
                mismatches.push_back(date.toString(Qt::ISODate).toStdString());
        }
    }
    EXPECT_EQ(mismatches, exceptions);
}

TEST(SolarTerms, NamesInTheOrderFromSpringsBeginning) {
    EXPECT_EQ(SolarTermName(0), "立春");
    EXPECT_EQ(SolarTermName(3), "春分");
    EXPECT_EQ(SolarTermName(21), "冬至");
    EXPECT_EQ(SolarTermName(23), "大寒");
    EXPECT_EQ(SolarTermName(24), "");
    EXPECT_FALSE(SolarTermDate(2024, 24).isValid());
}

}  // namespace
}  // namespace kav::model
