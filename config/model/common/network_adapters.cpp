/*
 * Reads the interface folders of sysfs into plain facts, then filters those into a list of either
 * wired or wireless Ethernet adapters. The file access lies behind ReadAdapterFacts, while
 * IsWirelessAdapter judges only the facts it is given, so that decision can be made without
 * touching the system.
 */
#include "config/model/common/network_adapters.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace kav::cfg {

namespace {

// A missing or empty file gives an empty string, which matches neither link type below.
std::string ReadFirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

bool UeventSaysWlan(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line == "DEVTYPE=wlan") return true;
    }
    return false;
}

constexpr std::string_view kArphrdEther = "1";
constexpr std::string_view kArphrdLoopback = "772";

}  // namespace

bool IsWirelessAdapter(const TAdapterFacts& facts) {
    const std::string& d = facts.description;
    return facts.wirelessDevice || d.find("Wireless") != std::string::npos ||
           d.find("无线") != std::string::npos || d.find("802.1") != std::string::npos;
}

std::vector<TAdapterFacts> ReadAdapterFacts(const std::filesystem::path& netClassFolder) {
    std::vector<TAdapterFacts> adapters;
    std::error_code ec;
    // With the error code passed, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(netClassFolder, ec)) {
        const auto& dir = entry.path();
        TAdapterFacts facts;
        facts.name = dir.filename().string();
        facts.description = facts.name;
        std::string type = ReadFirstLine(dir / "type");
        facts.ethernet = type == kArphrdEther;
        facts.loopback = type == kArphrdLoopback || facts.name == "lo";
        // One of three signs is enough: a "wireless" entry, a "phy80211" entry or the line
        // DEVTYPE=wlan in the uevent file.
        facts.wirelessDevice = std::filesystem::exists(dir / "wireless", ec) ||
                               std::filesystem::exists(dir / "phy80211", ec) ||
                               UeventSaysWlan(dir / "uevent");
        adapters.push_back(std::move(facts));
    }
    // Directory iteration has no defined order, so sorting by name keeps the list stable between
    // calls.
    std::sort(adapters.begin(), adapters.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return adapters;
}

void ListNetworkAdapters(Ttag_adapterInfos& list, bool wireless,
                         const std::filesystem::path& netClassFolder) {
    list.clear();
    for (const auto& facts : ReadAdapterFacts(netClassFolder)) {
        if (!facts.ethernet || facts.loopback) continue;
        if (IsWirelessAdapter(facts) != wireless) continue;
        list.push_back({facts.name, facts.description.empty() ? facts.name : facts.description});
    }
}

}  // namespace kav::cfg
