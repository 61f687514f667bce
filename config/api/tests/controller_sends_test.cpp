// Sends an operator meets in the configuration windows, against the controller simulator on a
// pseudo-terminal: the screen switch (black status) and the controller clock.
#include <gtest/gtest.h>

#include <chrono>

#include "config/api/export_operations.h"
#include "config/api/tests/library_rig.h"
#include "config/link/mcudata/mcu_data.h"

namespace kav::api {
namespace {

using testing::LibraryRig;

sim::SimConfig PortsWithOneMfc(uint16_t controllerType, int ports) {
    sim::SimConfig config;
    config.sendDevices[0].controllerType = controllerType;
    config.sendDevices[0].ports.assign(static_cast<std::size_t>(ports), sim::SimPortConfig{1, 1});
    return config;
}

// Switching the screen on also powers the multi-function cards' relay outputs, one second apart on
// each card so that the supplies do not start together; switching off drops them at once. With the
// settings' four power outputs that is three seconds per card: the simulator's four ports with one
// card each take twelve seconds on, which is the relays' sequence and not a stalled exchange.
TEST(ControllerSendsTest, SwitchingOnStaggersTheRelaysOfEveryMultiFunctionCard) {
    constexpr int kPorts = 4;
    LibraryRig rig(BuiltExportOperations(), PortsWithOneMfc(sim::kSimSendCardType, kPorts));
    ASSERT_NE(rig.StartOnSerialLink(), nullptr);
    const auto before = rig.clock.slept();
    ASSERT_EQ(rig.library.SendSwitchStatus(0), TUNORA_DONE);
    const auto off = rig.clock.slept() - before;
    ASSERT_EQ(rig.library.SendSwitchStatus(1), TUNORA_DONE);
    const auto on = rig.clock.slept() - before - off;
    using std::chrono::milliseconds;
    EXPECT_LT(off, milliseconds(1000)) << "no pause when switching off";
    EXPECT_GE(on, milliseconds(3000 * kPorts));
    EXPECT_LT(on, milliseconds(3000 * kPorts + 1000)) << "nothing but the relay pauses takes time";
    for (int port = 0; port < kPorts; ++port) {
        const sim::SimCard* mfc = rig.controller.MultiFunctionCard(0, static_cast<std::size_t>(port), 0);
        ASSERT_NE(mfc, nullptr);
        EXPECT_EQ(mfc->registers[2], 0) << "every power output pulsed on and released, port " << port;
    }
}

// The controller clock is kept by the sending device's on-board controller; a model without one
// answers "not supported", the model with one takes the time.
TEST(ControllerSendsTest, TheTimeGoesToADeviceWithItsOwnController) {
    const struct {
        const char* name;
        uint16_t type;
        int ports;
        std::int32_t result;
    } cases[] = {
        {"without an on-board controller", sim::kSimSendCardType, 4, TUNORA_NOT_SUPPORTED},
        {"with the on-board controller", sim::kSimSendCardMcuType, sim::kSimMcuModelPorts, TUNORA_DONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryRig rig(BuiltExportOperations(), PortsWithOneMfc(c.type, c.ports));
        ASSERT_NE(rig.StartOnSerialLink(), nullptr);
        EXPECT_EQ(rig.library.SendCurrentTime(), c.result);
        const auto block = rig.controller.SendDevice(0)->memory.Read(link::kMcuDataAddress, 2);
        if (c.result == TUNORA_DONE) {
            EXPECT_EQ(block, (std::vector<uint8_t>{0xAA, link::McuData_Clock})) << "the clock block arrived";
        } else {
            EXPECT_NE(block.front(), 0xAA) << "nothing was written";
        }
    }
}

}  // namespace
}  // namespace kav::api
