#include "config/model/qiv/qiv_schedule.h"

namespace kav::cfg {

namespace {

constexpr std::int32_t kTaskSlots = 8;

void Swap(TQIV_OneTask& a, TQIV_OneTask& b) {
    TQIV_OneTask keep(0, 0, 0.0);
    keep.Assign(a);
    a.Assign(b);
    b.Assign(keep);
}

}  // namespace

void SortQIVTasks(TQIV_TaskList& list) {
    const int n = list.GetQIV_TaskCount();
    for (int pass = 0; pass + 1 < n; ++pass) {
        for (int i = 0; i + 1 < n - pass; ++i) {
            if (list.GetQIV_Task(i).Task_Number > list.GetQIV_Task(i + 1).Task_Number) {
                Swap(list.GetQIV_Task(i), list.GetQIV_Task(i + 1));
            }
        }
    }
}

bool CheckQIVTaskSequence(TQIV_TaskList& list, std::int32_t& count, bool enabledOnly) {
    SortQIVTasks(list);
    count = 0;
    const int n = list.GetQIV_TaskCount();
    if (n == 0) return true;
    if (n >= kTaskSlots) return false;
    for (int i = 0; i < n; ++i) {
        const TQIV_OneTask& t = list.GetQIV_Task(i);
        if (t.Task_Number != count) break;
        if (enabledOnly && t.Task_State == 0) break;
        ++count;
    }
    return count < kTaskSlots;
}

bool FillQIVTaskSlots(Tqiv& qiv, std::int32_t n, TDateTime now) {
    if (qiv.GetQIV_TaskListCount() == 0) {
        for (int i = 0; i <= n; ++i) {
            auto list = std::make_unique<TQIV_TaskList>();
            list->QIV_Type = qiv.GetQIV_para(i).QIV_Type;
            list->Address_No = qiv.GetQIV_para(i).Address_No;
            qiv.AddQIV_TaskList(std::move(list));
        }
    }
    TQIV_TaskList& list = qiv.GetQIV_TaskList(n);
    std::int32_t count = 0;
    while (CheckQIVTaskSequence(list, count, false)) {
        auto task = std::make_unique<TQIV_OneTask>(static_cast<std::uint8_t>(count), 0, now);
        bool replaced = false;
        for (int i = 0; i < list.GetQIV_TaskCount(); ++i) {
            if (list.GetQIV_Task(i).Task_Number == count) {
                list.GetQIV_Task(i).Assign(*task);
                replaced = true;
                break;
            }
        }
        if (!replaced) list.AddQIV_Task(std::move(task));
    }
    return true;
}

}  // namespace kav::cfg
