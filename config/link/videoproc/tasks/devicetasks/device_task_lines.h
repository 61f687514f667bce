#pragma once
// The VGA-DDC, test pattern and clock tasks as lines of the worker's task table.
#include "config/link/videoproc/protocol/exchange/qiv_call.h"
#include "config/link/videoproc/tasks/connect/qiv_task_blocks.h"
#include "config/link/worker/worker_request.h"

namespace kav::vp {

bool RunQIVVgaLine(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request);
bool RunQIVTestPatternLine(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request);
bool RunQIVTimingLine(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request);

}  // namespace kav::vp
