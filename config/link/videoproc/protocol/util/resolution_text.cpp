/*
 * Cuts a resolution text into three numbers by walking one shrinking view from mark to mark, so
 * the marks have to be taken in the order they stand in the text.
 */
#include "config/link/videoproc/protocol/util/resolution_text.h"

#include "config/model/common/text_convert.h"

namespace kav::vp {

namespace {

// The integer before `mark` in `rest`, or `fallback`; `rest` keeps what follows the mark.
uint16_t TakeNumberBefore(std::string_view& rest, std::string_view mark, uint16_t fallback) {
    const auto at = rest.find(mark);
    // The caller finds the marks in any order, so an "@" standing only before the "*" is already
    // cut off here; the view then stays whole for the next mark.
    if (at == std::string_view::npos) return fallback;
    const auto number = cfg::ParseIntText(rest.substr(0, at));
    // Moves on even when the number failed to parse: "1280*abc@75Hz" still yields its rate.
    rest.remove_prefix(at + mark.size());
    return number ? static_cast<uint16_t>(*number) : fallback;
}

}  // namespace

ResolutionValues ParseResolutionText(std::string_view text) {
    ResolutionValues values;
    if (text.find('*') == std::string_view::npos || text.find('@') == std::string_view::npos ||
        text.find("Hz") == std::string_view::npos) {
        return values;
    }
    std::string_view rest = text;
    values.width = TakeNumberBefore(rest, "*", values.width);
    values.height = TakeNumberBefore(rest, "@", values.height);
    values.rate = TakeNumberBefore(rest, "Hz", values.rate);
    return values;
}

}  // namespace kav::vp
