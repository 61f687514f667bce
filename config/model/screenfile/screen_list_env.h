#pragma once
// What reading the screen configuration needs from this PC and the library: the catalogs, the scan
// library, the serial ports and network adapters present, the clock and the host's frame-rate
// callback.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "config/model/common/records.h"
#include "config/model/screenfile/json_text.h"
#include "platform/win/clock.h"

namespace kav::common {
class PasswordSealer;
}

namespace kav::cfg {

struct TScreenListEnv {
    // Controller catalog list node ("Class_List") and chip catalog list node ("Series_List"); a null
    // node finds nothing. The look-ups add defaults to the nodes: callers sharing the library's
    // catalogs hold their mutex.
    pugi::xml_node controllers;
    pugi::xml_node chips;
    // The scan library index ({"ScanList": [...]}).
    const ConfigJson* scanLibrary = nullptr;
    // Usable serial ports, sorted by name: port number n (from 1) is entry n-1.
    std::vector<std::string> serialPorts;
    // Wired and wireless adapters of this PC (AdapterID = interface name).
    Ttag_adapterInfos wiredAdapters;
    Ttag_adapterInfos wirelessAdapters;
    const kav::win::Clock* clock = nullptr;  // SystemClock() when null
    // Whether the current video-processor profile enables schedules (task lists are written).
    bool schedulesEnabled = false;
    // Receives the first sending card's frame rate when the sending path is gigabit.
    std::function<void(std::int32_t)> frameRate;
    // Seals the stored WiFi passwords; the installation's key file is used when null.
    const kav::common::PasswordSealer* sealer = nullptr;
};

}  // namespace kav::cfg
