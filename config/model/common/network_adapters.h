#pragma once
// The network adapters usable for raw Ethernet, named by their Linux interface names. The interface
// name is what the screen configuration stores and what the packet-capture layer opens.
#include <filesystem>
#include <string>

#include "config/model/common/records.h"

namespace kav::cfg {

// What the system reports of one interface.
struct TAdapterFacts {
    std::string name;         // interface name ("eth0")
    std::string description;  // what the user is shown; the name when nothing better is known
    bool ethernet = false;    // link type is Ethernet (raw frames can be sent)
    bool loopback = false;
    bool wirelessDevice = false;  // the kernel reports a wireless device
};

// Wireless when the device is reported as wireless or its description names it so ("Wireless",
// "无线", "802.1").
bool IsWirelessAdapter(const TAdapterFacts& facts);

// The facts of every interface under a sysfs network-class folder (normally "/sys/class/net").
std::vector<TAdapterFacts> ReadAdapterFacts(const std::filesystem::path& netClassFolder);

// Fills `list` with the Ethernet interfaces (loopback excluded) of the requested kind, in name order.
void ListNetworkAdapters(Ttag_adapterInfos& list, bool wireless,
                         const std::filesystem::path& netClassFolder = "/sys/class/net");

}  // namespace kav::cfg
