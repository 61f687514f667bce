#pragma once
// The two exchanges the network tasks need beyond the search: the identity of the device on the link
// (command 0x82) and the network write (command 0xA4, MAC address or IP settings). Kept to what the
// network tasks use.
#include <cstdint>
#include <string>

#include "config/link/videoproc/protocol/exchange/qiv_call.h"
#include "config/link/videoproc/tasks/netconfig/net_config_command.h"
#include "config/model/qiv/qiv_records.h"

namespace kav::vp {

inline constexpr std::uint8_t kQIVIdentifyCommand = 0x82;
inline constexpr std::uint8_t kQIVNetworkCommand = 0xA4;

// Identifies the device the request frame is addressed to, with one retry: shows `text` + ", please
// wait ...", then `text` + " successfully!" or " failed!". The reply may come from any device number:
// the network requests concern the device on the link, whatever its cascade number. Fills QIV_Type,
// Firmware_Function and the other identity bytes.
bool IdentifyNetworkDevice(TQIVCall& call, const std::string& text, cfg::tag_QIVVersion& version);

// Writes the MAC address or the IP settings of the link's LAN settings into the device (the data as
// NetworkWriteData makes it; other kinds send none): shows `prefix` + ", please wait ..."; true when
// the device accepted (status 0).
bool WriteNetworkSettings(TQIVCall& call, TNetworkCommand kind, const std::string& prefix);

}  // namespace kav::vp
