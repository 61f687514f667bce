#pragma once
// Sending a screen's scan setup: every receiving card of the screen is checked to run the firmware
// its driver chip needs (switched and restarted when not), then the module-parameter block and the
// scan tables go to the port's cards, at once through the port broadcast when the configuration has
// one screen, card by card otherwise, and a final control write makes the cards take them.
#include <cstdint>
#include <filesystem>
#include <string>

#include "config/link/cardblocks/block_written.h"
#include "config/link/commands/command_primitives.h"
#include "config/link/search/controller_lookup.h"
#include "config/model/scan/scan_library.h"
#include "config/model/screen/tx.h"

namespace kav::link {

// What every screen-level send is given besides the open link.
struct TScreenSendArgs {
    cfg::TTx& tx;
    int screenIndex = 0;
    const cfg::ScanJson& scan;
    std::string stepText;
    bool save = false;
    TBlockWritten& written;
    std::filesystem::path configFolder;  // the Silan data files
};

// The per-port work; `needsRepower` is set when a card must be powered by hand (nothing written then).
bool SendScanParametersToPort(TCommandCall& call, const TControllerLookup& catalog,
                              const TScreenSendArgs& args, const cfg::tag_PortCardInfo& port,
                              uint16_t deviceAddress, bool& needsRepower);

// The whole screen. The stand-up warning is shown through the guard's prompter before anything is sent.
bool SendScanParameters(TCommandCall& call, const TControllerLookup& catalog, const TScreenSendArgs& args);

}  // namespace kav::link
