#pragma once
// Switching the screen on or off (black): at the sending devices, or at the receiving cards behind a
// gigabit network card, and the same state to the multi-function cards' power outputs. The caller
// holds the open link.
#include <cstdint>
#include <string>

#include "config/link/commands/command_primitives.h"
#include "config/link/search/controller_lookup.h"
#include "config/model/common/records.h"
#include "config/model/screen/tx.h"

namespace kav::link {

inline constexpr uint8_t kSwitchOffValue = 0x04;  // in the two-bit state field shared with the lock

// One control write: register 0, mask 0x06, value 0x04 when off, else 0.
bool WriteSwitchFlag(TCommandCall& call, uint16_t replyAddr, bool on);

bool SendSwitchStatus(TCommandCall& call, const TControllerLookup& catalog, const std::string& prefix,
                      const cfg::TTx& tx, const cfg::tag_MfcConfig& settings, bool on);

}  // namespace kav::link
