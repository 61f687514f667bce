#pragma once
// The firmware update for a worker request of kind SendType_QIV_UpdateFirmware.
#include "config/link/videoproc/protocol/exchange/qiv_call.h"
#include "config/link/videoproc/tasks/connect/qiv_task_blocks.h"
#include "config/link/worker/worker_request.h"

namespace kav::vp {

// The request carries a TQIVDataRequest: the package bytes, the expected model type, the device number
// and the apply-to-all flag. A request without them fails with seSendError.
bool RunQIVUpdateFirmwareTask(TQIVCall& call, const TQIVTaskBlocks& blocks,
                              const link::TWorkerRequest& request);

}  // namespace kav::vp
