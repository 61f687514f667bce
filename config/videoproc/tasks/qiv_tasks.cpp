/*
 * Connects the connect and parameter-read tasks to the worker. Registration turns each table line
 * into a closure under its request kind; when the worker runs it, the job's guard, link, packet
 * and status are bundled with the shared state into one call record for the task. The state is
 * captured by reference, so it must outlive the registered operations.
 */
#include "config/videoproc/tasks/qiv_tasks.h"

#include <memory>

#include "config/videoproc/connect/qiv_connect_task.h"
#include "config/videoproc/readparas/qiv_read_paras_task.h"

namespace kav::vp {
namespace {

struct TQIVTaskLine {
    cfg::TSendType kind;
    TQIVTaskRunner run;
};

// Clears QIVRequestRunning however the task ends.
class RequestRunningFlag {
  public:
    explicit RequestRunningFlag(TQIVSharedState& state) : state_(state) { state_.QIVRequestRunning = true; }
    ~RequestRunningFlag() { state_.QIVRequestRunning = false; }
    RequestRunningFlag(const RequestRunningFlag&) = delete;
    RequestRunningFlag& operator=(const RequestRunningFlag&) = delete;

  private:
    TQIVSharedState& state_;
};

// clang-format off
constexpr TQIVTaskLine kQIVTasks[] = {
    {cfg::SendType_QIV_Connecting, &RunQIVConnectTask},
    {cfg::SendType_QIV_ReadParas,  &RunQIVReadParasTask},
};
// clang-format on

}  // namespace

bool RunQIVTask(TQIVTaskRunner run, link::TWorkerJob& job, TQIVSharedState& state,
                const TQIVTaskBlocks& blocks) {
    // Declared before the call record, so the flag is set before the task starts and is cleared on
    // return or exception.
    const RequestRunningFlag running(state);
    TQIVCall call{job.guard, job.link, job.packet, job.status, state, job.wnd()};
    // Cleared first so the task does not start with a message mark from an earlier one.
    call.status.bMessageExist = false;
    return run(call, blocks, job.request);
}

void RegisterQIVTasks(link::TCommunicateThread& worker, TQIVSharedState& state, TQIVTaskBlocks blocks) {
    // Shared by the registered operations; used on the worker thread only.
    auto shared = std::make_shared<const TQIVTaskBlocks>(std::move(blocks));
    for (const TQIVTaskLine& line : kQIVTasks) {
        worker.RegisterOperation(line.kind, [run = line.run, &state, shared](link::TWorkerJob& job) {
            return RunQIVTask(run, job, state, *shared);
        });
    }
}

}  // namespace kav::vp
