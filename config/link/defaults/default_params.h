#pragma once
// Putting the receiving cards of a screen back to the defaults of their driver chip: the firmware of
// location 0 made the running one (restarting the cards that switched), the default parameter blocks
// written, optionally saved, and a final control write. Also the two smart-scan steps built on it.
#include <cstdint>
#include <string>

#include "config/link/cardblocks/block_written.h"
#include "config/link/commands/command_primitives.h"
#include "config/link/search/controller_lookup.h"
#include "config/model/scan/scan_library.h"
#include "config/model/screen/rxc_dpara.h"
#include "config/model/screen/tx.h"

namespace kav::link {

// The three values of the position block the default writes give: maximum extent, height, width.
struct TDefaultSpara {
    uint16_t maxExtent = 128;
    uint16_t height = 96;
    uint16_t width = 128;
};

// What the full write is given besides the addressed packet.
struct TFullWriteArgs {
    const cfg::TTx& tx;
    int screenIndex = 0;
    bool full = true;
    bool showProgress = false;
    bool save = false;
    TDefaultSpara spara;
    uint8_t routeSeq = 1;
    const cfg::TRxc_DPARA& dpara;
    bool versionBit = false;
    const cfg::ScanJson& scan;
};

// Every parameter block to the destination (a card or a broadcast): 13 steps (11 without the full
// part), 11 more with the save.
bool WriteFullRxcParameters(TCommandCall& call, uint16_t expectedSrc, const TFullWriteArgs& args);

// The options of the port procedure.
struct TDefaultsRun {
    cfg::TTx& tx;
    int screenIndex = 0;
    bool full = true;
    bool save = true;
    bool portWide = false;
    uint8_t defaultScan = 16;
    TDefaultSpara spara;
    std::string stepText;
    TBlockWritten& written;
};

bool ApplyDefaultParameters(TCommandCall& call, const TControllerLookup& catalog, const TDefaultsRun& run,
                            const cfg::tag_PortCardInfo& port, uint16_t lastCard, uint16_t deviceAddress,
                            bool& needsRepower);

// Request kind 15 for one screen.
bool SendDefaultParameters(TCommandCall& call, const TControllerLookup& catalog, const TDefaultsRun& run,
                           bool warnMixed, bool force);

// Smart-scan step 0: the defaults on the first port with receiving cards of the first sending device.
bool SmartScanResetDefaults(TCommandCall& call, const TControllerLookup& catalog, cfg::TTx& tx,
                            uint8_t defaultScan, TBlockWritten& written);

}  // namespace kav::link
