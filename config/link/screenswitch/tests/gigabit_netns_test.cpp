// The screen switch, the controller data and the multi-function cards behind a gigabit network card:
// the simulator answers raw Ethernet in a network namespace of the test's own.
#include <gtest/gtest.h>

#include "config/link/mcudata/mcu_data.h"
#include "config/link/mcudata/mcu_send.h"
#include "config/link/mfc/mfc_operations.h"
#include "config/link/screenstate/tests/link_ops_netns_rig.h"
#include "config/link/screenswitch/screen_switch.h"
#include "config/model/common/numbers.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;

// Gives each test an open gigabit link to a simulated port with four receiving cards and one
// multi-function card.
class GigabitCardOpsNetnsTest : public testing::LinkOpsNetnsTest {
  protected:
    void SetUp() override {
        LinkOpsNetnsTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be looked for here before the simulator is started.
        if (IsSkipped() || HasFatalFailure()) return;
        sim::SimConfig config;
        config.sendDevices[0].ports[0] = {4, 1};
        ASSERT_NO_FATAL_FAILURE(Start(config, true));
        ASSERT_TRUE(guard_->OpenLink(link_));
    }
    // Picks the recorded requests with one command code and keeps their order, so tests can check
    // which write came first.
    std::vector<sim::SimRequest> Sent(uint8_t command) {
        std::vector<sim::SimRequest> out;
        for (const auto& r : controller_->Requests())
            if (r.command == command) out.push_back(r);
        return out;
    }
};

TEST_F(GigabitCardOpsNetnsTest, SwitchGoesToEveryReceivingCardAtOnceAndToThePowerOutputs) {
    cfg::TTx tx;
    cfg::tag_MfcConfig settings;
    settings.Mfc_IO1_Enabled = true;
    auto call = Call();
    controller_->ClearRequests();
    ASSERT_TRUE(SendSwitchStatus(call, catalog_, "Switch", tx, settings, false));
    const auto writes = Sent(0xA0);
    // One write serves all four receiving cards and one the multi-function card's output. More
    // would mean that the cards were addressed singly.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].dst, 0x0FFE);
    EXPECT_EQ(writes[0].controllerClass, 1);
    EXPECT_EQ(writes[0].data, (Bytes{0, 0x06, 0, 0x04}));
    EXPECT_EQ(writes[1].dst, 0x4000) << "the multi-function card's power output";
    // Laid out like the write above, with register 2, mask 0x03 and value 0x01, which is what
    // registers[2] of the multi-function card is checked for below.
    EXPECT_EQ(writes[1].data, (Bytes{2, 0x03, 1, 0x01}));
    controller_->Locked([&] {
        for (std::size_t c = 0; c < 4; ++c)
            EXPECT_EQ(controller_->ReceivingCard(0, 0, c)->registers[0] & 0x06, 0x04) << c;
        EXPECT_EQ(controller_->MultiFunctionCard(0, 0, 0)->registers[2] & 0x03, 0x01);
        return 0;
    });
    EXPECT_EQ(status_.szMessagestr, "Switch successfully!");
}

TEST_F(GigabitCardOpsNetnsTest, ControllerDataOnlyAsManualBrightness) {
    cfg::TTx tx;
    tx.AdjustBrightMode = cfg::Brightness_Manual;
    // Deliberately above 16: the value expected at the end is that of level 16, so the send has to
    // hold a level of 20 down to it.
    tx.BrightLevel = 20;
    struct Case {
        uint8_t type;
        bool ok;
        cfg::TSendResult result;
    };
    for (const Case& c :
         {Case{McuData_SwitchTimes, false, cfg::seOnlyPC}, Case{McuData_Clock, false, cfg::seNoSupport},
          Case{McuData_Brightness, true, cfg::seOK}}) {
        tx.MCU_Data_Type = c.type;
        // The cases share one link, so the result code is reset for each. Otherwise the code of
        // the refused case before would still stand when the next one is checked.
        link_.SendResult = cfg::seOK;
        controller_->ClearRequests();
        auto call = Call();
        EXPECT_EQ(SendMcuDataToAll(call, catalog_, "Data", tx), c.ok) << int(c.type);
        EXPECT_EQ(link_.SendResult, c.result) << int(c.type);
        if (!c.ok) {
            EXPECT_EQ(controller_->RequestCount(), 0u) << "nothing is sent";
        }
    }
    // Only the brightness case may have written this, as the two refused types are shown above to
    // send no request.
    const auto value = static_cast<uint8_t>(cfg::BrightLevelToValue(16));
    controller_->Locked([&] {
        for (std::size_t c = 0; c < 4; ++c)
            EXPECT_EQ(controller_->ReceivingCard(0, 0, c)->memory.Read(0x80, 1), Bytes{value}) << c;
        return 0;
    });
}

TEST_F(GigabitCardOpsNetnsTest, MonitorFollowsTheSensorLevelOnTheGigabitPort) {
    Bytes area(80, 0);
    area[49] = 0xFF;
    area[52] = 2;  // level 31
    // The sensor data is put into the multi-function card's status area before the monitor runs,
    // since that is where it reads the level from.
    controller_->Locked([&] {
        controller_->MultiFunctionCard(0, 0, 0)->memory.Write(kMfcStatusAddress, area);
        return 0;
    });
    cfg::tag_MfcConfig settings;
    settings.BRI_Auto = true;
    TMfcMonitorState state;
    auto call = Call();
    ASSERT_TRUE(MonitorMfcs(call, catalog_, "Monitor", settings, cfg::Nic_Mode, state));
    EXPECT_EQ(state.LastAutoBrightLevel, 31);
    controller_->Locked([&] {
        // Index 3 is the last of the four cards, so the level taken from the sensor must have got
        // to the far end of the port.
        EXPECT_EQ(controller_->ReceivingCard(0, 0, 3)->memory.Read(0x80, 1), Bytes{31});
        return 0;
    });
}

}  // namespace
}  // namespace kav::link
