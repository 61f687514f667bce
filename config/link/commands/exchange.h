#pragma once
// The one exchange the primitives make: send the command with its data, true when the reply was good
// and its status byte 0.
#include <cstdint>
#include <span>

#include "config/link/commands/command_primitives.h"

namespace kav::link::detail {

bool Exchange(TCommandCall& call, uint16_t expectedSrc, uint8_t command, std::span<const uint8_t> data,
              TPhy1Packet& reply, const TSendOptions& options = {});

// The address block of a read: address, length, two zero bytes.
std::array<uint8_t, 8> AddressBlock(uint32_t address, uint16_t length);

// Sets the status message to the step text and the translated ",please wait ...".
void SetWaitMessage(cfg::tag_SendStatus& status, const std::string& text);

}  // namespace kav::link::detail
