#pragma once
// The worker's requests of the receiving-card connection send and of the single-card send; both take
// a TScreenSendRequest.
#include "config/link/search/controller_lookup.h"

namespace kav::link {

struct TWorkerJob;
struct TMfcMonitorState;

// SendType_Rxc_SPARA: the whole system when the device areas are computed or AllSend is set, else the
// chosen port.
bool RunSystemParamsRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&);
// SendType_Rxc_AloneParas.
bool RunSingleCardRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&);

}  // namespace kav::link
