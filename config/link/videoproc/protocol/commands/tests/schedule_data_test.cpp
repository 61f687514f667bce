/*
 * Checks the conversion between calendar parts and the day-count date value, and the byte image
 * that a task list is turned into for writing. The image test builds its start times with the same
 * conversion, so an error there can fail both tests.
 */
#include "config/link/videoproc/protocol/commands/schedule_data.h"

#include <gtest/gtest.h>

namespace kav::vp {
namespace {

// Day 0 is Saturday 1899-12-30, hence weekday 6. 1900-01-01 is two days later and noon adds half a
// day, giving 2.5; the weekday passed in does not matter.
TEST(ScheduleData, DateTimeParts) {
    const QIVDateTime t{2021, 3, 5, 9, 7, 4, 5};
    const cfg::TDateTime value = JoinDateTime(t);
    EXPECT_EQ(SplitDateTime(value), t);
    EXPECT_EQ(SplitDateTime(0.0), (QIVDateTime{1899, 12, 30, 0, 0, 0, 6}));
    EXPECT_DOUBLE_EQ(JoinDateTime({1900, 1, 1, 12, 0, 0, 0}), 2.5);
}

// The image is a count, one 4-byte index entry per task, then one 14-byte record per task. With
// two tasks the records start at 1 + 2 * 4 = 9 and 9 + 14 = 23, the offsets in the index.
TEST(ScheduleData, WriteImageGolden) {
    cfg::TQIV_TaskList list;
    auto first = std::make_unique<cfg::TQIV_OneTask>(0, 1, JoinDateTime({2021, 3, 5, 9, 7, 4, 0}));
    first->Task_RepeatCycle = 2;
    first->Task_Week = 0x41;
    first->Task_Mode = 1;
    first->Task_ModeByte1 = 7;
    auto second = std::make_unique<cfg::TQIV_OneTask>(3, 0, JoinDateTime({2000, 12, 31, 23, 59, 59, 0}));
    second->Task_Mode = 3;  // no argument beyond the three known actions
    // This 9 must not reach the image: the last byte of the second record stays 0.
    second->Task_ModeByte1 = 9;
    list.AddQIV_Task(std::move(first));
    list.AddQIV_Task(std::move(second));
    const QIVBytes expected{
        2,                                                        // count
        0, 14, 9,    0,                                           // task 0 at 9
        3, 14, 23,   0,                                           // task 3 at 23
        1, 2,  0xE5, 0x07, 3,  5,  9,  7,  4,  0x41, 0, 0, 1, 7,  // 2021-03-05 09:07:04
        0, 0,  0xD0, 0x07, 12, 31, 23, 59, 59, 0,    0, 0, 3, 0,  // 2000-12-31 23:59:59
    };
    EXPECT_EQ(BuildScheduleWrite(list), expected);
    // An empty list still yields one byte, the zero count.
    EXPECT_EQ(BuildScheduleWrite(cfg::TQIV_TaskList()), QIVBytes{0});
}

}  // namespace
}  // namespace kav::vp
