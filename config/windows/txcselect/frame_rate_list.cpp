/*
 * Converts between positions in a list of frame rate names and the rate values. Names are
 * translated but keep the table's order, so position and index agree; an unknown position or value
 * falls back to the first entry.
 */
#include "config/windows/txcselect/frame_rate_list.h"

#include "platform/win/gettext.h"

namespace kav::cfgwin {

std::vector<std::string> FrameRateNames() {
    std::vector<std::string> names;
    for (const TFrameRateEntry& entry : kFrameRates)
        names.push_back(win::_(entry.name));
    return names;
}

std::uint16_t FrameRateAt(int position) {
    if (position < 0 || position >= static_cast<int>(kFrameRates.size())) return kFrameRates[0].value;
    return kFrameRates[static_cast<std::size_t>(position)].value;
}

int FrameRatePosition(std::uint16_t value) {
    for (std::size_t i = 0; i < kFrameRates.size(); ++i) {
        if (kFrameRates[i].value == value) return static_cast<int>(i);
    }
    return 0;
}

}  // namespace kav::cfgwin
