#pragma once
// The answer of a video processor to the network search command: bar code, MAC address, IP
// address, subnet mask, gateway and port.
#include <cstdint>
#include <string>

#include "config/link/frame/phy1_packet.h"

namespace kav::link {

inline constexpr uint8_t kNetSearchCommand = 0xA4;
inline constexpr uint8_t kVideoProcessorClass = 8;

// One video processor found by a network search.
struct tag_Net_SearchInfo {
    TPhy1Packet ReadPHY1Header;  // a copy of the reply, valid after the search returns
    std::string szRead_BarCode;  // 16 characters, or empty
    std::string szRead_Network_IP;
    std::string szRead_Network_Subnet;
    std::string szRead_Network_Gateway;
    std::string szRead_Network_Mac;  // six two-digit hexadecimal numbers joined with "-"
    uint16_t nRead_Network_Port = 0;
    std::string szRead_Wifi_Mac;  // not filled by the search
};

// Fills Info from a search reply; false (Info unchanged) unless the reply comes from a video
// processor with status 0, kind byte 3, and data long enough for its length field and every field.
bool ParseNetSearchReply(const TPhy1Packet& reply, tag_Net_SearchInfo& info);

}  // namespace kav::link
