/*
 * Decides which controls and toolbars are available for the connected device. QIVEnableFeatures
 * starts with everything off and switches groups on as the link, the setup right and the device
 * data allow. Protocol 0 is judged from the working parameters, protocols 1 to 3 from those of the
 * device. A higher protocol gets only the general controls. The USB flag and the two page
 * selections belong to the caller and are changed only on some paths.
 */
#include "config/videoproc/console/qiv_features.h"

#include "config/model/qiv/qiv_helpers.h"

namespace kav::vp {
namespace {

constexpr std::uint16_t kUsbSource = 9;
constexpr std::uint16_t kVgaSource = 2;  // protocol 0: 2 VGA, 3 CV1, 4 CV2

// The image index counts from 0, so 1 means window 2; any index outside 1 to 3 gives window 1.
std::uint16_t SourceOf(const cfg::TQIV_para& p, int image) {
    switch (image) {
        case 1:
            return p.Win2_Source;
        case 2:
            return p.Win3_Source;
        case 3:
            return p.Win4_Source;
        default:
            return p.Win1_Source;
    }
}

std::uint16_t TypeOf(const cfg::TQIV_para& p, int image) {
    switch (image) {
        case 1:
            return p.Win2_Type;
        case 2:
            return p.Win3_Type;
        case 3:
            return p.Win4_Type;
        default:
            return p.Win1_Type;
    }
}

void Protocol0(TQIVFeatures& f, const TQIVFeatureInputs& in, bool& usbEnabled) {
    const cfg::TQIV_para& work = *in.working;
    const std::uint16_t protocol = in.profile.QIV_Protocol;
    // Clears the caller's flag, so a USB state left from another protocol does not survive.
    usbEnabled = false;
    f.usbVisible = false;
    f.usbToolbar = false;
    const bool image2Open = cfg::IsQIVWindowOpen(work.Win2_Type, protocol);
    const bool second = image2Open || work.Graphic_Switch == 1;
    // Exactly one of the first two toolbars is on: the second replaces the first.
    f.sourceToolbars = {!second, second, false, false};
    f.ledSplicing = false;
    f.resolutionPage = true;
    f.layout = true;
    f.crop = true;
    f.effect = true;
    f.audio = true;
    f.mode = true;
    f.edid = false;
    f.vga = work.Win1_Source == kVgaSource || (image2Open && work.Win2_Source == kVgaSource);
    const auto analogue = [](std::uint16_t s) { return s >= 2 && s <= 4; };
    // Source 3 in window 1 with window 2 closed turns on the ADC check but not VGA. A closed
    // second window never counts.
    f.adcCheck = analogue(work.Win1_Source) || (image2Open && analogue(work.Win2_Source));
    f.cvbsAdcCheck = false;
    f.otherControls = true;
    f.outputStatus = true;
}

void Protocol123(TQIVFeatures& f, const TQIVFeatureInputs& in, bool usbEnabled) {
    const cfg::TQIV_para& dev = *in.device;
    const tag_QIVRange& profile = in.profile;
    const auto openInDevice = [&](int image) {
        return cfg::IsQIVWindowOpen(TypeOf(dev, image), profile.QIV_Protocol);
    };
    // Cleared by quick cut or USB; the full set of controls needs both to be inactive.
    bool normal = true;
    f.resolutionPage = false;
    if (profile.Enable_QuickCut && dev.FastCut_Switch) {
        f.sourceToolbars = {};
        f.audio = true;
        f.outputStatus = true;
        normal = false;
    }
    // Comes after quick cut on purpose: when both are active, the toolbars chosen here replace the
    // cleared ones.
    if (usbEnabled) {
        normal = false;
        f.usbToolbar = true;
        f.usbVisible = true;
        f.sourceToolbars[0] = dev.Win1_Source == kUsbSource;
        // n is the window number, while the helpers and the array count from 0. The window count
        // is tested first, so windows the device lacks stay off.
        for (int n = 2; n <= 4; ++n)
            f.sourceToolbars[static_cast<std::size_t>(n - 1)] =
                profile.Range_WinCount >= n && SourceOf(dev, n - 1) == kUsbSource && openInDevice(n - 1);
        f.audio = true;
        f.outputStatus = true;
    } else {
        f.usbVisible = false;
        f.usbToolbar = false;
    }
    if (normal) {
        f.ledSplicing = true;
        f.sourceToolbars[0] = true;
        // With a window count of 2 and windows 2 and 3 open, only the first two toolbars are on.
        for (int n = 2; n <= 4; ++n)
            f.sourceToolbars[static_cast<std::size_t>(n - 1)] =
                profile.Range_WinCount >= n && openInDevice(n - 1);
        f.layout = f.crop = f.effect = f.audio = f.edid = f.vga = true;
        f.adcCheck = f.cvbsAdcCheck = true;
        f.otherControls = true;
        f.outputStatus = true;
    } else {
        // Audio, output status and the source toolbars are left out here because the quick cut and
        // USB branches have already set them.
        f.ledSplicing = f.edid = f.layout = f.crop = f.effect = f.vga = false;
        f.adcCheck = f.cvbsAdcCheck = false;
        f.otherControls = false;
    }
    f.mode = true;
}

}  // namespace

TQIVFeatures QIVEnableFeatures(bool bEnable, bool bSetupEnable, cfg::TSendType sendType,
                               TQIVFeatureInputs inputs, bool& usbEnabled, TQIVSettingsPage& settingsPage,
                               TQIVMainPage& mainPage) {
    TQIVFeatures f;  // everything off
    // Returns before the USB flag or a page selection is touched.
    if (!bEnable) return f;
    f.linkControls = true;
    // Without the setup right only the link controls remain, and the settings move to the upgrade
    // page.
    if (!bSetupEnable) {
        settingsPage = TQIVSettingsPage::Upgrade;
        return f;
    }
    f.enabled = true;
    if (sendType == cfg::SendType_QIV_Connecting) mainPage = TQIVMainPage::Source;
    f.optionToolbars = true;
    // Both sets are required although each protocol reads just one. If either is missing, the
    // general toolbars and the logo are still enabled and the USB flag keeps its value.
    if (inputs.device != nullptr && inputs.working != nullptr) {
        const std::uint16_t protocol = inputs.profile.QIV_Protocol;
        if (protocol == 0)
            Protocol0(f, inputs, usbEnabled);
        else if (protocol <= 3)
            Protocol123(f, inputs, usbEnabled);
    }
    f.logo = true;
    return f;
}

}  // namespace kav::vp
