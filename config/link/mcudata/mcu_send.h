#pragma once
// Sending one data set (clock, switch times or brightness) to every sending device with an on-board
// controller; manual brightness goes to the receiving cards of devices without one. The caller holds
// the open link.
#include <cstdint>
#include <span>
#include <string>

#include "config/link/commands/command_primitives.h"
#include "config/link/search/controller_lookup.h"
#include "config/model/screen/tx.h"

namespace kav::link {

inline constexpr uint32_t kMcuDeviceWaitMs = 800;
inline constexpr uint32_t kMcuDataWaitMs = 3600;
inline constexpr uint8_t kMcuNotifyRegister = 2;
inline constexpr uint8_t kMcuNotifyMask = 0x04;

// The block of a data set at 0x05000000, then register 2 bit 2 to tell the device.
bool WriteMcuData(TCommandCall& call, uint16_t expectedSrc, uint8_t type, std::span<const uint8_t> data);
// The brightness setting mode byte at 0x100, saved with block 0.
bool WriteBrightSetMode(TCommandCall& call, uint16_t expectedSrc, uint8_t mode);

// The data set of tx.MCU_Data_Type to every device. A value out of range for its BCD field refuses the
// whole send before anything goes out (seSendError).
bool SendMcuDataToAll(TCommandCall& call, const TControllerLookup& catalog, const std::string& text,
                      const cfg::TTx& tx);

}  // namespace kav::link
