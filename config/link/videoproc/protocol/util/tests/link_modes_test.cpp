/*
 * Pins how a stored number selects three settings at once: the communication mode, the connect
 * mode and the WiFi configuration number.
 */
#include "config/link/videoproc/protocol/util/link_modes.h"

#include <gtest/gtest.h>

namespace kav::vp {
namespace {

TEST(LinkModesTest, StoredNumbersMapToModes) {
    struct Case {
        int32_t stored;
        cfg::QIV_Comm_Mode comm;
        cfg::Net_Mode connect;
        int32_t wifiConfig;
    };
    // Numbers outside 1 to 3, negative ones included, fall back to serial, AP and 2. Stored 3
    // differs from that fallback only in its WiFi configuration number, which stays 3.
    const Case cases[] = {
        {1, cfg::Net_connect, cfg::Net_connect_STA, 1},    {2, cfg::WIFI_connect, cfg::Net_connect_AP, 2},
        {3, cfg::Serial_connect, cfg::Net_connect_AP, 3},  {0, cfg::Serial_connect, cfg::Net_connect_AP, 2},
        {-7, cfg::Serial_connect, cfg::Net_connect_AP, 2}, {4, cfg::Serial_connect, cfg::Net_connect_AP, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntToQIVCommMode(c.stored), c.comm) << c.stored;
        EXPECT_EQ(IntToConnectMode(c.stored), c.connect) << c.stored;
        EXPECT_EQ(IntToWifiConfigMode(c.stored), c.wifiConfig) << c.stored;
    }
}

}  // namespace
}  // namespace kav::vp
