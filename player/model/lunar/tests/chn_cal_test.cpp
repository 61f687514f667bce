#include "player/model/lunar/chn_cal.h"

#include <gtest/gtest.h>

namespace kav::model {
namespace {

struct CountdownCase {
    QDate date;
    const char* text;
};

class Countdown : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(Countdown, NamesTheNextTerm) {
    std::string text = "unchanged";
    SolarTermCountdown(text, GetParam().date);
    EXPECT_EQ(text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, Countdown,
    ::testing::Values(CountdownCase{QDate(2024, 3, 20), "今日春分"},     // this month's second term
                      CountdownCase{QDate(2024, 3, 5), "今日惊蛰"},      // this month's first term
                      CountdownCase{QDate(2024, 3, 15), "距春分05天"},   // after the first term
                      CountdownCase{QDate(2024, 3, 1), "距惊蛰04天"},    // before the first term
                      CountdownCase{QDate(2024, 3, 25), "距清明10天"},   // next month's first term
                      CountdownCase{QDate(2024, 12, 25), "距小寒11天"},  // across the new year
                      CountdownCase{QDate(2024, 12, 31), "距小寒05天"}));

TEST(ChnCal, YearTextsOfTheLunarYear) {
    TChnCal cal;
    cal.SetDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    EXPECT_EQ(cal.cnYear(), "2024");
    EXPECT_EQ(cal.cnYearGanZhi(), "甲辰");
    EXPECT_EQ(cal.cnYearAnimal(), "龙");
    EXPECT_EQ(cal.Lunar(), (LunarDate{2024, 1, 25, false}));

    // Before the lunar new year both names still belong to the old year.
    cal.SetDateTime(QDateTime(QDate(2024, 1, 15), QTime(8, 0)));
    EXPECT_EQ(cal.cnYear(), "2023");
    EXPECT_EQ(cal.cnYearGanZhi(), "癸卯");
    EXPECT_EQ(cal.cnYearAnimal(), "兔");
}

TEST(ChnCal, DateOutsideTheCalendarKeepsThePreviousTexts) {
    TChnCal cal;
    cal.SetDateTime(QDateTime(QDate(2025, 6, 1), QTime(12, 0)));
    cal.SetDateTime(QDateTime(QDate(1850, 6, 1), QTime(12, 0)));
    EXPECT_EQ(cal.DateTime().date(), QDate(1850, 6, 1));
    EXPECT_EQ(cal.cnYear(), "2025");
    EXPECT_EQ(cal.cnYearGanZhi(), "乙巳");
    EXPECT_EQ(cal.cnYearAnimal(), "蛇");
}

}  // namespace
}  // namespace kav::model
