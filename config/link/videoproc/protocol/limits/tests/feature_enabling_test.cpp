/*
 * Checks which console controls DecideConsoleEnabling turns on, off or leaves alone for a link
 * state, a model profile and two parameter records. The first argument says whether a link exists
 * and what is allowed on it, the profile gives the command-set generation, image count and
 * fast-switching support, and the records stand for the device and the working copy. Each test
 * builds fresh records, changes the few fields that matter and compares the returned structure, so
 * the tests share no state. Several tests compare whole structures, which also catches a change in
 * a field they do not name.
 */
#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/limits/feature_enabling.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog.h"
#include "config/link/videoproc/protocol/profile/qiv_profile.h"

namespace kav::vp {
namespace {

using Toolbars = std::array<bool, 4>;

// Generation 0 does not use this bit: the tests for it open an image with the plain value 1.
constexpr std::uint16_t kOpen = 1u << 11;  // type word of an open image, generations 1-3

// Sets only the profile fields these tests vary; the rest keep their defaults. For example,
// Model(3, 4, true) is a generation 3 model with four images that supports fast switching.
tag_QIVRange Model(std::uint16_t protocol, std::uint16_t windows, bool quickCut = false) {
    tag_QIVRange p;
    p.QIV_Protocol = protocol;
    p.Range_WinCount = windows;
    p.Enable_QuickCut = quickCut;
    return p;
}

// Clears the type words first, so that only the images a test opens afterwards count, whatever
// types a new record starts with.
void CloseImages(cfg::TQIV_para& r) {
    r.Win1_Type = r.Win2_Type = r.Win3_Type = r.Win4_Type = 0;
}

TQIVEnablingState Connected(bool endsConnection = false, bool usb = false) {
    return {.connected = true, .setupAllowed = true, .endsConnection = endsConnection, .usbPlayback = usb};
}

// Image 3 is open in the device record, but the model has two images, so its toolbar must stay
// off. The LED screen values 2 and 1 come from the working record's DeviceMode and Splic_Status,
// while the crop value 3 comes from the device record's Cut_Switch.
TEST(FeatureEnablingTest, ConnectedSecondGenerationDeviceWithTwoImages) {
    cfg::TQIV_para device, working;
    CloseImages(device);
    device.Win1_Type = device.Win2_Type = kOpen;
    device.Win3_Type = kOpen;  // beyond the model's two images
    device.Cut_Switch = 3;
    working.DeviceMode = 2;
    working.Splic_Status = 1;
    const tag_QIVRange p = Model(1, 2);

    TQIVConsoleEnabling e = DecideConsoleEnabling(Connected(true), p, device, working);
    EXPECT_TRUE(e.enabled && e.linkControls && e.optionToolbars && e.logoControls);
    EXPECT_TRUE(e.showSourcePage);
    EXPECT_FALSE(e.showUpgradePage);
    EXPECT_EQ(e.sourceToolbars, (Toolbars{true, true, false, false}));
    EXPECT_EQ(e.ledScreen, (TQIVLedScreenEnabling{true, 2, 1}));
    EXPECT_EQ(e.crop, (TQIVCropEnabling{true, 3}));
    EXPECT_EQ(e.resolution, false);
    EXPECT_EQ(e.edid, true);
    EXPECT_EQ(e.vga, true);
    EXPECT_EQ(e.cvAdcCalibration, true);
    EXPECT_EQ(e.otherControls, true);
    EXPECT_EQ(e.usbToolbar, false);
    EXPECT_EQ(e.usbPanelVisible, false);

    // After another request the main page stays; the rest is the same.
    TQIVConsoleEnabling after = DecideConsoleEnabling(Connected(false), p, device, working);
    EXPECT_FALSE(after.showSourcePage);
    // Sets the one field that differs, so that the next comparison covers every other field at
    // once.
    after.showSourcePage = true;
    EXPECT_EQ(after, e);
}

// The same device record goes through three calls. Fast switching alone turns off every source
// toolbar, the USB state brings back the one of image 1, and a model without fast switching
// ignores the record's switch.
TEST(FeatureEnablingTest, FastSwitchingAndUsbPlaybackLeaveTheirControls) {
    cfg::TQIV_para device, working;
    CloseImages(device);
    device.Win1_Type = kOpen;
    device.Win1_Source = 9;
    device.Win2_Source = 9;  // image 2 plays from USB but is closed
    device.FastCut_Switch = true;
    const tag_QIVRange p = Model(3, 4, true);

    TQIVConsoleEnabling fast = DecideConsoleEnabling(Connected(), p, device, working);
    EXPECT_EQ(fast.sourceToolbars, (Toolbars{}));
    EXPECT_TRUE(fast.optionToolbars && fast.logoControls);
    EXPECT_EQ(fast.audio, true);
    EXPECT_EQ(fast.modes, true);
    EXPECT_EQ(fast.outputStatus, true);
    // These fields are optional, and an empty optional is not equal to false. The loop therefore
    // proves that each control is switched off explicitly and not merely left as it is.
    for (const auto& off :
         {fast.layout, fast.effect, fast.edid, fast.vga, fast.adcCalibration, fast.cvAdcCalibration,
          fast.otherControls, fast.usbToolbar, fast.usbPanelVisible}) {
        EXPECT_EQ(off, false);
    }
    EXPECT_EQ(fast.ledScreen, TQIVLedScreenEnabling{});
    EXPECT_EQ(fast.crop, TQIVCropEnabling{});

    // FastCut_Switch is still on here, so only the USB state differs from the first call. Image 2
    // has the same source 9 but is closed, so its toolbar stays off.
    TQIVConsoleEnabling usb = DecideConsoleEnabling(Connected(false, true), p, device, working);
    EXPECT_EQ(usb.sourceToolbars, (Toolbars{true, false, false, false}));
    EXPECT_EQ(usb.usbToolbar, true);
    EXPECT_EQ(usb.usbPanelVisible, true);
    EXPECT_EQ(usb.otherControls, false);
    EXPECT_EQ(usb.audio, true);

    // Fast switching on a model without it: normal enabling.
    TQIVConsoleEnabling normal = DecideConsoleEnabling(Connected(), Model(3, 4, false), device, working);
    EXPECT_EQ(normal.sourceToolbars, (Toolbars{true, false, false, false}));
    EXPECT_EQ(normal.otherControls, true);
    EXPECT_EQ(normal.ledScreen->on, true);
}

// For generation 0 the working record decides the images and sources, while the crop value still
// comes from the device record. The toolbar of image 2 replaces that of image 1 when image 2 is
// open or the graphic is on.
TEST(FeatureEnablingTest, FirstGenerationSourcesDecideImagesVgaAndCalibration) {
    struct Case {
        std::uint16_t win2Type;
        std::uint16_t graphic;
        std::uint16_t win1Source;
        std::uint16_t win2Source;
        Toolbars toolbars;
        bool vga;
        bool adc;
    };
    // Source 2 in the visible image needs both VGA and calibration, sources 3 and 4 only
    // calibration. In the first row image 2 has source 2 but type 0, so source 0 of image 1
    // decides and both stay off.
    const Case cases[] = {
        {0, 0, 0, 2, {true, false, false, false}, false, false},  // image 2 closed: its source does not count
        {1, 0, 0, 2, {false, true, false, false}, true, true},    // image 2 open on VGA
        {0, 1, 0, 0, {false, true, false, false}, false, false},  // the background graphic
        {0, 0, 3, 0, {true, false, false, false}, false, true},   // CV1
        {0, 0, 2, 0, {true, false, false, false}, true, true},    // VGA
        {1, 0, 0, 4, {false, true, false, false}, false, true},   // image 2 open on CV2
    };
    for (const Case& c : cases) {
        cfg::TQIV_para device, working;
        working.Win2_Type = c.win2Type;
        working.Graphic_Switch = c.graphic;
        working.Win1_Source = c.win1Source;
        working.Win2_Source = c.win2Source;
        device.Cut_Switch = 1;
        // The USB state is passed as set on purpose, so that the expected false flag below proves
        // it was cleared.
        TQIVConsoleEnabling e = DecideConsoleEnabling(Connected(false, true), Model(0, 2), device, working);
        EXPECT_EQ(e.sourceToolbars, c.toolbars) << c.win1Source << " " << c.win2Source;
        EXPECT_EQ(e.vga, c.vga) << c.win1Source << " " << c.win2Source;
        EXPECT_EQ(e.adcCalibration, c.adc) << c.win1Source << " " << c.win2Source;
        EXPECT_EQ(e.cvAdcCalibration, false);
        EXPECT_EQ(e.edid, false);
        EXPECT_EQ(e.resolution, true);
        EXPECT_EQ(e.ledScreen, TQIVLedScreenEnabling{});
        EXPECT_EQ(e.crop, (TQIVCropEnabling{true, 1}));
        EXPECT_EQ(e.usbPlaybackFlag, false);  // cleared, even when it was set
        EXPECT_EQ(e.usbPanelVisible, false);
        EXPECT_EQ(e.otherControls, true);
    }
}

// Generation 4 is outside the handled range. The four general switches still follow the
// connection, and everything else must equal a newly built result, so no control is driven by
// rules for another generation.
TEST(FeatureEnablingTest, UnknownGenerationChangesOnlyTheGeneralControls) {
    cfg::TQIV_para device, working;
    TQIVConsoleEnabling e = DecideConsoleEnabling(Connected(), Model(4, 4), device, working);
    TQIVConsoleEnabling expected;
    expected.enabled = expected.linkControls = expected.optionToolbars = expected.logoControls = true;
    EXPECT_EQ(e, expected);
}

// Without a connection the controls are actively switched off. A connection without permission for
// setup differs from that in just two fields: the link controls work and the upgrade page is
// shown.
TEST(FeatureEnablingTest, DisabledAndUpgradeOnly) {
    cfg::TQIV_para device, working;
    const tag_QIVRange p = Model(1, 4);

    TQIVConsoleEnabling off = DecideConsoleEnabling({.connected = false}, p, device, working);
    EXPECT_FALSE(off.enabled || off.linkControls || off.optionToolbars || off.logoControls ||
                 off.showUpgradePage);
    EXPECT_EQ(off.sourceToolbars, Toolbars{});
    EXPECT_EQ(off.ledScreen, TQIVLedScreenEnabling{});
    EXPECT_EQ(off.resolution, false);
    EXPECT_EQ(off.modes, false);
    EXPECT_EQ(off.otherControls, false);
    EXPECT_EQ(off.outputStatus, false);
    EXPECT_EQ(off.usbToolbar, false);
    EXPECT_EQ(off.usbPanelVisible, std::nullopt);  // left as it is

    TQIVConsoleEnabling upgrade =
        DecideConsoleEnabling({.connected = true, .setupAllowed = false}, p, device, working);
    EXPECT_FALSE(upgrade.enabled);
    EXPECT_TRUE(upgrade.linkControls);
    EXPECT_TRUE(upgrade.showUpgradePage);
    // Takes back the two expected differences, so that the comparison with the unconnected result
    // checks all remaining fields.
    upgrade.linkControls = false;
    upgrade.showUpgradePage = false;
    EXPECT_EQ(upgrade, off);
}

}  // namespace
}  // namespace kav::vp
