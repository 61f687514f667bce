#pragma once
// The data reports of the network configuration and search requests, as the network dialog reads
// them from the worker's status reports (message 1124).
#include <cstdint>
#include <string>

namespace kav::vp {

// Report kinds of the two requests (beside the end report of every video-processor request, 18).
inline constexpr uint8_t kReportNetworkWritten = 19;  // Data: TNetworkIPConfig
inline constexpr uint8_t kReportNetworkSearch = 20;   // Data: link::tag_Net_SearchInfo

// Special signs of the network configuration request: what it writes or reads.
enum class TNetworkCommand : uint16_t { MacAddress = 0, IPSettings = 1, ReadBack = 3 };

// The settings a successful network write reports: those of the link it wrote from.
struct TNetworkIPConfig {
    uint16_t Network_cmd = 0;  // TNetworkCommand: 0 MAC address written, 1 IP settings written
    std::string Network_SSID;
    std::string Network_IP;
    std::string Network_Subnet;
    std::string Network_Gateway;
    uint32_t Network_Port = 0;
    std::string Network_MACAddr;
};

}  // namespace kav::vp
