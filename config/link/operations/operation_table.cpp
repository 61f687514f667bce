/*
 * Connects each request kind the communication worker can receive to the function that carries it
 * out. The table pairs a send type with a runner, and registration walks it once, wrapping each
 * runner in a closure that the worker calls with a job. All closures share one context, so the
 * controller lookup and the multi-function card monitor state outlive single requests. Functions
 * that take fewer arguments are adapted in the table, so every line has the same call signature. A
 * runner's bool result goes back to the worker unchanged.
 */
#include "config/link/operations/operation_table.h"

#include <memory>

#include "config/link/debugsend/debug_sender.h"
#include "config/link/defaults/defaults_request.h"
#include "config/link/edid3d/edid_3d.h"
#include "config/link/firmwarelist/rxc_firmware_lists.h"
#include "config/link/flashsave/rxc_flash_save.h"
#include "config/link/fwupdate/mfc_firmware_update.h"
#include "config/link/fwupdate/rxc_firmware_update.h"
#include "config/link/fwupdate/txc_firmware_update.h"
#include "config/link/mfc/mfc_requests.h"
#include "config/link/readback/config_readback.h"
#include "config/link/rxcmode/rxc_mode.h"
#include "config/link/screensend/screen_requests.h"
#include "config/link/smartscan/smart_requests.h"
#include "config/link/statistics/comm_statistics.h"
#include "config/link/sysparams/send_device_params.h"
#include "config/link/sysparams/sysparams_requests.h"

