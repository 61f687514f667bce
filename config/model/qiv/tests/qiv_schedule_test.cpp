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
        std::int32_t count = -1;
        EXPECT_EQ(CheckQIVTaskSequence(list, count, c.enabledOnly), c.result) << c.tasks.size();
        EXPECT_EQ(count, c.count) << c.tasks.size();
    }
}

TEST(SortQIVTasksTest, SortsByNumberKeepingTheObjects) {
    TQIV_TaskList list;
    Fill(list, {{5, 1}, {2, 0}, {7, 1}, {0, 1}});
    TQIV_OneTask* first = &list.GetQIV_Task(0);
    SortQIVTasks(list);
    std::vector<int> numbers;
    for (int i = 0; i < list.GetQIV_TaskCount(); ++i)
        numbers.push_back(list.GetQIV_Task(i).Task_Number);
    EXPECT_EQ(numbers, (std::vector<int>{0, 2, 5, 7}));
    EXPECT_EQ(&list.GetQIV_Task(0), first);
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
        EXPECT_EQ(t.Task_State, (i == 0 || i == 2) ? 1 : 0) << i;
        EXPECT_DOUBLE_EQ(t.Task_DateTime, (i == 0 || i == 2) ? 1.0 : 9.5) << i;
    }
}

TEST(FillQIVTaskSlotsTest, CreatesTaskListsFromTheParameterRecords) {
    Tqiv qiv;
    qiv.QIV_TaskListsClear();
    qiv.AddQIV_para(std::make_unique<TQIV_para>());
    qiv.GetQIV_para(1).QIV_Type = 9;
    qiv.GetQIV_para(1).Address_No = 2;
    EXPECT_TRUE(FillQIVTaskSlots(qiv, 1, 2.0));
    ASSERT_EQ(qiv.GetQIV_TaskListCount(), 2);
    EXPECT_EQ(qiv.GetQIV_TaskList(1).QIV_Type, 9);
    EXPECT_EQ(qiv.GetQIV_TaskList(1).Address_No, 2);
    EXPECT_EQ(qiv.GetQIV_TaskList(1).QIV_TaskCount(), 8);
    EXPECT_EQ(qiv.GetQIV_TaskList(0).QIV_TaskCount(), 0);
    EXPECT_THROW(FillQIVTaskSlots(qiv, 2, 2.0), EListError);
}

}  // namespace
}  // namespace kav::cfg
