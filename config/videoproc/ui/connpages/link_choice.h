#pragma once
// The choices the connection pages make from the PC's ports and adapters, and the address texts.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "config/model/common/records.h"

namespace kav::vp {

// The serial port to select: `previous` when it is listed; otherwise the first that is not one of
// the PC's two built-in ports; when all are, the first; -1 for an empty list.
int ChooseSerialPort(const std::vector<std::string>& ports, std::string_view previous);

// The adapter whose id equals `adapterId` (the last one when several match), otherwise the first;
// -1 for an empty list.
int ChooseAdapter(const cfg::Ttag_adapterInfos& adapters, std::string_view adapterId);

// Default addresses of the link modes, used whenever the stored one is not a dotted IPv4 text.
inline constexpr const char* kQIVNetFixedIpDefault = "192.168.192.10";
inline constexpr const char* kQIVWifiDirectIpDefault = "192.168.100.1";
inline constexpr const char* kQIVWifiFixedIpDefault = "192.168.0.100";

// `stored` when it is a dotted IPv4 text, else `fallback`.
std::string ValidAddressOr(const std::string& stored, const char* fallback);
// The four parts of a dotted address (missing parts empty).
std::array<std::string, 4> SplitOctets(std::string_view address);

// What an octet editor's commit decided.
enum class TOctetCommit {
    Unchanged,   // nothing to do (an equal address, focus still inside, or Enter on a gap)
    Stored,      // a new address: stored, the console drops to unconnected
    InvalidGap,  // leaving with an empty octet: the warning box, then focus to `focusOctet`
};
struct TOctetCommitResult {
    TOctetCommit outcome = TOctetCommit::Unchanged;
    std::string address;  // the joined text when all four octets are filled
    int focusOctet = -1;  // 0-3 for InvalidGap
};
// Judges four octet texts against the stored address. `fromExit`: the editor lost the focus (false:
// Enter); `focusInside`: the focus went to another octet of the same address.
TOctetCommitResult JudgeOctets(const std::array<std::string, 4>& octets, const std::string& stored,
                               bool fromExit, bool focusInside);

}  // namespace kav::vp
