#pragma once
// The receiving-card connection written to the controllers: every numbered card of a port gets its
// position block, channel map, data offsets and doors, saved to its flash; before a port is written
// the cards found on its cable are counted against those the configuration needs, and the operator
// may go on with the cards that are there. The whole-system send also writes the sending cards' areas
// and ends with the configuration backup.
#include <cstdint>
#include <string>

#include "config/link/commands/command_primitives.h"
#include "config/link/search/controller_lookup.h"
#include "config/model/common/records.h"
#include "config/model/screen/tx.h"

namespace kav::link {

// Cards numbered 1 .. count of the port; the final control write expects its reply from `lastCard`.
bool SendSparaToPortCards(TCommandCall& call, cfg::TTx& tx, int screenIndex, const std::string& prefix,
                          uint16_t lastCard, const cfg::tag_PortCardInfo& port, uint16_t sizeValue,
                          uint32_t count);

// The port of the link's CurTxcOrd and CurPortOrd, for send-device areas set by hand.
bool SendPortSystemParameters(TCommandCall& call, const TControllerLookup& catalog, const std::string& prefix,
                              cfg::TTx& tx, int screenIndex);

// Every screen on every sending device, with the devices' areas, the screen lock around the writes
// and the configuration backup at the end.
bool SendSystemParameters(TCommandCall& call, const TControllerLookup& catalog, const std::string& prefix,
                          cfg::TTx& tx, int screenIndex);

}  // namespace kav::link
