#pragma once
// The firmware update of the sending cards (or video processors) on the link: the image is checked,
// the boot loader of every device checked, and the devices are programmed from the last found to the
// first, each restarted after its programming.
#include <cstdint>
#include <span>
#include <string>

#include "config/link/commands/command_primitives.h"
#include "config/link/search/controller_lookup.h"
#include "config/model/common/enums.h"

namespace kav::link {

inline constexpr uint32_t kTxcUpdateReplyWaitMs = 800;
inline constexpr uint32_t kTxcRestartWaitMs = 10000;
inline constexpr uint32_t kTxcRestartWaitVsm1Ms = 25000;

// The wait after a device's restart: only the first device (restarted last) waits.
uint32_t TxcRestartWaitMs(int64_t vsm, bool firstDevice);

bool UpdateTxcFirmware(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                       cfg::TFirmwareType kind, std::span<const uint8_t> image);

}  // namespace kav::link

namespace kav::link {
struct TWorkerJob;
// Request SendType_Txc_Firmware with a TFirmwareRequest.
bool RunTxcFirmwareRequest(TWorkerJob& job, const TControllerLookup& catalog);
}  // namespace kav::link
