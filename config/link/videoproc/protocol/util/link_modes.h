#pragma once
// The link modes of a stored screen list, from the numbers under "Comm_Mode", "Nic_ConnectMode",
// "WIFI_ConnectMode" and "WIFI_ConfigMode".
#include <cstdint>

#include "config/model/common/enums.h"

namespace kav::vp {

// 1 LAN, 2 WiFi, anything else serial.
cfg::QIV_Comm_Mode IntToQIVCommMode(int32_t value);

// 1 station (TCP), anything else access point (UDP broadcast).
cfg::Net_Mode IntToConnectMode(int32_t value);

// 1, 2 and 3 as they are; anything else 2.
int32_t IntToWifiConfigMode(int32_t value);

}  // namespace kav::vp
