#pragma once
// The worker's request SendType_Default_Parameters, with a TScreenSendRequest naming the screen.
#include "config/link/search/controller_lookup.h"

namespace kav::link {

struct TWorkerJob;
struct TMfcMonitorState;

bool RunDefaultParamsRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&);

}  // namespace kav::link
