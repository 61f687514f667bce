#pragma once
// The parameter setup task as a line of the worker's task table.
#include "config/link/worker/worker_request.h"
#include "config/videoproc/protocol/exchange/qiv_call.h"
#include "config/videoproc/tasks/connect/qiv_task_blocks.h"

namespace kav::vp {

bool RunQIVSetupParasLine(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request);

}  // namespace kav::vp
