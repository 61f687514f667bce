#pragma once
// Which setting controls of the video-processor console the user may operate. The console asks this
// when it is created, when it returns to the unconnected state and at the start and end of every
// video-processor request, and applies the answer to its controls: whether a device is connected and
// free, whether it accepts parameter setting, and what the model and the device's present state
// (fast switching, USB playback, the images' sources) allow. Which controls exist at all is the profile
// application's business; this only enables and disables. Console thread only.
#include <array>
#include <cstdint>
#include <optional>

#include "config/link/videoproc/protocol/profile/qiv_range.h"
#include "config/model/qiv/qiv_para.h"

namespace kav::vp {

// The arguments of the LED-screen page's enabling.
struct TQIVLedScreenEnabling {
    bool on = false;
    std::uint16_t spliceMode = 0;  // the working copy's DeviceMode
    std::uint16_t unequal = 0;     // the working copy's Splic_Status

    bool operator==(const TQIVLedScreenEnabling&) const = default;
};

// The arguments of the crop page's enabling.
struct TQIVCropEnabling {
    bool on = false;
    std::uint16_t cropSwitch = 0;  // the device record's Cut_Switch

    bool operator==(const TQIVCropEnabling&) const = default;
};

// What the console does with its controls. An empty optional leaves that control or page as it is.
struct TQIVConsoleEnabling {
    bool enabled = false;       // the console's "fully enabled" flag
    bool linkControls = false;  // address combos, apply-to-all boxes and the firmware upgrade buttons
    bool optionToolbars =
        false;  // "Setup", "Config file", "Schedule" and the parameter group with "Check parameters"
    bool logoControls = false;     // "LOGO type", "Send", "Open file"
    bool showUpgradePage = false;  // bring "Firmware upgrade" to the front and mark it
    bool showSourcePage = false;   // bring "Signal source" to the front and mark it (after a connection)

    std::optional<TQIVLedScreenEnabling> ledScreen;     // the splicing page of generations 1-3
    std::optional<bool> resolution;                     // the LED and resolution page of generation 0
    std::optional<std::array<bool, 4>> sourceToolbars;  // source buttons of images 1-4
    std::optional<bool> layout;
    std::optional<TQIVCropEnabling> crop;
    std::optional<bool> effect;
    std::optional<bool> audio;
    std::optional<bool> modes;
    std::optional<bool> edid;
    std::optional<bool> vga;
    std::optional<bool> usbToolbar;
    std::optional<bool> usbPanelVisible;
    std::optional<bool> usbPlaybackFlag;  // the console's USB-playback flag, cleared on generation 0
    std::optional<bool> adcCalibration;
    std::optional<bool> cvAdcCalibration;
    std::optional<bool> outputStatus;
    // Test pattern, switch mode, monitor output, send card type, factory reset, language.
    std::optional<bool> otherControls;

    bool operator==(const TQIVConsoleEnabling&) const = default;
};

// What the console's state allows.
struct TQIVEnablingState {
    bool connected = false;       // a device is connected and no request runs
    bool setupAllowed = true;     // the devices accept parameter setting
    bool endsConnection = false;  // the request that just ended was a connection
    bool usbPlayback = false;     // the console's USB-playback flag (an open image shows the USB source)
};

// The enabling of the console for `state`, the connected model and the shown device's record as read
// (`device`) and as edited (`working`).
TQIVConsoleEnabling DecideConsoleEnabling(const TQIVEnablingState& state, const tag_QIVRange& profile,
                                          const cfg::TQIV_para& device, const cfg::TQIV_para& working);

}  // namespace kav::vp
