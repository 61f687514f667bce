#pragma once
// The device's network settings (command 0xA4).
#include <cstdint>
#include <string>

#include "config/link/videoproc/protocol/commands/request_data.h"
#include "config/link/videoproc/protocol/exchange/qiv_call.h"
#include "platform/win/clock.h"

namespace kav::vp {

// The data of the network write (command 0xA4) from the LAN settings `network`. MAC address
// (`macAddress`): 0, 6, 0, the six octets, 0; a MAC text of fewer than six parts or with an empty part
// is first replaced in `network` by an automatic address of `now`. Fixed IP settings: 1, 15, 0, 2,
// address, mask, gateway (four octets each), port (little-endian); texts that are not IPv4 addresses
// are first replaced in `network` by their defaults.
QIVBytes NetworkWriteData(bool macAddress, link::TNetwork& network, win::Clock::WallTime now);

// Network settings of the device (command 0xA4) from the link's LAN settings: kind 0 its MAC address,
// kind 1 mode 1 automatic addressing, kind 1 mode 2 the fixed address, mask, gateway and port, as
// NetworkWriteData makes them. Other kinds and modes send no data.
bool SetQIVNetwork(TQIVCall& call, std::uint16_t addr, std::uint8_t kind, std::uint8_t mode,
                   const std::string& prefix);

}  // namespace kav::vp
