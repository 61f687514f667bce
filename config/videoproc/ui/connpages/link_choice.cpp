/*
 * Makes choices from the values handed in and keeps no state, so its functions can be called in
 * any order. Ports and adapters are chosen as positions in the list given, with -1 only for an
 * empty list. Address texts are checked, split into octets and, after an edit, joined again and
 * compared with the stored text; the outcome is returned and nothing is stored here.
 */
#include "config/videoproc/ui/connpages/link_choice.h"

#include <algorithm>

#include "config/model/common/text_convert.h"

namespace kav::vp {
namespace {

// The PC's two built-in serial ports: a device is looked for on others first.
bool IsBuiltInPort(std::string_view name) {
    return name == "/dev/ttyS0" || name == "/dev/ttyS1";
}

}  // namespace

int ChooseSerialPort(const std::vector<std::string>& ports, std::string_view previous) {
    if (ports.empty()) return -1;
    if (!previous.empty()) {
        const auto it = std::find(ports.begin(), ports.end(), previous);
        if (it != ports.end()) return static_cast<int>(it - ports.begin());
    }
    const auto other =
        std::find_if(ports.begin(), ports.end(), [](const std::string& p) { return !IsBuiltInPort(p); });
    // Position 0 is valid here because an empty list has already returned -1.
    return other != ports.end() ? static_cast<int>(other - ports.begin()) : 0;
}

int ChooseAdapter(const cfg::Ttag_adapterInfos& adapters, std::string_view adapterId) {
    if (adapters.empty()) return -1;
    int chosen = 0;
    // No break after a match, so a later adapter with the same id replaces an earlier one.
    for (std::size_t i = 0; i < adapters.size(); ++i)
        if (adapters[i].AdapterID == adapterId) chosen = static_cast<int>(i);
    return chosen;
}

std::string ValidAddressOr(const std::string& stored, const char* fallback) {
    return cfg::IsIPv4Text(stored) ? stored : std::string(fallback);
}

std::array<std::string, 4> SplitOctets(std::string_view address) {
    std::array<std::string, 4> parts;
    std::size_t part = 0;
    for (char c : address) {
        if (c == '.') {
            // A fourth dot stops the loop before parts[4] could be written: "1.2.3.4.5" gives 1,
            // 2, 3 and 4.
            if (++part == parts.size()) break;
        } else {
            parts[part] += c;
        }
    }
    return parts;
}

TOctetCommitResult JudgeOctets(const std::array<std::string, 4>& octets, const std::string& stored,
                               bool fromExit, bool focusInside) {
    TOctetCommitResult result;
    if (fromExit && focusInside) return result;
    const auto empty =
        std::find_if(octets.begin(), octets.end(), [](const std::string& o) { return o.empty(); });
    if (empty == octets.end()) {
        result.address = octets[0] + "." + octets[1] + "." + octets[2] + "." + octets[3];
        if (result.address != stored) result.outcome = TOctetCommit::Stored;
        return result;
    }
    if (!fromExit) return result;
    result.outcome = TOctetCommit::InvalidGap;
    // The first empty one of octets 1-3; octet 4 when those are filled.
    result.focusOctet = std::min(static_cast<int>(empty - octets.begin()), 3);
    return result;
}

}  // namespace kav::vp
