#pragma once
// Saving receiving-card parameters to flash: every receiving card of every port copies the chosen
// parameter blocks from its memory into its flash, one port at a time through the port's all-cards
// address. The caller holds the open link.
#include <string>

#include "config/link/commands/command_primitives.h"
#include "config/link/search/controller_lookup.h"

namespace kav::link {

// `blocks`: the eleven block flags (MPARA, SPARA, DPARA, USER, GAM_R, GAM_G, GAM_B, STable, ETable,
// RSTable, RowOrder), saved in that order.
bool SaveRxcParamsToFlash(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                          const TBlockFlags& blocks);

}  // namespace kav::link

namespace kav::link {
struct TWorkerJob;
// The worker's request SendType_RamToFlash: the blocks of its TSaveBlocksRequest, labelled with the
// request's step text.
bool RunSaveRxcParamsRequest(TWorkerJob& job, const TControllerLookup& catalog);
}  // namespace kav::link
