// The image commands of a generation-0 model from the running console against the simulated device:
// image 2 opened and closed through its own register, the rectangles sent through the parameter
// setup groups, and the general hot spare and graphic overlay written at once.
#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/commands/request_data.h"
#include "config/videoproc/ui/console/testing/qiv_console_sim_rig.h"

namespace kav::vp {
namespace {

constexpr std::uint16_t kGeneration0Type = 21330;
constexpr std::uint8_t kParameterAccess = 0xB0;
constexpr std::uint8_t kImage2Open = 18, kImage1Window = 80;
constexpr std::uint8_t kGeneralHotSpare = 42, kGraphicSwitch = 33;

TEST(QIVConsoleImageCommandsTest, Generation0WritesImage2AndItsOverlayThroughItsOwnRegisters) {
    testing::QIVConsoleSimRig sim{kGeneration0Type, 0};
    sim.SetDeviceParam(kImage2Open, 0);
    ASSERT_TRUE(sim.Connect()) << sim.console.view().statusText;
    TQIVImageLayoutPresenter& layout = sim.console.imageLayout();
    ASSERT_TRUE(layout.view().pageEnabled);
    EXPECT_TRUE(layout.view().protocol0);

    // "New image" opens image 2, the only one protocol 0 can open.
    ASSERT_TRUE(sim.RunRequest([&] { return layout.NewImage(); }));
    EXPECT_EQ(sim.rig.link.SendResult, cfg::seOK) << sim.console.view().statusText;
    EXPECT_EQ(sim.DeviceParam(kImage2Open), 1);
    EXPECT_EQ(sim.DeviceRecord().Win2_Type, 1);  // read back
    EXPECT_FALSE(layout.NextImageToOpen().has_value());

    // Image 1's "Send" writes its rectangle with the setup group of image 1.
    sim.WorkingCopy().Win1_W = 800;
    const cfg::TQIV_para& w = sim.WorkingCopy();
    ASSERT_TRUE(sim.RunRequest([&] { return layout.SendImage(0); }));
    EXPECT_EQ(sim.rig.link.SendResult, cfg::seOK) << sim.console.view().statusText;
    const auto windows = sim.Sent(kParameterAccess, kImage1Window);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].data, BuildWordGroup(kImage1Window, {800, w.Win1_H, w.Win1_X, w.Win1_Y}));
    // Images 3 and 4 do not exist on the device.
    EXPECT_FALSE(layout.SendImage(2));

    ASSERT_TRUE(sim.RunRequest([&] { return layout.ChooseGeneralHotSpare(2); }));
    EXPECT_EQ(sim.DeviceParam(kGeneralHotSpare), 2);
    ASSERT_TRUE(sim.RunRequest([&] { return layout.ChooseGraphicSwitch(1); }));
    EXPECT_EQ(sim.DeviceParam(kGraphicSwitch), 1);
    EXPECT_EQ(
        sim.console.view().statusText.rfind("Modify the graphic overlay status of the video processor", 0),
        0u)
        << sim.console.view().statusText;

    // "Close image" on image 2.
    ASSERT_TRUE(sim.RunRequest([&] {
        layout.Window_Close(1);
        return true;
    }));
    EXPECT_EQ(sim.DeviceParam(kImage2Open), 0);
}

}  // namespace
}  // namespace kav::vp
