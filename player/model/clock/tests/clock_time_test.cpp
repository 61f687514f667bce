#include "player/model/clock/clock_time.h"

#include <gtest/gtest.h>

namespace kav::model {
namespace {

struct OffsetCase {
    QDateTime local;
    ClockOffset offset;
    ClockMoment shifted;
};

class ClockOffsets : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(ClockOffsets, ShiftTimeAndDate) {
    EXPECT_EQ(ShiftClockTime(GetParam().local, GetParam().offset), GetParam().shifted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClockOffsets,
    ::testing::Values(
        // Five hours subtracted at 02:00: 21:00 of the previous day.
        OffsetCase{QDateTime(QDate(2024, 3, 5), QTime(2, 0, 0)), {1, 5, 0}, {QDate(2024, 3, 4), 21, 0, 0}},
        // Three hours added at 22:30: 01:30 of the next day.
        OffsetCase{QDateTime(QDate(2024, 3, 5), QTime(22, 30, 0)), {0, 3, 0}, {QDate(2024, 3, 6), 1, 30, 0}},
        // Across a month and a year end.
        OffsetCase{
            QDateTime(QDate(2024, 12, 31), QTime(23, 45, 10)), {0, 0, 30}, {QDate(2025, 1, 1), 0, 15, 10}},
        OffsetCase{
            QDateTime(QDate(2024, 3, 1), QTime(0, 10, 0)), {1, 0, 20}, {QDate(2024, 2, 29), 23, 50, 0}},
        // No offset, and an offset that stays inside the day.
        OffsetCase{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), {0, 0, 0}, {QDate(2024, 3, 5), 14, 7, 9}},
        OffsetCase{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), {1, 2, 7}, {QDate(2024, 3, 5), 12, 0, 9}},
        // An offset of a day or more is kept below a day.
        OffsetCase{
            QDateTime(QDate(2024, 3, 5), QTime(12, 0, 0)), {0, 30, 0}, {QDate(2024, 3, 6), 11, 59, 59}},
        OffsetCase{
            QDateTime(QDate(2024, 3, 5), QTime(12, 0, 0)), {1, 48, 0}, {QDate(2024, 3, 4), 12, 0, 1}}));

TEST(LocalNow, ReadsTheInjectedClockToTheSecond) {
    const QDateTime local(QDate(2024, 3, 5), QTime(14, 7, 9, 750));
    kav::win::ManualClock clock(
        kav::win::Clock::WallTime(std::chrono::milliseconds(local.toMSecsSinceEpoch())));
    EXPECT_EQ(LocalNow(clock), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    clock.Advance(std::chrono::milliseconds(300));
    EXPECT_EQ(LocalNow(clock), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 10)));
}

}  // namespace
}  // namespace kav::model
