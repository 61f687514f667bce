#pragma once
// Which feature groups of the console the user may operate (the console's feature enabling): decided
// from the connection, the set-up permission, the model's profile and the device's present state.
#include <array>
#include <cstddef>
#include <cstdint>

#include "config/link/videoproc/protocol/profile/qiv_range.h"
#include "config/model/common/send_type.h"
#include "config/model/qiv/qiv_para.h"

namespace kav::vp {

// The settings pages, numbered as the items of the function group bar that show them.
enum class TQIVSettingsPage : std::uint8_t {
    LEDScreen = 0,
    Winlayout = 1,
    Cut = 2,
    Effect = 3,
    Mode = 4,
    EDID = 5,
    VGA = 6,
    Other = 7,
    Schedule = 8,  // an item without a page
    Upgrade = 9,
};
// The items of the function group bar, one for each value above.
inline constexpr std::size_t kQIVSettingsPageCount = static_cast<std::size_t>(TQIVSettingsPage::Upgrade) + 1;
enum class TQIVMainPage : std::uint8_t { Device, Source, Option };

struct TQIVFeatures {
    bool enabled = false;       // m_Enabled: connected, free and allowed to set
    bool linkControls = false;  // address lists, apply-to-all boxes and the upgrade buttons
    bool optionToolbars =
        false;  // "Setup parameters", config import/export, timing and schedule, "Check parameters"
    bool ledSplicing = false;     // the LED splicing page (protocols 1-3)
    bool resolutionPage = false;  // the LED and resolution page of protocol 0
    std::array<bool, 4> sourceToolbars{};
    bool usbToolbar = false;
    bool usbVisible = false;
    bool layout = false;
    bool crop = false;
    bool effect = false;
    bool audio = false;
    bool mode = false;
    bool edid = false;
    bool vga = false;
    bool adcCheck = false;
    bool cvbsAdcCheck = false;
    bool otherControls = false;  // test pattern, switch mode, monitor output, card type, reset, language
    bool outputStatus = false;
    bool logo = false;

    bool operator==(const TQIVFeatures&) const = default;
};

// What the device and the console say about the present state.
struct TQIVFeatureInputs {
    const tag_QIVRange& profile;
    const cfg::TQIV_para* device = nullptr;   // device record at the current index; null: none
    const cfg::TQIV_para* working = nullptr;  // its working copy
    bool usbEnabled = false;                  // m_USBEnabled: an open image shows the USB source
};

// The result of enabling with `bEnable` and `bSetupEnable`; `usbEnabled` is cleared on protocol 0.
// `settingsPage` and `mainPage` are changed only where the enabling moves the console's pages.
TQIVFeatures QIVEnableFeatures(bool bEnable, bool bSetupEnable, cfg::TSendType sendType,
                               TQIVFeatureInputs inputs, bool& usbEnabled, TQIVSettingsPage& settingsPage,
                               TQIVMainPage& mainPage);

}  // namespace kav::vp
