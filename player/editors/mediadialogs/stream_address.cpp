/*
 * Decides by the scheme alone whether an address counts as a network stream; nothing is opened or
 * resolved.
 */
#include "player/editors/mediadialogs/stream_address.h"

#include <algorithm>
#include <cctype>

namespace kav::editors::mediadialogs {

bool IsStreamAddress(std::string_view address) {
    const size_t start = address.find_first_not_of(" \t");
    if (start == std::string_view::npos) return false;
    address.remove_prefix(start);
    const size_t colon = address.find("://");
    // "file:/etc/passwd" has no "://" and "://nothing" has an empty scheme, so both fail here.
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string scheme(address.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme == "hls+http" || scheme == "hls+https") return true;
    return std::find(std::begin(kStreamSchemes), std::end(kStreamSchemes), scheme) !=
           std::end(kStreamSchemes);
}

}  // namespace kav::editors::mediadialogs
