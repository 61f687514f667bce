#pragma once
// Reading the version records of the sending devices and of the receiving cards behind them, each
// reported to the asking window; while reading, whether the cards agree with each other and with the
// configuration's display mode. Also the check of a port's cards before a broadcast write.
#include <cstdint>
#include <string>
#include <vector>

#include "config/link/commands/command_primitives.h"
#include "config/link/search/controller_lookup.h"
#include "config/model/common/records.h"
#include "config/model/screen/tx.h"

namespace kav::link {

// What the card reads of one operation carry across all its ports.
struct TRxcReadState {
    int mode = -1;  // the display mode of the first card read; -1 none read
    bool mixed = false;
};

// The port's cards one by one into `versions`. `sameType`: every card has the first card's type;
// `allSeries2`: every card speaks protocol series 2 or more. A card that breaks one of them ends the
// walk (with true) unless the matching `goOn` is set.
struct TPortTypeCheck {
    bool allSeries2 = true;
    bool sameType = true;
    std::vector<cfg::tag_ReadVersion> versions;
};
bool CheckPortRxcTypes(TCommandCall& call, const TControllerLookup& catalog,
                       const cfg::tag_PortCardInfo& port, bool goOnAfterSeries, bool goOnAfterType,
                       TPortTypeCheck& check);

bool ReadPortRxcVersions(TCommandCall& call, const TControllerLookup& catalog, const std::string& prefix,
                         const cfg::tag_PortCardInfo& port, bool report, TRxcReadState& state);

bool ReadTxcVersions(TCommandCall& call, const TControllerLookup& catalog, const std::string& prefix);

// `switched`: the configuration's display mode was switched to the one the cards run.
bool ReadRxcVersions(TCommandCall& call, const TControllerLookup& catalog, const std::string& prefix,
                     bool probe, bool warnMixed, bool report, cfg::TTx& tx, bool& switched);

bool ReadAllVersions(TCommandCall& call, const TControllerLookup& catalog, const std::string& prefix,
                     cfg::TTx& tx, bool& switched);

// The devices' controller types and sub-versions read again; the list becomes the searched list.
bool RefreshSearchedTxcTypes(TCommandCall& call, const TControllerLookup& catalog, const std::string& prefix,
                             std::vector<cfg::tag_TxcInfo>& devices, bool cascade);

}  // namespace kav::link
