// The screen switch against the simulator on a pseudo-terminal.
#include "config/link/screenswitch/screen_switch.h"

#include <gtest/gtest.h>

#include "config/link/mcudata/mcu_data.h"
#include "config/link/search/tests/link_op_rig.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::Cascade;
using testing::LinkOpRig;

TEST(ScreenSwitchTest, OffAndOnAtEverySendingDevice) {
    sim::SimConfig config = Cascade(2, 2);
    config.sendDevices[1].ports[0] = {0, 0};  // a device without receiving cards is switched all the same
    LinkOpRig rig(config);
    cfg::TTx tx;
    cfg::tag_MfcConfig settings;
    // Off runs first, so the on pass starts from a set bit and has to clear it.
    for (const bool on : {false, true}) {
        // Without this the on pass would also count the two writes of the off pass and find four.
        rig.controller().ClearRequests();
        auto call = rig.Call();
        ASSERT_TRUE(SendSwitchStatus(call, rig.catalog, "Switch", tx, settings, on));
        std::size_t writes = 0;
        for (const auto& r : rig.controller().Requests()) {
            // Requests of other kinds may be logged too; only 0xA0 writes whose second byte is
            // 0x06 count as the switch.
            if (r.command != 0xA0 || r.data.empty() || r.data[1] != 0x06) continue;
            ++writes;
            // The second byte equals the mask tested on register 0 below, and the last byte
            // carries the bits: 0x04 for off, 0 for on.
            EXPECT_EQ(r.data, (Bytes{0, 0x06, 0, static_cast<uint8_t>(on ? 0 : 0x04)}));
        }
        // One write for each sending device, including the one whose port 0 has no cards.
        EXPECT_EQ(writes, 2u);
        for (std::size_t d = 0; d < 2; ++d)
            EXPECT_EQ(rig.controller().SendDevice(d)->registers[0] & 0x06, on ? 0 : 0x04);
        EXPECT_EQ(rig.controller().ReceivingCard(0, 0, 0)->registers[0] & 0x06, 0) << "cards are not written";
    }
}

TEST(ScreenSwitchTest, DeviceWithTheControllerAndMultiFunctionCards) {
    sim::SimConfig config;
    config.sendDevices[0].controllerType = sim::kSimSendCardMcuType;
    config.sendDevices[0].ports[0] = {1, 1};
    LinkOpRig rig(config);
    cfg::TTx tx;
    cfg::tag_MfcConfig settings;
    settings.Mfc_IO1_Enabled = true;
    auto call = rig.Call();
    ASSERT_TRUE(SendSwitchStatus(call, rig.catalog, "Switch", tx, settings, false));
    EXPECT_EQ(rig.controller().SendDevice(0)->memory.Read(kMcuDataAddress, 8),
              (Bytes{0xAA, 2, 0x55, 0, 0, 0, 0, 0}));
    // With output 1 enabled, switching off has to leave bit 0 set and bit 1 clear.
    EXPECT_EQ(rig.controller().MultiFunctionCard(0, 0, 0)->registers[2] & 0x03, 0x01) << "output 1 off";
    EXPECT_EQ(rig.status.szMessagestr, "Switch successfully!");
}

TEST(ScreenSwitchTest, NoDeviceGivesFalse) {
    LinkOpRig rig;
    // The fault is a standing one, so resends go unanswered as well and the switch has to give up.
    rig.controller().SetStandingFault(sim::SimFault::Drop);
    cfg::TTx tx;
    auto call = rig.Call();
    EXPECT_FALSE(SendSwitchStatus(call, rig.catalog, "Switch", tx, {}, true));
}

}  // namespace
}  // namespace kav::link
