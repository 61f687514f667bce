/*
 * Turns the kernel's view of the network interfaces into the lists and states the rest of the link
 * code works with. Addresses come from a fresh getifaddrs query on each call, link state from
 * small text files under a sysfs root that the caller can replace. The interface name ties the two
 * sources together: the wired card list keeps a card when its ID equals a name the address query
 * returned. Nothing is cached, so two calls can differ if an interface comes or goes between them.
 */
#include "config/link/transport/network_adapters.h"

#include "config/model/common/network_adapters.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <memory>
#include <system_error>

namespace kav::link {
namespace {

constexpr std::string_view kNpfPrefix = "\\Decive\\NPF_";

struct IfAddrsDeleter {
    void operator()(ifaddrs* p) const { ::freeifaddrs(p); }
};

// The returned pointer owns the whole linked list, so it must outlive any walk over the nodes and
// any name or address pointer taken from them.
std::unique_ptr<ifaddrs, IfAddrsDeleter> QueryAddresses() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) throw std::system_error(errno, std::generic_category(), "getifaddrs");
    return std::unique_ptr<ifaddrs, IfAddrsDeleter>(list);
}

// A file that is missing or can't be read gives an empty string rather than an error, and the
// callers turn that into their fallback values.
std::string ReadLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The cast is valid for AF_INET addresses alone, so check the family before calling.
std::string Ipv4Text(const sockaddr* address) {
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    return text;
}

}  // namespace

std::string AdapterNameFromDevice(std::string_view device) {
    if (device.starts_with(kNpfPrefix)) device.remove_prefix(kNpfPrefix.size());
    return std::string(device);
}

std::vector<TAdapterInfo> ListAdapterInfos() {
    const auto list = QueryAddresses();
    std::vector<TAdapterInfo> adapters;
    for (const ifaddrs* a = list.get(); a != nullptr; a = a->ifa_next) {
        if (a->ifa_name == nullptr) continue;
        auto it = std::find_if(adapters.begin(), adapters.end(),
                               [&](const TAdapterInfo& info) { return info.AdapterName == a->ifa_name; });
        if (it == adapters.end()) {
            TAdapterInfo info;
            info.Index = static_cast<uint32_t>(adapters.size() + 1);
            info.AdapterName = a->ifa_name;
            info.Description = info.AdapterName;
            adapters.push_back(std::move(info));
            // push_back may have moved the elements, so the iterator is taken again before it is
            // used below.
            it = adapters.end() - 1;
        }
        if (it->IPAddress.empty() && a->ifa_addr != nullptr && a->ifa_addr->sa_family == AF_INET) {
            it->IPAddress = Ipv4Text(a->ifa_addr);
        }
    }
    return adapters;
}

std::string GetAdapterIPAddress(std::string_view adapterName) {
    const auto list = QueryAddresses();
    for (const ifaddrs* a = list.get(); a != nullptr; a = a->ifa_next) {
        if (a->ifa_name == nullptr || adapterName != a->ifa_name) continue;
        if (a->ifa_addr != nullptr && a->ifa_addr->sa_family == AF_INET) return Ipv4Text(a->ifa_addr);
    }
    return {};
}

void ListWiredNetworkCards(std::vector<std::string>& descriptions, std::vector<std::string>& devices,
                           const std::filesystem::path& sysfsRoot) {
    const auto adapters = ListAdapterInfos();
    cfg::Ttag_adapterInfos wired;
    cfg::ListNetworkAdapters(wired, false, sysfsRoot);
    for (const auto& card : wired) {
        const bool reported = std::any_of(adapters.begin(), adapters.end(), [&](const TAdapterInfo& a) {
            return a.AdapterName == card.AdapterID;
        });
        if (!reported) continue;
        descriptions.push_back(card.AdapterName);
        devices.push_back(card.AdapterID);
    }
}

std::vector<InterfaceStatus> ReadInterfaceTable(const std::filesystem::path& sysfsRoot) {
    std::vector<InterfaceStatus> rows;
    std::error_code ec;
    std::vector<std::filesystem::path> entries;
    // With the error code overload, a root that can't be opened gives no entries, hence an empty
    // table, instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(sysfsRoot, ec))
        entries.push_back(entry.path());
    // Directory order is unspecified; sorting by path keeps the rows in a repeatable order.
    std::sort(entries.begin(), entries.end());
    for (const auto& entry : entries) {
        InterfaceStatus row;
        row.Name = entry.filename().string();
        row.Description = row.Name;
        try {
            row.Type = static_cast<uint32_t>(std::stoul(ReadLine(entry / "type")));
        } catch (const std::exception&) {
            row.Type = 0;
        }
        row.OperState =
            ReadLine(entry / "operstate") == "up" ? kOperStatusOperational : kOperStatusNonOperational;
        try {
            const long long mbits = std::stoll(ReadLine(entry / "speed"));
            // sysfs gives megabits per second, so 1000 becomes 1000000000, while a reading of -1
            // becomes 0.
            row.Speed = mbits > 0 ? static_cast<uint64_t>(mbits) * 1000000ULL : 0;
        } catch (const std::exception&) {
            row.Speed = 0;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void GetAdapterLinkState(std::string_view description, uint32_t& operState, uint64_t& speed,
                         const std::filesystem::path& sysfsRoot) {
    for (const auto& row : ReadInterfaceTable(sysfsRoot)) {
        if (row.Description == description) {
            operState = row.OperState;
            speed = row.Speed;
            return;
        }
    }
}

}  // namespace kav::link
