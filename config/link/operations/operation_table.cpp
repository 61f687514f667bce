#include "config/link/operations/operation_table.h"

#include "config/link/flashsave/rxc_flash_save.h"

namespace kav::link {
namespace {

using TOperationRunner = bool (*)(TWorkerJob& job, const TControllerLookup& catalog);

struct TOperationLine {
    cfg::TSendType kind;
    TOperationRunner run;
};

// clang-format off
constexpr TOperationLine kOperations[] = {
    {cfg::SendType_RamToFlash, &RunSaveRxcParamsRequest},
};
// clang-format on

}  // namespace

void RegisterLinkOperations(TCommunicateThread& worker, const TControllerLookup& catalog) {
    for (const TOperationLine& line : kOperations) {
        worker.RegisterOperation(line.kind,
                                 [run = line.run, catalog](TWorkerJob& job) { return run(job, catalog); });
    }
}

}  // namespace kav::link
