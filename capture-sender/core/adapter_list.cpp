/*
 * Scans a directory with one entry per network interface and turns it into adapter records, then
 * filters those into the lists used for sending. The scan sorts the entries, reads the small text
 * files in each one and numbers the records. The filter keeps wired Ethernet records and fills two
 * lists in step, so one position names the same adapter in both. A saved adapter number is such a
 * position, so the order has to be repeatable.
 */
#include "capture-sender/core/adapter_list.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>

namespace kav::fencel {
namespace {

constexpr int kEthernetLinkType = 1;  // ARPHRD_ETHER

// A file that is missing or cannot be read leaves the line empty, so callers see "" and not an
// error.
std::string ReadFirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The interface's product name as its device reports it, when it has one.
std::string DescriptionOf(const std::filesystem::path& interfaceDir) {
    std::string label = ReadFirstLine(interfaceDir / "device" / "label");
    if (!label.empty()) return label;
    return ReadFirstLine(interfaceDir / "ifalias");
}

bool IsWirelessDescription(std::string_view description) {
    constexpr std::array<std::string_view, 3> kMarks = {"Wireless", "802.1", "无线"};
    return std::any_of(kMarks.begin(), kMarks.end(), [&](std::string_view mark) {
        return description.find(mark) != std::string_view::npos;
    });
}

}  // namespace

std::vector<TAdapterInfo> ListNetAdapters(const std::filesystem::path& classNet) {
    std::vector<std::filesystem::path> dirs;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(classNet, ec))
        dirs.push_back(entry.path());
    // Directory iteration has no defined order. Sorting is by text, so "eth10" comes before
    // "eth2".
    std::sort(dirs.begin(), dirs.end());
    std::vector<TAdapterInfo> adapters;
    for (const auto& dir : dirs) {
        TAdapterInfo info;
        info.Index = static_cast<int>(adapters.size()) + 1;
        info.AdapterName = dir.filename().string();
        info.Description = DescriptionOf(dir);
        // std::stoi throws on empty or non-numeric text. The 0 stored then is not the Ethernet
        // type, so ListWiredAdapters drops the interface.
        try {
            info.linkType = std::stoi(ReadFirstLine(dir / "type"));
        } catch (const std::exception&) {
            info.linkType = 0;
        }
        info.wireless =
            std::filesystem::exists(dir / "wireless", ec) || std::filesystem::exists(dir / "phy80211", ec);
        adapters.push_back(std::move(info));
    }
    return adapters;
}

AdapterLists ListWiredAdapters(const std::vector<TAdapterInfo>& adapters) {
    AdapterLists lists;
    for (const TAdapterInfo& adapter : adapters) {
        if (adapter.linkType != kEthernetLinkType || adapter.wireless) continue;
        if (IsWirelessDescription(adapter.Description)) continue;
        lists.displayNames.push_back(adapter.Description.empty()
                                         ? adapter.AdapterName
                                         : adapter.AdapterName + " (" + adapter.Description + ")");
        // Both lists grow in the same pass, after the skips, so their indexes never drift apart.
        lists.deviceNames.push_back(adapter.AdapterName);
    }
    return lists;
}

}  // namespace kav::fencel
