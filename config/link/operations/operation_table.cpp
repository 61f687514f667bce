#include "config/link/operations/operation_table.h"

#include <memory>

#include "config/link/firmwarelist/rxc_firmware_lists.h"
#include "config/link/flashsave/rxc_flash_save.h"
#include "config/link/mfc/mfc_requests.h"

namespace kav::link {
namespace {

// What the operations share across requests; owned by the registered operations, used on the worker
// thread only.
struct TOperationContext {
    TControllerLookup catalog;
    TMfcMonitorState monitor;
};

using TOperationRunner = bool (*)(TWorkerJob& job, const TControllerLookup& catalog,
                                  TMfcMonitorState& monitor);

bool SaveRxcParams(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    return RunSaveRxcParamsRequest(job, catalog);
}

struct TOperationLine {
    cfg::TSendType kind;
    TOperationRunner run;
};

// clang-format off
constexpr TOperationLine kOperations[] = {
    {cfg::SendType_RamToFlash,        &SaveRxcParams},
    {cfg::SendType_Mfc_RAM,           &RunMfcConfigRequest},
    {cfg::SendType_Mfc_ReadRAM2,      &RunMfcMonitorRequest},
    {cfg::SendType_Mfc_IOStatus,      &RunMfcRelaysRequest},
    {cfg::SendType_Mfc_REadRAM0,      &RunMfcReadAllRequest},
    {cfg::SendType_Mfc_Version,       &RunMfcVersionsRequest},
    {cfg::SendType_Mfc_DefaultParas,  &RunMfcDefaultsRequest},
    {cfg::SendType_RxcFirmwareList,   [](TWorkerJob& j, const TControllerLookup& c, TMfcMonitorState&) { return RunRxcFirmwareListRequest(j, c); }},
};
// clang-format on

}  // namespace

void RegisterLinkOperations(TCommunicateThread& worker, const TControllerLookup& catalog) {
    auto context = std::make_shared<TOperationContext>(TOperationContext{catalog, {}});
    for (const TOperationLine& line : kOperations) {
        worker.RegisterOperation(line.kind, [run = line.run, context](TWorkerJob& job) {
            return run(job, context->catalog, context->monitor);
        });
    }
}

}  // namespace kav::link
