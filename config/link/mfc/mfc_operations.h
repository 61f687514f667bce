#pragma once
// Operations on the multi-function cards: one walk over the sending devices (or the gigabit port),
// their ports that carry multi-function cards and the cards of each port, with the per-port and
// per-card actions. The caller holds the open link; results are true when everything was acknowledged.
#include <cstdint>
#include <functional>
#include <string>

#include "config/link/commands/command_primitives.h"
#include "config/link/mfc/mfc_blocks.h"
#include "config/link/search/controller_lookup.h"
#include "config/model/common/records.h"
#include "config/model/screen/tx.h"

namespace kav::link {

inline constexpr uint32_t kMfcRestartWaitMs = 10000;

// The level last sent by the automatic brightness of the monitor; owned by the link thread.
struct TMfcMonitorState {
    int LastAutoBrightLevel = -1;
};

// Writes at the packet's destination with the reply from `replyAddr`.
bool WriteMfcRam0Block(TCommandCall& call, uint16_t replyAddr, const cfg::tag_MfcConfig& settings);
bool WriteMfcBrightBlock(TCommandCall& call, uint16_t replyAddr, const cfg::tag_MfcConfig& settings);
bool WriteMfcBrightLevels(TCommandCall& call, uint16_t replyAddr, const cfg::TTx& tx);
// Register 1 with mask = value = the chosen bits.
bool SetMfcApplyBits(TCommandCall& call, uint16_t replyAddr, bool bit2, bool bit1, bool bit0);
// Save command 0x81 for each chosen block, in the order 0, 1, 2.
bool SaveMfcBlocks(TCommandCall& call, uint16_t replyAddr, bool block2, bool block1, bool block0);
// Configuration block, brightness table, apply bits 0 and 1, save blocks 0 and 1.
bool WriteMfcRamConfig(TCommandCall& call, uint16_t replyAddr, const cfg::tag_MfcConfig& settings);
// The default block, apply bits, save of block 0 and a restart of the card (on the gigabit network
// card confirmed by a search of the cards behind it).
bool WriteMfcDefaults(TCommandCall& call, const TControllerLookup& catalog, uint16_t replyAddr,
                      uint16_t routeAddress);

// Per-card actions at the card's address.
bool ReadMfcSensors(TCommandCall& call, uint16_t card, const std::string& cardLabel, TMfcSensorData& data);
bool SetMfcRelays(TCommandCall& call, uint16_t card, const cfg::TMfc& mfc);
bool SwitchMfcPower(TCommandCall& call, uint16_t card, const cfg::tag_MfcConfig& settings, bool on);

// The walks over all multi-function cards.
bool SendMfcConfigToAll(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                        const cfg::tag_MfcConfig& settings, uint32_t screenIndex);
bool MonitorMfcs(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                 const cfg::tag_MfcConfig& settings, cfg::Tx_Mode configuredMode, TMfcMonitorState& state);
bool ReadMfcAll(TCommandCall& call, const TControllerLookup& catalog, const std::string& label);
bool SetMfcRelaysAll(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                     const cfg::TTx& tx, uint32_t screenIndex);
bool SwitchMfcPowerAll(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                       bool on, const cfg::tag_MfcConfig& settings, const cfg::TTx& tx);
bool ReadMfcVersions(TCommandCall& call, const TControllerLookup& catalog, const std::string& label);
bool SetMfcDefaultParams(TCommandCall& call, const TControllerLookup& catalog, const std::string& label);
// One port, written once at the port's first address with the reply from its last card.
bool WriteMfcBrightLevelsOnPort(TCommandCall& call, const std::string& label,
                                const cfg::tag_PortCardInfo& port, const cfg::TTx& tx);

}  // namespace kav::link
