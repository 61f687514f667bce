#pragma once
// Smart-scan step 1 on the card under trial: the firmware its scan's driver chip needs made the
// running one (restarting the card when it switched), then the chip's default parameters written and
// put to use.
#include <cstdint>
#include <string>

#include "config/link/commands/command_primitives.h"
#include "config/link/search/controller_lookup.h"
#include "config/model/scan/scan_library.h"
#include "config/model/screen/tx.h"

namespace kav::link {

struct TChipSwitchOutcome {
    bool cardFound = false;
    bool firmwareOk = false;    // the card holds the firmware the chip needs
    bool needsRepower = false;  // it switched and must be powered by hand
    std::string missingText;    // why the firmware is missing
};

// The packet addresses the card; `loadWidth` and `height` shape the position block.
bool SmartScanSwitchChipFirmware(TCommandCall& call, const TControllerLookup& catalog, uint16_t replyAddress,
                                 const cfg::TTx& tx, uint32_t loadWidth, uint16_t height,
                                 const cfg::ScanJson& scan, uint16_t routeAddress,
                                 TChipSwitchOutcome& outcome);

}  // namespace kav::link
