#pragma once
// The register write task as a line of the worker's task table.
#include "config/link/videoproc/protocol/exchange/qiv_call.h"
#include "config/link/videoproc/tasks/connect/qiv_task_blocks.h"
#include "config/link/worker/worker_request.h"

namespace kav::vp {

bool RunQIVWriteComParaLine(TQIVCall& call, const TQIVTaskBlocks& blocks,
                            const link::TWorkerRequest& request);

}  // namespace kav::vp
