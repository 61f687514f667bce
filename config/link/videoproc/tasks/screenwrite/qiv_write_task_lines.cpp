/*
 * Connects the worker's task table with the request functions: each line passes a callback to
 * RunQIVWriteTaskLine, which builds the environment and hands it over. The four differ only in the
 * request function they call.
 */
#include "config/link/videoproc/tasks/screenwrite/qiv_write_task_lines.h"

#include "config/link/videoproc/tasks/screenwrite/screen_write_tasks.h"

namespace kav::vp {

bool RunQIVLedScreenLine(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request) {
    // The callback captures the request by reference. That holds because RunQIVWriteTaskLine runs
    // it before returning and does not keep it; a deferred run would need a copy.
    return RunQIVWriteTaskLine(call, blocks,
                               [&](QIVTaskEnv& env) { return RunQIVLedScreenRequest(env, request); });
}

bool RunQIVWindowParasLine(TQIVCall& call, const TQIVTaskBlocks& blocks,
                           const link::TWorkerRequest& request) {
    return RunQIVWriteTaskLine(call, blocks,
                               [&](QIVTaskEnv& env) { return RunQIVWindowParasRequest(env, request); });
}

bool RunQIVCropParasLine(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request) {
    return RunQIVWriteTaskLine(call, blocks,
                               [&](QIVTaskEnv& env) { return RunQIVCropParasRequest(env, request); });
}

bool RunQIVEdidParasLine(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request) {
    return RunQIVWriteTaskLine(call, blocks,
                               [&](QIVTaskEnv& env) { return RunQIVEdidParasRequest(env, request); });
}

}  // namespace kav::vp
