/*
 * Turns the connection state, the model's profile and two copies of the device record into one
 * TQIVConsoleEnabling value, keeping nothing between calls. DecideConsoleEnabling settles the
 * refused case first through DisableAll and returns; otherwise it sets the general flags and lets
 * the profile's QIV_Protocol choose the helper that fills in the pages. The helpers write into the
 * same result, so a later assignment replaces an earlier one, and an optional that no helper
 * assigns stays empty.
 */
#include "config/link/videoproc/protocol/limits/feature_enabling.h"

#include "config/model/qiv/qiv_helpers.h"

namespace kav::vp {

namespace {

// Source codes the enabling looks at.
constexpr std::uint16_t kUsbSource = 9;           // generation 3
constexpr std::uint16_t kVgaSource0 = 2;          // generation 0: "VGA"
constexpr std::uint16_t kFirstAnalogSource0 = 2;  // generation 0: "VGA", "CV1", "CV2"
constexpr std::uint16_t kLastAnalogSource0 = 4;

// Both ends count, so 2, 3 and 4 pass while 1 and 5 do not.
bool IsAnalog0(std::uint16_t source) {
    return source >= kFirstAnalogSource0 && source <= kLastAnalogSource0;
}

// Every page and single control off; the link controls and the USB panel's visibility are left.
void DisableAll(TQIVConsoleEnabling& e) {
    e.optionToolbars = false;
    // Assigning false or a default struct fills the optional, which switches the page off; an
    // empty optional would leave it as it was.
    e.ledScreen = TQIVLedScreenEnabling{};
    e.resolution = false;
    e.sourceToolbars = std::array<bool, 4>{};
    e.layout = false;
    e.crop = TQIVCropEnabling{};
    e.effect = false;
    e.audio = false;
    e.modes = false;
    e.edid = false;
    e.vga = false;
    e.adcCalibration = false;
    e.cvAdcCalibration = false;
    e.usbToolbar = false;
    e.outputStatus = false;
    e.otherControls = false;
    e.logoControls = false;
}

void EnableGeneration0(TQIVConsoleEnabling& e, const cfg::TQIV_para& device, const cfg::TQIV_para& working) {
    e.usbPlaybackFlag = false;
    e.usbPanelVisible = false;
    e.usbToolbar = false;

    // Image 2 carries its own source or the background graphic; images 3 and 4 do not exist.
    const bool image2Open = cfg::IsQIVWindowOpen(working.Win2_Type, 0);
    // image2Open is kept apart because Win2_Source counts for the VGA and ADC pages below just
    // when the window is open, not when the graphic alone is on.
    const bool image2 = image2Open || working.Graphic_Switch == 1;
    e.sourceToolbars = std::array<bool, 4>{!image2, image2, false, false};

    e.ledScreen = TQIVLedScreenEnabling{};
    e.resolution = true;
    e.layout = true;
    e.crop = TQIVCropEnabling{true, device.Cut_Switch};
    e.effect = true;
    e.audio = true;
    e.modes = true;
    e.edid = false;
    e.vga = working.Win1_Source == kVgaSource0 || (image2Open && working.Win2_Source == kVgaSource0);
    // With Win1_Source 3 and image 2 closed, this is true while vga above is false, since 3 is
    // analog but not VGA.
    e.adcCalibration = IsAnalog0(working.Win1_Source) || (image2Open && IsAnalog0(working.Win2_Source));
    e.cvAdcCalibration = false;
    e.outputStatus = true;
    e.otherControls = true;
}

void EnableGenerations1To3(TQIVConsoleEnabling& e, bool usbPlayback, const tag_QIVRange& profile,
                           const cfg::TQIV_para& device, const cfg::TQIV_para& working) {
    const std::uint16_t protocol = profile.QIV_Protocol;
    const std::array<std::uint16_t, 4> types = {device.Win1_Type, device.Win2_Type, device.Win3_Type,
                                                device.Win4_Type};
    const std::array<std::uint16_t, 4> sources = {device.Win1_Source, device.Win2_Source, device.Win3_Source,
                                                  device.Win4_Source};
    // Image n (0-based, above 0) can be chosen when the model has it and it is open.
    const auto imageUsable = [&](int n) {
        // Index n stands for image n + 1, so index 1 needs a Range_WinCount of at least 2.
        return profile.Range_WinCount >= n + 1 && cfg::IsQIVWindowOpen(types[n], protocol);
    };

    bool normal = true;
    e.resolution = false;
    // Fast switching sets its result before the USB check, so when both hold, the USB block below
    // replaces the all-off source toolbars.
    if (profile.Enable_QuickCut && device.FastCut_Switch) {
        e.sourceToolbars = std::array<bool, 4>{};
        e.audio = true;
        e.outputStatus = true;
        normal = false;
    }
    if (usbPlayback) {
        normal = false;
        e.usbToolbar = true;
        e.usbPanelVisible = true;
        std::array<bool, 4> toolbars{};
        // Image 1 skips imageUsable, so its source code alone decides; images 2 to 4 must also be
        // usable.
        toolbars[0] = sources[0] == kUsbSource;
        for (int n = 1; n < 4; ++n)
            toolbars[n] = imageUsable(n) && sources[n] == kUsbSource;
        e.sourceToolbars = toolbars;
        e.audio = true;
        e.outputStatus = true;
    } else {
        e.usbPanelVisible = false;
        e.usbToolbar = false;
    }

    if (normal) {
        e.ledScreen = TQIVLedScreenEnabling{true, working.DeviceMode, working.Splic_Status};
        std::array<bool, 4> toolbars{true, false, false, false};
        for (int n = 1; n < 4; ++n)
            toolbars[n] = imageUsable(n);
        e.sourceToolbars = toolbars;
        e.layout = true;
        e.crop = TQIVCropEnabling{true, device.Cut_Switch};
        e.effect = true;
        e.audio = true;
        e.edid = true;
        e.vga = true;
        e.adcCalibration = true;
        e.cvAdcCalibration = true;
        e.outputStatus = true;
        e.otherControls = true;
    } else {
        // Audio, output status and source toolbars are absent here because whichever block cleared
        // normal has already set them; resetting them would undo that.
        e.ledScreen = TQIVLedScreenEnabling{};
        e.edid = false;
        e.layout = false;
        e.crop = TQIVCropEnabling{};
        e.effect = false;
        e.vga = false;
        e.adcCalibration = false;
        e.cvAdcCalibration = false;
        e.otherControls = false;
    }
    e.modes = true;
}

}  // namespace

TQIVConsoleEnabling DecideConsoleEnabling(const TQIVEnablingState& state, const tag_QIVRange& profile,
                                          const cfg::TQIV_para& device, const cfg::TQIV_para& working) {
    TQIVConsoleEnabling e;
    if (!state.connected || !state.setupAllowed) {
        DisableAll(e);
        // Without parameter setting the link and the firmware upgrade stay usable.
        e.linkControls = state.connected;
        e.showUpgradePage = state.connected;
        return e;
    }

    e.enabled = true;
    e.linkControls = true;
    e.showSourcePage = state.endsConnection;
    e.optionToolbars = true;
    switch (profile.QIV_Protocol) {
        case 0:
            EnableGeneration0(e, device, working);
            break;
        case 1:
        case 2:
        case 3:
            EnableGenerations1To3(e, state.usbPlayback, profile, device, working);
            break;
        default:
            break;  // an unknown generation keeps every page as it is
    }
    // Set after the switch, so an unknown generation gets the LOGO controls too.
    e.logoControls = true;
    return e;
}

}  // namespace kav::vp
