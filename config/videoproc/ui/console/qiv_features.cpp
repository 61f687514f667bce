/*
 * Turns the outcome of DecideConsoleEnabling into the on/off flags of TQIVFeatures and, where that
 * outcome asks for it, moves the caller's settings page and main page. The enabled, link, option
 * and logo flags and the page moves apply even without a device; the remaining flags need both a
 * device record and its working copy.
 */
#include "config/videoproc/ui/console/qiv_features.h"

#include "config/link/videoproc/protocol/limits/feature_enabling.h"

namespace kav::vp {

TQIVFeatures QIVEnableFeatures(bool bEnable, bool bSetupEnable, cfg::TSendType sendType,
                               TQIVFeatureInputs inputs, bool& usbEnabled, TQIVSettingsPage& settingsPage,
                               TQIVMainPage& mainPage) {
    const bool haveRecords = inputs.device != nullptr && inputs.working != nullptr;
    // A default record takes the place of both when either is missing, so the decision still has
    // something to read.
    const cfg::TQIV_para none;
    const TQIVConsoleEnabling e = DecideConsoleEnabling(
        {bEnable, bSetupEnable, sendType == cfg::SendType_QIV_Connecting, usbEnabled}, inputs.profile,
        haveRecords ? *inputs.device : none, haveRecords ? *inputs.working : none);
    TQIVFeatures f;  // everything off
    f.enabled = e.enabled;
    f.linkControls = e.linkControls;
    f.optionToolbars = e.optionToolbars;
    f.logo = e.logoControls;
    if (e.showUpgradePage) settingsPage = TQIVSettingsPage::Upgrade;
    if (e.showSourcePage) mainPage = TQIVMainPage::Source;
    // Without a shown device the pages stay off.
    if (!haveRecords) return f;
    // An unset value leaves the target as it was: a flag of f stays false, while usbEnabled at the
    // end keeps what the caller passed.
    const auto take = [](bool& to, const std::optional<bool>& from) {
        if (from) to = *from;
    };
    if (e.ledScreen) f.ledSplicing = e.ledScreen->on;
    take(f.resolutionPage, e.resolution);
    if (e.sourceToolbars) f.sourceToolbars = *e.sourceToolbars;
    take(f.usbToolbar, e.usbToolbar);
    take(f.usbVisible, e.usbPanelVisible);
    take(f.layout, e.layout);
    if (e.crop) f.crop = e.crop->on;
    take(f.effect, e.effect);
    take(f.audio, e.audio);
    take(f.mode, e.modes);
    take(f.edid, e.edid);
    take(f.vga, e.vga);
    take(f.adcCheck, e.adcCalibration);
    take(f.cvbsAdcCheck, e.cvAdcCalibration);
    take(f.otherControls, e.otherControls);
    take(f.outputStatus, e.outputStatus);
    take(usbEnabled, e.usbPlaybackFlag);
    return f;
}

}  // namespace kav::vp
