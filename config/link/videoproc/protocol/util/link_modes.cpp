/*
 * Maps stored numbers to link modes; each function has a fallback, so a value outside the known
 * range still gives a usable mode.
 */
#include "config/link/videoproc/protocol/util/link_modes.h"

namespace kav::vp {

cfg::QIV_Comm_Mode IntToQIVCommMode(int32_t value) {
    switch (value) {
        case 1:
            return cfg::Net_connect;
        case 2:
            return cfg::WIFI_connect;
        default:
            return cfg::Serial_connect;
    }
}

cfg::Net_Mode IntToConnectMode(int32_t value) {
    return value == 1 ? cfg::Net_connect_STA : cfg::Net_connect_AP;
}

int32_t IntToWifiConfigMode(int32_t value) {
    return value >= 1 && value <= 3 ? value : 2;
}

}  // namespace kav::vp
