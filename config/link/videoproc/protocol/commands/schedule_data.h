#pragma once
// The schedule on the wire: the 14 bytes of one task, the schedule write image, and the task
// date-time split into its parts.
#include <array>
#include <cstdint>

#include "config/link/videoproc/protocol/commands/param_triples.h"
#include "config/link/videoproc/protocol/commands/request_data.h"
#include "config/model/qiv/qiv_task.h"

namespace kav::vp {

inline constexpr std::size_t kQIVTaskDataLen = 14;

// The parts of a day count since 1899-12-30 (rounded to the second), with the weekday.
QIVDateTime SplitDateTime(cfg::TDateTime value);
// The day count of the parts (seconds exact); the weekday is ignored.
cfg::TDateTime JoinDateTime(const QIVDateTime& t);

// State, cycle, year (16-bit), month, day, hour, minute, second, week, repeat bytes 2 and 3, mode,
// and the mode's argument for modes 0, 1, 2 (else 0).
std::array<std::uint8_t, kQIVTaskDataLen> EncodeTaskData(const cfg::TQIV_OneTask& task);
// Task count, a 4-byte directory entry per task (number, 14, offset from data byte 0), then the
// tasks' bytes in list order.
QIVBytes BuildScheduleWrite(const cfg::TQIV_TaskList& list);

}  // namespace kav::vp
