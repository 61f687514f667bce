#pragma once
// The worker's requests on the multi-function cards: their data and the runners the operation table
// registers.
#include <cstdint>

#include "config/link/mfc/mfc_operations.h"
#include "config/link/worker/worker_request.h"

namespace kav::link {

// The data of a multi-function-card request: the library's card settings and, for the configuration
// and relay requests, the screen configuration (not owned; kept alive by the caller) and screen.
struct TMfcRequest {
    cfg::tag_MfcConfig Settings;
    const cfg::TTx* Tx = nullptr;
    uint32_t ScreenOrd = 0;
};

bool RunMfcConfigRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState& monitor);
bool RunMfcMonitorRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState& monitor);
bool RunMfcRelaysRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState& monitor);
bool RunMfcReadAllRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState& monitor);
bool RunMfcVersionsRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState& monitor);
bool RunMfcDefaultsRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState& monitor);

}  // namespace kav::link
