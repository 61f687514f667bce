/*
 * Fits the three device tasks to the signature of the worker's task table. Each line hands
 * RunQIVWriteTaskLine a callback that passes the task environment and the worker's request to the
 * matching request function, whose result it returns.
 */
#include "config/link/videoproc/tasks/devicetasks/device_task_lines.h"

#include "config/link/videoproc/tasks/devicetasks/device_tasks.h"
#include "config/link/videoproc/tasks/screenwrite/qiv_write_task_lines.h"

namespace kav::vp {

bool RunQIVVgaLine(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request) {
    // The callback holds `request` by reference, so it may not be used after this call.
    return RunQIVWriteTaskLine(call, blocks, [&](QIVTaskEnv& env) { return RunQIVVgaRequest(env, request); });
}

bool RunQIVTestPatternLine(TQIVCall& call, const TQIVTaskBlocks& blocks,
                           const link::TWorkerRequest& request) {
    return RunQIVWriteTaskLine(call, blocks,
                               [&](QIVTaskEnv& env) { return RunQIVTestPatternRequest(env, request); });
}

bool RunQIVTimingLine(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request) {
    return RunQIVWriteTaskLine(call, blocks,
                               [&](QIVTaskEnv& env) { return RunQIVTimingRequest(env, request); });
}

}  // namespace kav::vp
