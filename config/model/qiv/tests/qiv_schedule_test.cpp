/*
 * Checks the schedule helpers: sorting and counting tasks, filling the eight slots, and converting
 * between device bytes and tasks. Fill builds task lists from number and state pairs, and
 * TaskBytes builds raw device entries, which most byte tests then shorten or spoil in one place.
 * Where old contents could hide a missing step, a test plants a stale task or value first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "config/model/qiv/qiv_schedule.h"

namespace kav::cfg {
namespace {

void Fill(TQIV_TaskList& list, const std::vector<std::pair<int, int>>& numberAndState) {
    for (const auto& [number, state] : numberAndState) {
        list.AddQIV_Task(std::make_unique<TQIV_OneTask>(static_cast<std::uint8_t>(number),
                                                        static_cast<std::uint8_t>(state), 1.0));
    }
}

TEST(CheckQIVTaskSequenceTest, CountsLeadingTasksWithoutAGap) {
    struct Case {
        std::vector<std::pair<int, int>> tasks;
        bool enabledOnly;
        std::int32_t count;
        bool result;
    };
    // Sorted, 3, 0, 1 becomes 0, 1, 3 and the gap at 2 stops the count at 2. A full list is
    // expected to give false with count 0, not 8. Tasks 0, 1, 2 with 1 disabled count 1 with
    // enabledOnly and 3 without. A list that lacks task 0 counts 0 but still gives true.
    const Case cases[] = {
        {{}, false, 0, true},
        {{{3, 1}, {0, 1}, {1, 1}}, false, 2, true},
        {{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}, false, 0, false},
        {{{0, 1}, {1, 0}, {2, 1}}, true, 1, true},
        {{{0, 1}, {1, 0}, {2, 1}}, false, 3, true},
        {{{1, 1}}, false, 0, true},
    };
    for (const auto& c : cases) {
        TQIV_TaskList list;
        Fill(list, c.tasks);
        // Starting at -1 shows that the count is written even when it is 0.
        std::int32_t count = -1;
        EXPECT_EQ(CheckQIVTaskSequence(list, count, c.enabledOnly), c.result) << c.tasks.size();
        EXPECT_EQ(count, c.count) << c.tasks.size();
    }
}

TEST(SortQIVTasksTest, SortsByNumberKeepingTheObjects) {
    TQIV_TaskList list;
    Fill(list, {{5, 1}, {2, 0}, {7, 1}, {0, 1}});
    // This object holds task 5 now and must hold task 0 after the sort, at the same address, so
    // references held by callers stay valid but see another task.
    TQIV_OneTask* first = &list.GetQIV_Task(0);
    SortQIVTasks(list);
    std::vector<int> numbers;
    for (int i = 0; i < list.GetQIV_TaskCount(); ++i)
        numbers.push_back(list.GetQIV_Task(i).Task_Number);
    EXPECT_EQ(numbers, (std::vector<int>{0, 2, 5, 7}));
    EXPECT_EQ(&list.GetQIV_Task(0), first);
    // Task 2 was the disabled one; its state has to travel with its number.
    EXPECT_EQ(list.GetQIV_Task(1).Task_State, 0);
}

TEST(FillQIVTaskSlotsTest, AddsTheMissingSlotsAsDisabledTasks) {
    Tqiv qiv;
    TQIV_TaskList& list = qiv.GetQIV_TaskList(0);
    list.AddQIV_Task(std::make_unique<TQIV_OneTask>(0, 1, 1.0));
    list.AddQIV_Task(std::make_unique<TQIV_OneTask>(2, 1, 1.0));
    EXPECT_TRUE(FillQIVTaskSlots(qiv, 0, 9.5));
    ASSERT_EQ(list.GetQIV_TaskCount(), 8);
    for (int i = 0; i < 8; ++i) {
        const TQIV_OneTask& t = list.GetQIV_Task(i);
        EXPECT_EQ(t.Task_Number, i);
        // Slots 0 and 2 existed and must keep their state and date; only the other six take state
        // 0 and the passed date 9.5.
        EXPECT_EQ(t.Task_State, (i == 0 || i == 2) ? 1 : 0) << i;
        EXPECT_DOUBLE_EQ(t.Task_DateTime, (i == 0 || i == 2) ? 1.0 : 9.5) << i;
    }
}

TEST(FillQIVTaskSlotsTest, CreatesTaskListsFromTheParameterRecords) {
    Tqiv qiv;
    qiv.QIV_TaskListsClear();
    // The new device already has one parameter record, so this one gets index 1.
    qiv.AddQIV_para(std::make_unique<TQIV_para>());
    qiv.GetQIV_para(1).QIV_Type = 9;
    qiv.GetQIV_para(1).Address_No = 2;
    EXPECT_TRUE(FillQIVTaskSlots(qiv, 1, 2.0));
    ASSERT_EQ(qiv.GetQIV_TaskListCount(), 2);
    EXPECT_EQ(qiv.GetQIV_TaskList(1).QIV_Type, 9);
    EXPECT_EQ(qiv.GetQIV_TaskList(1).Address_No, 2);
    EXPECT_EQ(qiv.GetQIV_TaskList(1).QIV_TaskCount(), 8);
    // List 0 is created on the way to index 1 but stays empty; only the requested device is
    // filled.
    EXPECT_EQ(qiv.GetQIV_TaskList(0).QIV_TaskCount(), 0);
    // Two lists exist now, so none are created for index 2 and the call throws.
    EXPECT_THROW(FillQIVTaskSlots(qiv, 2, 2.0), EListError);
}

// The year is little-endian: 0xE8, 0x07 is 0x07E8, or 2024. A size of 13 cuts off the argument
// byte, and 12 cuts off the action as well.
std::vector<std::uint8_t> TaskBytes(std::uint8_t state, std::uint8_t mode, std::uint8_t modeByte,
                                    std::size_t size = kQIVTaskDataSize) {
    // 2024-02-29 13:45:07, weekly, weekday bits 0x41.
    std::vector<std::uint8_t> b = {state, 2, 0xE8, 0x07, 2, 29, 13, 45, 7, 0x41, 3, 4, mode, modeByte};
    b.resize(size);
    return b;
}

TEST(StoreQIVScheduleTest, KeepsOnlyEnabledEntriesWithEnoughBytes) {
    Tqiv qiv;
    // A stale task: if the list were not emptied first, the count below would be 4 instead of 3.
    qiv.GetQIV_TaskList(0).AddQIV_Task(std::make_unique<TQIV_OneTask>(6, 1, 1.0));
    tag_QIVSchedule schedule;
    schedule.Task_Data = {
        {0, TaskBytes(1, 1, 9)},      // kept
        {1, TaskBytes(0, 1, 9)},      // state 0
        {2, TaskBytes(1, 1, 9, 12)},  // only 12 bytes
        {3, TaskBytes(1, 2, 5, 13)},  // 13 bytes: no argument byte
        {4, TaskBytes(1, 4, 7)},      // action without argument
        {5, TaskBytes(1, 0, 1)},      // beyond Task_Count
    };
    // Entry 5 would qualify by its bytes, so only this count keeps it out.
    schedule.Task_Count = 5;
    StoreQIVSchedule(qiv, schedule, 0);
    const TQIV_TaskList& list = qiv.GetQIV_TaskList(0);
    ASSERT_EQ(list.GetQIV_TaskCount(), 3);
    const TQIV_OneTask& t = list.GetQIV_Task(0);
    EXPECT_EQ(t.Task_Number, 0);
    EXPECT_EQ(t.Task_State, 1);
    EXPECT_EQ(t.Task_RepeatCycle, 2);
    EXPECT_EQ(t.Task_Week, 0x41);
    EXPECT_EQ(t.Task_RepeatByte2, 3);
    EXPECT_EQ(t.Task_RepeatByte3, 4);
    EXPECT_EQ(t.Task_ModeByte1, 9);
    // 2024-02-29 is day 45351 after 1899-12-30.
    EXPECT_NEAR(t.Task_DateTime, 45351.0 + (13 * 3600 + 45 * 60 + 7) / 86400.0, 1e-9);
    // Skipped entries leave no hole: entry 3 moves up to index 1 but keeps 3 as its number.
    EXPECT_EQ(list.GetQIV_Task(1).Task_Number, 3);
    EXPECT_EQ(list.GetQIV_Task(1).Task_ModeByte1, 0);
    EXPECT_EQ(list.GetQIV_Task(2).Task_Mode, 4);
    // Action 4 takes no argument, so the 7 in byte 13 is dropped.
    EXPECT_EQ(list.GetQIV_Task(2).Task_ModeByte1, 0);
}

TEST(StoreQIVScheduleTest, CreatesMissingListsFromTheParameterRecords) {
    Tqiv qiv;
    qiv.AddQIV_para(std::make_unique<TQIV_para>());
    qiv.GetQIV_para(1).QIV_Type = 77;
    qiv.GetQIV_para(1).Address_No = 2;
    tag_QIVSchedule schedule;
    schedule.Task_Count = 1;
    schedule.Task_Data = {{1, TaskBytes(1, 0, 2)}};
    // One list exists, so lists 1 and 2 are added. There are parameter records only for 0 and 1,
    // so list 2 gets the defaults.
    StoreQIVSchedule(qiv, schedule, 2);
    ASSERT_EQ(qiv.GetQIV_TaskListCount(), 3);
    EXPECT_EQ(qiv.GetQIV_TaskList(1).QIV_Type, 77);
    EXPECT_EQ(qiv.GetQIV_TaskList(1).Address_No, 2);
    EXPECT_EQ(qiv.GetQIV_TaskList(2).QIV_TaskCount(), 1);
}

TEST(QIVTaskDataTest, EncodesWhatStoreDecodes) {
    // Action 1 carries an argument, so byte 13 survives the round trip; with an action above 2 it
    // would come back as 0.
    const auto bytes = TaskBytes(1, 1, 9);
    Tqiv qiv;
    StoreQIVSchedule(qiv, tag_QIVSchedule{0, 1, 1, {{0, bytes}}}, 0);
    const auto encoded = EncodeQIVTaskData(qiv.GetQIV_TaskList(0).GetQIV_Task(0));
    EXPECT_EQ(std::vector<std::uint8_t>(encoded.begin(), encoded.end()), bytes);
}

TEST(QIVTaskDataTest, RefusedDatesAndTimesBecomeZero) {
    auto badDate = TaskBytes(1, 0, 0);
    badDate[5] = 31;  // 31 February
    // The date falls back to day 0 while the time is kept: 49507 seconds of 86400, about 0.573.
    EXPECT_NEAR(DecodeQIVTaskDateTime(badDate), (13 * 3600 + 45 * 60 + 7) / 86400.0, 1e-9);
    auto badTime = TaskBytes(1, 0, 0);
    badTime[6] = 25;
    // Hour 25 is refused, which leaves the whole day 45351 with no fraction.
    EXPECT_DOUBLE_EQ(DecodeQIVTaskDateTime(badTime), 45351.0);
}

}  // namespace
}  // namespace kav::cfg
