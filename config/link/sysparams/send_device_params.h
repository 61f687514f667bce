#pragma once
// The sending devices' own settings written to every device found: its area, its output control, the
// save of its block 0 and the configuration backup, with the screen locked around the writes.
#include <string>

#include "config/link/commands/command_primitives.h"
#include "config/link/search/controller_lookup.h"
#include "config/model/screen/tx.h"

namespace kav::link {

bool WriteSendDeviceParameters(TCommandCall& call, const TControllerLookup& catalog, const std::string& text,
                               const cfg::TTx& tx);

struct TWorkerJob;
struct TMfcMonitorState;
// SendType_Txc_SetArea, with a TScreenSendRequest naming the configuration.
bool RunSendDeviceParamsRequest(TWorkerJob& job, const TControllerLookup& catalog, TMfcMonitorState&);

}  // namespace kav::link
