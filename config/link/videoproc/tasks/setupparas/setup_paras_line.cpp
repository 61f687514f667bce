/*
 * Runs the setup request inside the shared write-task runner: the runner supplies the task
 * environment, the lambda adds the request it was called with.
 */
#include "config/link/videoproc/tasks/setupparas/setup_paras_line.h"

#include "config/link/videoproc/tasks/screenwrite/qiv_write_task_lines.h"
#include "config/link/videoproc/tasks/setupparas/setup_paras_task.h"

namespace kav::vp {

bool RunQIVSetupParasLine(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request) {
    return RunQIVWriteTaskLine(call, blocks,
                               [&](QIVTaskEnv& env) { return RunQIVSetupParasRequest(env, request); });
}

}  // namespace kav::vp