namespace kav::link {
namespace {

// What the operations share across requests; owned by the registered operations, used on the worker
// thread only.
struct TOperationContext {
    // Held by value: the runners get a reference into this context, so it stays valid for as long
    // as a registered closure holds the context.
    TControllerLookup catalog;
    // One state for all operations, value-initialized at registration and then kept from job to
    // job. It has no lock of its own, so a runner must not hand it to another thread.
    TMfcMonitorState monitor;
};

using TOperationRunner = bool (*)(TWorkerJob& job, const TControllerLookup& catalog,
                                  TMfcMonitorState& monitor);

// Adapts a two-argument request to the TOperationRunner signature by ignoring the monitor. The
// lambdas in the table do the same for other requests.
bool SaveRxcParams(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&) {
    return RunSaveRxcParamsRequest(job, catalog);
}

// One request kind and its runner. The runner is a plain function pointer, which keeps the table
// constexpr but means that a lambda placed in it may not capture anything; whatever an operation
// needs has to arrive through its three parameters. Two kinds may name the same runner, as
// SendType_Rxc_DAReverse and SendType_Rxc_OEReverse do with RunPolaritySendRequest. A new
// operation needs only a new line here.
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
    {cfg::SendType_Rxc_Scan,          &RunScanSendRequest},
    {cfg::SendType_Scan_RamToFlash,   &RunScanSaveRequest},
    {cfg::SendType_PWM_RamToFlash,    &RunPwmSendRequest},
    {cfg::SendType_Rxc_DAReverse,     &RunPolaritySendRequest},
    {cfg::SendType_Rxc_OEReverse,     &RunPolaritySendRequest},
    {cfg::SendType_Rxc_RGBMux,        &RunRgbMuxSendRequest},
    {cfg::SendType_Rxc_DPARAS,        &RunDisplaySendRequest},
    {cfg::SendType_Rxc_RSTable,       &RunDisplaySendRequest},
    {cfg::SendType_DPARA_RamToFlash,  &RunDisplaySaveRequest},
    {cfg::SendType_Rxc_Gamma,         &RunGammaSendRequest},
    {cfg::SendType_Txc_Version,       &RunTxcVersionRequest},
    {cfg::SendType_Rxc_Version,       &RunRxcVersionRequest},
    {cfg::SendType_TxcRxc_Version,    &RunAllVersionRequest},
    {cfg::SendType_Rxc_SPARA,         &RunSystemParamsRequest},
    {cfg::SendType_Rxc_AloneParas,    &RunSingleCardRequest},
    {cfg::SendType_Txc_SetArea,       &RunSendDeviceParamsRequest},
    {cfg::SendType_Default_Parameters, &RunDefaultParamsRequest},
    {cfg::SendType_SmartScan0,        &RunSmartScanResetRequest},
    {cfg::SendType_SmartScan1,        &RunSmartScanChipRequest},
    {cfg::SendType_SmartScan2,        &RunSmartScanDaRequest},
    {cfg::SendType_SmartScan3,        &RunSmartScanOeRequest},
    {cfg::SendType_SmartScan4,        &RunSmartScanRgbMuxRequest},
    {cfg::SendType_SmartScan5,        &RunSmartScanModuleRequest},
    {cfg::SendType_SmartScan6,        &RunSmartScanRowsRequest},
    {cfg::SendType_SmartScan7,        &RunSmartScanExitRequest},
    {cfg::SendType_SmartScan8,        &RunSmartScanSaveRequest},
    {cfg::SendType_Txc_RxcMode,       [](TWorkerJob& j, const TControllerLookup& c, TMfcMonitorState&) { return RunRxcModeRequest(j, c); }},
    {cfg::SendType_Txc_EDID,          [](TWorkerJob& j, const TControllerLookup& c, TMfcMonitorState&) { return RunEdidRequest(j, c); }},
    {cfg::SendType_Txc_ResetEDID,     [](TWorkerJob& j, const TControllerLookup& c, TMfcMonitorState&) { return RunResetEdidRequest(j, c); }},
    {cfg::SendType_Txc_3D,            [](TWorkerJob& j, const TControllerLookup& c, TMfcMonitorState&) { return Run3DRequest(j, c); }},
    {cfg::SendType_Comm_Statistics_Play, [](TWorkerJob& j, const TControllerLookup& c, TMfcMonitorState&) { return RunStartStatisticsRequest(j, c); }},
    {cfg::SendType_Comm_Statistics_Stop, [](TWorkerJob& j, const TControllerLookup& c, TMfcMonitorState&) { return RunStopStatisticsRequest(j, c); }},
    {cfg::SendType_ReadComm_Statistics,  [](TWorkerJob& j, const TControllerLookup& c, TMfcMonitorState&) { return RunReadStatisticsRequest(j, c); }},
    {cfg::SendType_Txc_Firmware,      [](TWorkerJob& j, const TControllerLookup& c, TMfcMonitorState&) { return RunTxcFirmwareRequest(j, c); }},
    {cfg::SendType_Rxc_Firmware,      [](TWorkerJob& j, const TControllerLookup& c, TMfcMonitorState&) { return RunRxcFirmwareRequest(j, c); }},
    {cfg::SendType_Mfc_Firmware,      [](TWorkerJob& j, const TControllerLookup& c, TMfcMonitorState&) { return RunMfcFirmwareRequest(j, c); }},
    {cfg::SendType_ReadBack,          [](TWorkerJob& j, const TControllerLookup& c, TMfcMonitorState&) { return RunReadBackRequest(j, c); }},
    {cfg::SendType_Debug,             [](TWorkerJob& j, const TControllerLookup&, TMfcMonitorState&) { return RunDebugRequest(j); }},
};
// clang-format on

}  // namespace

// The worker must exist before this call, and a kind that has no table line gets no operation from
// here.
void RegisterLinkOperations(TCommunicateThread& worker, const TControllerLookup& catalog) {
    // Created once, before the loop. Building it inside the loop would give each kind its own
    // monitor state, and one multi-function card request could no longer see what another left
    // there.
    auto context = std::make_shared<TOperationContext>(TOperationContext{catalog, {}});
    for (const TOperationLine& line : kOperations) {
        // The function pointer and the shared pointer are both captured by value, so the closure
        // depends on neither the loop variable nor this function's locals. The context is freed
        // when the last closure holding it is destroyed.
        worker.RegisterOperation(line.kind, [run = line.run, context](TWorkerJob& job) {
            return run(job, context->catalog, context->monitor);
        });
    }
}

}  // namespace kav::link
