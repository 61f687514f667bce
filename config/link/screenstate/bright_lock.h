#pragma once
// The brightness level and the lock flag of every receiving card the link reaches. The caller holds
// the open link. Results are true when everything sent was acknowledged.
#include <cstdint>
#include <string>

#include "config/link/commands/command_primitives.h"
#include "config/link/search/controller_lookup.h"
#include "config/model/common/records.h"

namespace kav::link {

inline constexpr uint32_t kBrightLevelAddress = 0x80;
inline constexpr uint8_t kLockMask = 0x06;  // the two-bit state field of register 0, shared with the switch
inline constexpr uint8_t kLockValue = 0x02;

// One exchange each, with the reply from `replyAddr`.
bool WriteBrightLevel(TCommandCall& call, uint16_t replyAddr, const std::string& prefix, uint8_t level,
                      bool save);
bool WriteScreenLockFlag(TCommandCall& call, uint16_t replyAddr, bool lock);

// One port: the write through the port's all-cards address, then (brightness) the apply command.
bool SendBrightLevelToPort(TCommandCall& call, uint16_t lastCard, const std::string& prefix,
                           const cfg::tag_PortCardInfo& port, uint8_t level, bool save);
bool SendScreenLockToPort(TCommandCall& call, uint16_t lastCard, const std::string& prefix,
                          const cfg::tag_PortCardInfo& port, bool lock);

// Every receiving card of every sending device found, or of the gigabit port. `level` is the register
// value (a level n is sent as n x 16 - 1).
bool SendBrightLevel(TCommandCall& call, const TControllerLookup& catalog, const std::string& prefix,
                     uint8_t level);
bool SendScreenLock(TCommandCall& call, const TControllerLookup& catalog, const std::string& prefix,
                    bool lock);

}  // namespace kav::link
