#pragma once
// The logo upload for a worker request of kind SendType_QIV_LOGO.
#include "config/link/videoproc/protocol/exchange/qiv_call.h"
#include "config/link/videoproc/tasks/connect/qiv_task_blocks.h"
#include "config/link/worker/worker_request.h"

namespace kav::vp {

// The request carries a TQIVParasRequest with the console's parameter record (device number, expected
// model, logo type and file) and the apply-to-all flag. A request without it fails with seqivSetupErr.
bool RunQIVLogoTask(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request);

}  // namespace kav::vp
