#pragma once
// The PC's network adapters, named by their Linux interface names: addresses from getifaddrs, kind
// (wired or wireless) and link state from sysfs.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kav::link {

inline const std::filesystem::path kSysClassNet = "/sys/class/net";

struct TAdapterInfo {
    uint32_t Index = 0;       // 1-based position
    std::string AdapterName;  // interface name, what the capture library and the sockets open
    std::string Description;  // what the user is shown: the interface name
    std::string IPAddress;    // first IPv4 address, empty when it has none
    std::string Subnetmask;
    std::string Gateway;
    std::string MacAddress;
    std::string DHCP;
    std::string DHCPServer;
};

// Old settings files name an adapter by its capture device text; the interface name is what follows
// the prefix.
std::string AdapterNameFromDevice(std::string_view device);

// One entry per interface that the system reports, in its order, with its first IPv4 address; an
// empty list when there is none. Throws std::system_error when the system call fails.
std::vector<TAdapterInfo> ListAdapterInfos();

// The first IPv4 address of the named interface; empty when none matches. Throws std::system_error
// when the system call fails.
std::string GetAdapterIPAddress(std::string_view adapterName);

// The wired Ethernet cards (as the configuration model lists them) that the system reports, as two
// parallel lists of descriptions and interface names. The lists are appended to.
void ListWiredNetworkCards(std::vector<std::string>& descriptions, std::vector<std::string>& devices,
                           const std::filesystem::path& sysfsRoot = kSysClassNet);

// Operational states: 0 for an interface without link, 5 for one that is up.
inline constexpr uint32_t kOperStatusNonOperational = 0;
inline constexpr uint32_t kOperStatusOperational = 5;

struct InterfaceStatus {
    uint32_t Type = 0;  // ARP hardware type (1 Ethernet, 772 loopback)
    uint32_t OperState = kOperStatusNonOperational;
    uint64_t Speed = 0;  // bits per second, 0 when unknown
    std::string Description;
    std::string Name;
};

// One row per interface of the sysfs tree.
std::vector<InterfaceStatus> ReadInterfaceTable(const std::filesystem::path& sysfsRoot = kSysClassNet);

// The state and speed of the interface whose description equals `description`; the outputs are left
// unchanged when none matches.
void GetAdapterLinkState(std::string_view description, uint32_t& operState, uint64_t& speed,
                         const std::filesystem::path& sysfsRoot = kSysClassNet);

}  // namespace kav::link
