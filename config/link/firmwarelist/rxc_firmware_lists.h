#pragma once
// Reading the firmware lists of receiving cards for the receiving-card firmware page: behind every
// sending device found, the chosen card of its first port reports the images it holds, one report a
// list entry.
#include <cstdint>
#include <string>

#include "config/link/commands/command_primitives.h"
#include "config/link/search/controller_lookup.h"
#include "config/link/worker/worker_request.h"

namespace kav::link {

// The request's data: the card to read on each device's first port (0 the first card).
struct TFirmwareListRequest {
    uint32_t ReadCard = 0;
};

// Sending cards and video processors only; on another link there is nothing to read and the result
// is true. Each entry goes to the call's window as report kind 8 with a copy of its tag_FirmwareInfo.
// A failed read ends the walk with false after the device's route bit is cleared.
bool ReadRxcFirmwareLists(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                          uint32_t readCard);

// The worker's request; a request without its data reads the first card.
bool RunRxcFirmwareListRequest(TWorkerJob& job, const TControllerLookup& catalog);

}  // namespace kav::link
