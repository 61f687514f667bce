#pragma once
// The firmware update for a worker request of kind SendType_QIV_UpdateFirmware.
#include "config/link/worker/worker_request.h"
#include "config/videoproc/protocol/exchange/qiv_call.h"
#include "config/videoproc/tasks/connect/qiv_task_blocks.h"

namespace kav::vp {

// The request carries a TQIVDataRequest: the package bytes, the expected model type, the device number
// and the apply-to-all flag. A request without them fails with seSendError.
bool RunQIVUpdateFirmwareTask(TQIVCall& call, const TQIVTaskBlocks& blocks,
                              const link::TWorkerRequest& request);

}  // namespace kav::vp
