#pragma once
// The receiving-card mode of the sending devices: every found device is switched to the firmware
// location of the configuration's receiving-card brand. The mode is recorded in the device's flash,
// the boot selection rewritten and the device restarted.
#include <array>
#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "config/link/commands/command_primitives.h"
#include "config/link/search/controller_lookup.h"

namespace kav::cfg {
class TTx;
}

namespace kav::link {

inline constexpr uint8_t kFcgModeMark = 0xAA;
inline constexpr uint32_t kRxcModeRestartWaitMs = 10000;

// The mode record: 0xAA, the location value and the value XOR 0xAA.
std::array<uint8_t, 3> FcgModeRecord(uint8_t location);

// Erases the one sector at the entry's Fcg_Mode_Addr and writes the mode record there.
bool WriteFcgModeFlag(TCommandCall& call, uint16_t expectedSrc, bool showProgress, uint8_t location,
                      pugi::xml_node controller, const std::string& eraseText, const std::string& writeText);

// Request SendType_Txc_RxcMode.
bool SetTxcRxcMode(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                   const cfg::TTx& tx);

}  // namespace kav::link

namespace kav::link {
struct TWorkerJob;
// The worker's runner: the screen configuration comes as the request's TFirmwareRequest::Tx or
// TScreenRequest::Tx.
bool RunRxcModeRequest(TWorkerJob& job, const TControllerLookup& catalog);
}  // namespace kav::link
