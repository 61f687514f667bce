#pragma once
// Helpers of the video-processor schedules: ordering, the next free task number and the filling of
// the eight task slots.
#include <array>
#include <cstdint>
#include <span>

#include "config/model/qiv/qiv.h"
#include "config/model/qiv/qiv_records.h"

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

// The bytes of one task as the device keeps them: 0 state, 1 repeat cycle, 2-3 year (little-endian),
// 4 month, 5 day, 6 hour, 7 minute, 8 second, 9 weekday bits, 10-11 the further repeat bytes, 12 the
// action, 13 its argument (only for actions 0, 1, 2; else 0).
inline constexpr std::size_t kQIVTaskDataSize = 14;
std::array<std::uint8_t, kQIVTaskDataSize> EncodeQIVTaskData(const TQIV_OneTask& task);

// The start date and time of bytes 2-8 (milliseconds 0). A date the calendar refuses gives day 0
// (1899-12-30) and a refused time of day gives midnight, so that one bad entry cannot stop an import.
TDateTime DecodeQIVTaskDateTime(std::span<const std::uint8_t> data);

// Makes sure device n has a task list (missing lists up to n take the type and address of the
// parameter record of the same index, or the defaults when there is none), empties it, and adds one
// task for each of the first Task_Count entries whose data holds more than 12 bytes and whose state
// byte is not 0.
void StoreQIVSchedule(Tqiv& qiv, const tag_QIVSchedule& schedule, std::int32_t n);

}  // namespace kav::cfg
