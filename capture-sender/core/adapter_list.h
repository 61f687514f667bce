#pragma once
// The wired network adapters the capture can send on: two parallel lists, the names shown to the
// operator and the device names handed to the capture thread.
#include <filesystem>
#include <string>
#include <vector>

namespace kav::fencel {

// One interface of the system.
struct TAdapterInfo {
    int Index = 0;            // 1 for the first, in the system's order
    std::string AdapterName;  // the interface name the capture library opens ("eth0")
    std::string Description;  // what the system says of it; may be empty
    int linkType = 0;         // ARPHRD_* of the interface (1 is Ethernet)
    bool wireless = false;
};

struct AdapterLists {
    std::vector<std::string> displayNames;  // sNetAdapterlist
    std::vector<std::string> deviceNames;   // sNetHardAdapterlist
};

// The interfaces under `classNet` (normally /sys/class/net), in name order.
std::vector<TAdapterInfo> ListNetAdapters(const std::filesystem::path& classNet = "/sys/class/net");

// Keeps the Ethernet interfaces that are not wireless (no wireless flag, and "Wireless", "802.1" or
// "无线" nowhere in the description). The display name is the interface name, followed by its
// description in parentheses when it has one.
AdapterLists ListWiredAdapters(const std::vector<TAdapterInfo>& adapters);

}  // namespace kav::fencel
