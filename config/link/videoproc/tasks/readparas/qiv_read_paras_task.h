#pragma once
// The parameter reading task (request kind SendType_QIV_ReadParas): checks that device n still
// answers with the expected model and still allows parameter setting, then reads its parameter
// block and, as the current device profile allows, its EDID settings, crop settings and schedule,
// each handed to the window as a data report. The request is a link::TQIVItemRequest (device number,
// expected model type, apply-to-all flag).
#include "config/link/videoproc/protocol/exchange/qiv_call.h"
#include "config/link/videoproc/tasks/connect/qiv_task_blocks.h"
#include "config/link/worker/worker_request.h"

namespace kav::vp {

// Runs on the worker thread. True when every read succeeded; otherwise the link's SendResult tells
// why (seQIVTypeErr, seUnableSetup, seQIVReadErr). With the apply-to-all flag the device is only
// identified and checked.
bool RunQIVReadParasTask(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request);

}  // namespace kav::vp
