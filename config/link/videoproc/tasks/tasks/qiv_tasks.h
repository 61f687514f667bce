#pragma once
// The video-processor tasks of the communication worker: one line per request kind in qiv_tasks.cpp.
// Registered once when the library starts.
#include "config/link/videoproc/protocol/exchange/qiv_call.h"
#include "config/link/videoproc/protocol/state/qiv_state.h"
#include "config/link/videoproc/tasks/connect/qiv_task_blocks.h"
#include "config/link/worker/communicate_thread.h"
#include "config/link/worker/worker_request.h"

namespace kav::vp {

// A task: runs on the worker thread with the call (link, request frame, status record, shared state,
// window), the building blocks and the request; true when every step succeeded, else the cause is
// left in the link's SendResult.
using TQIVTaskRunner = bool (*)(TQIVCall& call, const TQIVTaskBlocks& blocks,
                                const link::TWorkerRequest& request);

// Registers every task of the table with the worker, running on `blocks`. `state` outlives the
// worker. A task whose blocks are not all given is left out (its requests end as the worker ends a
// kind without a task); returns how many tasks were registered.
int RegisterQIVTasks(link::TCommunicateThread& worker, TQIVSharedState& state, TQIVTaskBlocks blocks);

// Runs one task for a worker job as the registered operations do: QIVRequestRunning is set while
// it runs and the status record's message flag is cleared first.
bool RunQIVTask(TQIVTaskRunner run, link::TWorkerJob& job, TQIVSharedState& state,
                const TQIVTaskBlocks& blocks);

}  // namespace kav::vp
