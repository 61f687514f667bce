#pragma once
// Writing the configuration backup blocks into controller flash: the sending-device block into every
// sending device, the screen block into every receiving card (the port at once when its cards are of
// one type, card by card otherwise). The caller holds the open link.
#include <cstdint>
#include <span>
#include <string>

#include "config/link/commands/command_primitives.h"
#include "config/link/search/controller_lookup.h"
#include "config/model/common/records.h"
#include "config/model/screen/tx.h"

namespace kav::link {

inline constexpr uint32_t kDefaultBackupAddress = 0x1E2000;
inline constexpr uint32_t kDefaultRxcBackupSectors = 20;
inline constexpr uint32_t kDefaultTxcBackupSectors = 1;

// The screen block into the receiving cards of one port; `replyAddress` answers a port-wide write.
bool WriteRxcBackup(TCommandCall& call, const TControllerLookup& catalog, uint16_t replyAddress,
                    std::span<const uint8_t> block, const cfg::tag_PortCardInfo& port,
                    const std::string& label);

bool BackupConfigToFlash(TCommandCall& call, const TControllerLookup& catalog, const std::string& label,
                         const cfg::TTx& tx);

}  // namespace kav::link
