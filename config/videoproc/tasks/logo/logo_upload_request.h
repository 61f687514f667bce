#pragma once
// The logo upload for a worker request of kind SendType_QIV_LOGO.
#include "config/link/worker/worker_request.h"
#include "config/videoproc/protocol/exchange/qiv_call.h"
#include "config/videoproc/tasks/connect/qiv_task_blocks.h"

namespace kav::vp {

// The request carries a TQIVParasRequest with the console's parameter record (device number, expected
// model, logo type and file) and the apply-to-all flag. A request without it fails with seqivSetupErr.
bool RunQIVLogoTask(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request);

}  // namespace kav::vp
