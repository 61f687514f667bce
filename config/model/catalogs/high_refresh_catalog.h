#pragma once
// Look-ups in the high-refresh catalog ("HighRefreshList": "HighRefresh" entries keyed by display
// mode, bright mode, gray depth and the refresh multiples of their "Rate" element).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "config/model/common/enums.h"
#include "config/model/common/records.h"

namespace kav::cfg {

// Rate text without blanks and braces, split at ",".
std::vector<std::string> SplitRateList(std::string_view text);

// The text of an entry's "Rate" element; "1" when the element is missing.
std::string ReadRateText(pugi::xml_node entry);

// Sorted distinct "DisplayMode" values; the single value 4 when the screen's high-refresh display mode
// is Display_PWM_HR.
TCardinalArray GetHRDisplayModes(pugi::xml_node list, TRxc_DisplayMode_HR displayModeHR);
// Sorted distinct "BrightMode" values of the entries with that display mode.
TCardinalArray GetHRBrightModes(pugi::xml_node list, int64_t displayMode);
// Sorted distinct "Gray" values of the matching entries.
TCardinalArray GetHRGrayScales(pugi::xml_node list, int64_t displayMode, int64_t brightMode);
// Sorted distinct rates of all matching entries.
TCardinalArray GetHRRates(pugi::xml_node list, int64_t displayMode, int64_t brightMode, int64_t gray);

// The refresh multiples offered for a high-refresh screen: the PWM register model's own values when
// the screen has a PWM register and shows Display_PWM_HR, else the catalog's rates.
TCardinalArray GetRateOptionsHR(bool pwmRegisterHR, TRxc_DisplayMode_HR displayModeHR,
                                std::span<const uint32_t> pwmModelRates, pugi::xml_node list,
                                int64_t displayMode, int64_t gray, int64_t brightMode);

struct THighRefreshEntry {
    pugi::xml_node entry;  // null only when the list has no entries
    bool found = false;
    int64_t calculMode = 0;
};

// The entry whose display mode, bright mode and gray match and whose rates include `rate`; without
// one, the list's first entry, not found, with that entry's own "CalculMode".
THighRefreshEntry FindHighRefreshEntry(pugi::xml_node list, int64_t displayMode, int64_t brightMode,
                                       int64_t gray, int64_t rate);

}  // namespace kav::cfg
