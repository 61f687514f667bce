#pragma once
// The worker's smart-scan requests, steps 0 to 8 of the wizard (request kinds 27-35), each with the
// TSmartScanArgs the wizard queues. The worker has addressed the packet to the card under trial.
#include "config/link/search/controller_lookup.h"

namespace kav::link {

struct TWorkerJob;
struct TMfcMonitorState;

bool RunSmartScanResetRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&);   // 0
bool RunSmartScanChipRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&);    // 1
bool RunSmartScanDaRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&);      // 2
bool RunSmartScanOeRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&);      // 3
bool RunSmartScanRgbMuxRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&);  // 4
bool RunSmartScanModuleRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&);  // 5
bool RunSmartScanRowsRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&);    // 6
bool RunSmartScanExitRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&);    // 7
bool RunSmartScanSaveRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&);    // 8

}  // namespace kav::link
