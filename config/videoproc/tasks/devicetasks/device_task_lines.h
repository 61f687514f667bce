#pragma once
// The VGA-DDC, test pattern and clock tasks as lines of the worker's task table.
#include "config/link/worker/worker_request.h"
#include "config/videoproc/protocol/exchange/qiv_call.h"
#include "config/videoproc/tasks/connect/qiv_task_blocks.h"

namespace kav::vp {

bool RunQIVVgaLine(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request);
bool RunQIVTestPatternLine(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request);
bool RunQIVTimingLine(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request);

}  // namespace kav::vp
