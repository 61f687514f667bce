/*
 * Adapts the register write to the worker's task table: the shared line runner supplies the task
 * environment, and the callback passes it on with the request.
 */
#include "config/link/videoproc/tasks/regwrite/write_com_para_line.h"

#include "config/link/videoproc/tasks/regwrite/write_com_para_task.h"
#include "config/link/videoproc/tasks/screenwrite/qiv_write_task_lines.h"

namespace kav::vp {

bool RunQIVWriteComParaLine(TQIVCall& call, const TQIVTaskBlocks& blocks,
                            const link::TWorkerRequest& request) {
    return RunQIVWriteTaskLine(call, blocks,
                               [&](QIVTaskEnv& env) { return RunQIVWriteComParaRequest(env, request); });
}

}  // namespace kav::vp
