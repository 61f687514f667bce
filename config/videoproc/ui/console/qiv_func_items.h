#pragma once
// The items of the console's function group bar: which settings page each shows, its caption and
// whether the bar shows it at all.
#include <array>

#include "config/videoproc/ui/console/qiv_features.h"

namespace kav::vp {

struct TQIVFuncSetItem {
    TQIVSettingsPage page;
    const char* caption;  // English; translated when shown
    bool visible;
};

// In item order: entry n is item n.
inline constexpr std::array<TQIVFuncSetItem, 10> kQIVFuncSetItems = {{
    {TQIVSettingsPage::LEDScreen, "LED screen parameter", true},
    {TQIVSettingsPage::Winlayout, "Image layout", true},
    {TQIVSettingsPage::Cut, "Crop setting", true},
    {TQIVSettingsPage::Effect, "Effect setting", true},
    {TQIVSettingsPage::Mode, "Mode setting", true},
    {TQIVSettingsPage::EDID, "Input source setting", true},
    {TQIVSettingsPage::VGA, "VGA setting", false},
    {TQIVSettingsPage::Other, "Other setting", true},
    {TQIVSettingsPage::Schedule, "Schedule", false},
    {TQIVSettingsPage::Upgrade, "Firmware upgrade", true},
}};

inline const std::array<TQIVFuncSetItem, 10>& QIVFuncSetItems() {
    return kQIVFuncSetItems;
}

}  // namespace kav::vp
