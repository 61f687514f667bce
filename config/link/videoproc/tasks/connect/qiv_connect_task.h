#pragma once
// The connection task (request kind SendType_QIV_Connecting): identifies device 1, looks its model up
// in the device-profile catalog, searches the devices cascaded behind it when the model allows, and
// reads every device's parameter block and, when the model keeps them, its schedule. Each record goes
// to the window at once as a data report.
#include <cstdint>

#include "config/link/videoproc/protocol/exchange/qiv_call.h"
#include "config/link/videoproc/tasks/connect/qiv_task_blocks.h"
#include "config/link/worker/worker_request.h"

namespace kav::vp {

// Parameters in the block of a protocol generation (0: 69, 1 and 2: 172, 3: 192); 0 for another.
std::uint16_t QIVParameterCount(std::uint16_t protocol);

// Runs on the worker thread; `request.MessageStr` is the text shown with the progress suffixes. True
// when every step succeeded; otherwise the link's SendResult tells why (seQIVTypeErr, seUnableSetup,
// seQIVReadErr).
bool RunQIVConnectTask(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request);

}  // namespace kav::vp
