// The feature enabling by connection, set-up permission, protocol and the device's state.
#include <gtest/gtest.h>

#include "config/videoproc/ui/console/qiv_features.h"

namespace kav::vp {
namespace {

// Holds the inputs of one QIVEnableFeatures call and the state it may change. `usb`, `settings`
// and `main` are read back after a run, since the call can switch pages or clear the USB flag.
// Each test builds its own rig, so no page or flag carries over.
struct Rig {
    tag_QIVRange profile;
    cfg::TQIV_para device;
    cfg::TQIV_para working;
    bool usb = false;
    TQIVSettingsPage settings = TQIVSettingsPage::LEDScreen;
    TQIVMainPage main = TQIVMainPage::Device;

    // `usb` goes in twice, as part of the device state and as the argument that can come back
    // changed. The default `kind` is a plain parameter read, which leaves the main page where it
    // was.
    TQIVFeatures Run(bool on, bool setup, cfg::TSendType kind = cfg::SendType_QIV_ReadParas) {
        return QIVEnableFeatures(on, setup, kind, {profile, &device, &working, usb}, usb, settings, main);
    }
};

constexpr std::uint16_t kOpen = 1 << 11;  // the type word's open bit on protocols 1-3

TEST(QIVFeaturesTest, DisabledTurnsEverythingOff) {
    // Set-up is permitted and the protocol is set, so only the missing connection can turn the
    // features off.
    Rig rig;
    rig.profile.QIV_Protocol = 3;
    EXPECT_EQ(rig.Run(false, true), TQIVFeatures{});
}

TEST(QIVFeaturesTest, UpgradeOnlyKeepsTheLinkAndShowsTheUpgradePage) {
    Rig rig;
    rig.profile.QIV_Protocol = 1;
    const TQIVFeatures f = rig.Run(true, false);
    EXPECT_TRUE(f.linkControls);
    EXPECT_FALSE(f.enabled);
    EXPECT_FALSE(f.layout);
    EXPECT_FALSE(f.logo);
    // The rig starts on LEDScreen, so this shows that the call itself moved the page.
    EXPECT_EQ(rig.settings, TQIVSettingsPage::Upgrade);
}

TEST(QIVFeaturesTest, ProtocolOneToThreeNormalEnablesOpenImagesWithinTheCount) {
    Rig rig;
    rig.profile.QIV_Protocol = 2;
    rig.profile.Range_WinCount = 3;
    rig.device.Win2_Type = kOpen;
    rig.device.Win3_Type = 0;
    rig.device.Win4_Type = kOpen;  // beyond the count
    const TQIVFeatures f = rig.Run(true, true, cfg::SendType_QIV_Connecting);
    EXPECT_TRUE(f.enabled);
    EXPECT_TRUE(f.ledSplicing);
    EXPECT_FALSE(f.resolutionPage);
    // Image 1 is on though its type was never set; image 2 is open, image 3 closed, and image 4 is
    // open but past the count of 3.
    EXPECT_EQ(f.sourceToolbars, (std::array<bool, 4>{true, true, false, false}));
    EXPECT_TRUE(f.edid);
    EXPECT_TRUE(f.logo);
    EXPECT_EQ(rig.main, TQIVMainPage::Source);  // the end of a connection shows the sources
}

TEST(QIVFeaturesTest, FastSwitchingLeavesAudioAndOutputStatusOnly) {
    Rig rig;
    rig.profile.QIV_Protocol = 3;
    // The profile has to offer quick cutting and the device has to have it switched on; this test
    // sets both.
    rig.profile.Enable_QuickCut = true;
    rig.device.FastCut_Switch = true;
    const TQIVFeatures f = rig.Run(true, true);
    EXPECT_EQ(f.sourceToolbars, (std::array<bool, 4>{}));
    EXPECT_TRUE(f.audio);
    EXPECT_TRUE(f.outputStatus);
    EXPECT_FALSE(f.layout);
    EXPECT_FALSE(f.otherControls);
    EXPECT_TRUE(f.mode);
    EXPECT_EQ(rig.main, TQIVMainPage::Device);
}

TEST(QIVFeaturesTest, UsbPlaybackEnablesTheUsbImagesSourceToolbars) {
    Rig rig;
    rig.profile.QIV_Protocol = 1;
    rig.profile.Range_WinCount = 4;
    rig.usb = true;
    rig.device.Win1_Source = 0;
    rig.device.Win2_Source = 9;
    rig.device.Win2_Type = kOpen;
    rig.device.Win3_Source = 9;
    rig.device.Win3_Type = 0;  // closed
    const TQIVFeatures f = rig.Run(true, true);
    EXPECT_TRUE(f.usbVisible);
    // Image 1 has another source, image 2 has source 9 and is open, and image 3 has source 9 but
    // is closed, so only the second toolbar is on.
    EXPECT_EQ(f.sourceToolbars, (std::array<bool, 4>{false, true, false, false}));
    EXPECT_FALSE(f.ledSplicing);
}

TEST(QIVFeaturesTest, ProtocolZeroUsesTheSecondImageForTheGraphicAndVgaByTheSource) {
    Rig rig;
    rig.profile.QIV_Protocol = 0;
    rig.usb = true;
    // The graphic switch and the source are set in `working`, not `device`: on protocol 0 the
    // expected toolbar and VGA flags follow from the working copy.
    rig.working.Graphic_Switch = 1;
    rig.working.Win1_Source = 2;  // VGA
    const TQIVFeatures f = rig.Run(true, true);
    // Protocol 0 clears the USB flag that was set before the call.
    EXPECT_FALSE(rig.usb);
    EXPECT_EQ(f.sourceToolbars, (std::array<bool, 4>{false, true, false, false}));
    EXPECT_TRUE(f.resolutionPage);
    EXPECT_FALSE(f.ledSplicing);
    EXPECT_FALSE(f.edid);
    EXPECT_TRUE(f.vga);
    EXPECT_TRUE(f.adcCheck);
    EXPECT_FALSE(f.cvbsAdcCheck);
}

}  // namespace
}  // namespace kav::vp
