#pragma once
// Reading the firmware versions of one video processor for the console's firmware page: the
// processor (MCU), its bar code, its built-in sending cards, its DSPs and FPGAs, as far as the
// connected model has them. A part that does not answer is marked failed in the record and the others
// are still read; the record goes to the console as data report 11.
#include <cstdint>
#include <string>

#include "config/link/videoproc/tasks/connect/qiv_task_blocks.h"
#include "config/link/videoproc/tasks/screenwrite/qiv_task_support.h"
#include "config/link/worker/worker_request.h"

namespace kav::vp {

// The request: device n, the model the console expects there, and the console's apply-to-all flag.
struct QIVReadVersion {
    std::uint8_t device = 1;
    std::uint16_t type = 0;
    bool applyAll = false;
};

// Runs on the worker thread. True when the device answered as the expected model and accepts
// parameter setting; false with seQIVTypeErr for no answer or another model (nothing else is read),
// with seUnableSetup after the report when the device forbids setting, and with the identification's
// result, without reading or reporting anything more, for an apply-to-all request.
bool RunQIVReadVersionTask(QIVTaskEnv& env, const std::string& messageStr, const QIVReadVersion& request);

// The task for a worker request: device, model and apply-to-all flag from its TQIVItemRequest. A
// request without one fails with nothing sent.
bool RunQIVReadVersionRequest(QIVTaskEnv& env, const link::TWorkerRequest& request);
// The task as a line of the worker's task table (request kind SendType_QIV_ReadVersion).
bool RunQIVReadVersionLine(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request);

}  // namespace kav::vp
