#pragma once
// The device's network settings (command 0xA4).
#include <cstdint>
#include <string>

#include "config/videoproc/exchange/qiv_call.h"

namespace kav::vp {

// Network settings of the device (command 0xA4) from the link's LAN settings: kind 0 its MAC address
// (an incomplete MAC text is replaced in the settings by an automatic one), kind 1 mode 1 automatic
// addressing, kind 1 mode 2 the fixed address, mask, gateway and port (an address that is not a
// dotted address is replaced in the settings by its default). Other kinds and modes send no data.
bool SetQIVNetwork(TQIVCall& call, std::uint16_t addr, std::uint8_t kind, std::uint8_t mode,
                   const std::string& prefix);

}  // namespace kav::vp
