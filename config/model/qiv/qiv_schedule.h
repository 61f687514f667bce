#pragma once
// Helpers of the video-processor schedules: ordering, the next free task number and the filling of
// the eight task slots.
#include <cstdint>

#include "config/model/qiv/qiv.h"

namespace kav::cfg {

// Orders the tasks by ascending Task_Number; tasks are exchanged by copying their contents, so the
// task objects stay in place.
void SortQIVTasks(TQIV_TaskList& list);

// Sorts the list; `count` becomes the number of leading tasks numbered 0, 1, 2, ... without a gap
// (with `enabledOnly`, counting stops also at the first disabled task). True when the list holds
// fewer than 8 tasks and `count` is below 8; an empty list gives 0 and true.
bool CheckQIVTaskSequence(TQIV_TaskList& list, std::int32_t& count, bool enabledOnly);

// Fills device n's task list up to the eight slots 0..7 with disabled tasks dated `now`. Without any
// task list, lists up to index n are first created with the type and address of the parameter
// records. Throws EListError when task lists exist but fewer than n+1.
bool FillQIVTaskSlots(Tqiv& qiv, std::int32_t n, TDateTime now);

}  // namespace kav::cfg
