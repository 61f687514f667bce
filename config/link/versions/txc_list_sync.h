#pragma once
// Two model updates after a search: the configuration's list of sending cards made to match the
// devices found, and the switch of the display mode to the one the receiving cards run.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "config/model/common/records.h"
#include "config/model/screen/tx.h"
#include "platform/win/prompt.h"

namespace kav::link {

inline constexpr uint16_t kDefaultPortMinWidth = 256;

// The catalog's "Txc_Port_MinWidth" of a controller type: nothing when the type is unknown, 256 when
// the entry has no such attribute.
using TPortMinWidthLookup = std::function<std::optional<uint16_t>(uint16_t controlType)>;
TPortMinWidthLookup LibraryPortMinWidth();

void SyncTxcListWithSearch(cfg::TTx& tx, const std::vector<cfg::tag_TxcInfo>& found,
                           const TPortMinWidthLookup& minWidth);

// `mode`: the display mode the cards run (-1 none read). True when the configuration was switched;
// the text then goes to the status record and into a warning box.
bool AnnounceDisplayModeSwitch(win::Prompter* prompter, cfg::TTx& tx, int mode, cfg::tag_SendStatus& status);

}  // namespace kav::link
