// The MCU data send against the simulator on a pseudo-terminal.
#include "config/link/mcudata/mcu_send.h"

#include <gtest/gtest.h>

#include "config/link/mcudata/tests/evening_schedule.h"

#include <cstdlib>
#include <ctime>

#include "config/link/mcudata/mcu_data.h"
#include "config/link/mfc/mfc_blocks.h"
#include "config/link/search/tests/link_op_rig.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::LinkOpRig;

// A simulated sending device with an on-board controller. Its first port also needs a
// multi-function card, because the schedule test reads that card's brightness table back.
sim::SimConfig McuDevice() {
    sim::SimConfig config;
    config.sendDevices[0].controllerType = sim::kSimSendCardMcuType;
    config.sendDevices[0].ports[0] = {2, 1};
    return config;
}

// Follows one brightness send through each place it has to reach: the data block, the notify bit,
// the setting mode byte with its save, and the multi-function card.
TEST(McuSendTest, BrightnessScheduleBlockByteForByte) {
    LinkOpRig rig(McuDevice());
    cfg::TTx tx;
    tx.MCU_Data_Type = McuData_Brightness;
    tx.AdjustBrightMode = cfg::Brightness_Timer;
    tx.BrightSetMode = 1;
    testing::AddEveningSchedule(tx);
    auto call = rig.Call();
    ASSERT_TRUE(SendMcuDataToAll(call, rig.catalog, "Brightness", tx));
    // Eight header bytes with type 3 and length 49, then mode 1 for the timer; the 48 half-hour
    // levels follow in BCD.
    Bytes expected = {0xAA, 3, 0xAA, 0, 0, 0, 49, 0, 1};
    for (int s = 1; s <= 48; ++s)
        expected.push_back(s <= 12 || s > 36 ? 0x12 : 0x05);
    const sim::SimCard* device = rig.controller().SendDevice(0);
    EXPECT_EQ(device->memory.Read(kMcuDataAddress, expected.size()), expected);
    EXPECT_EQ(device->registers[2] & 0x04, 0x04);
    EXPECT_EQ(device->memory.Read(kBrightSetModeAddress, 1), Bytes{1});
    EXPECT_EQ(device->savedBlocks, Bytes{0});
    // The multi-function card got the sensor levels of the configuration.
    const sim::SimCard* mfc = rig.controller().MultiFunctionCard(0, 0, 0);
    // The automatic flag is false because the mode is the timer, not the sensor.
    EXPECT_EQ(mfc->memory.Read(0x1000000, 67), BuildMfcBrightBlock(false, tx.BrightLevels));
    EXPECT_EQ(rig.status.szMessagestr, "Brightness successfully!");
}

TEST(McuSendTest, ClockFromTheInjectedClockInLocalTime) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // The time zone is set before the rig sends, so the sender and the check below convert to the
    // same local time.
    LinkOpRig rig(McuDevice());
    cfg::TTx tx;
    tx.MCU_Data_Type = McuData_Clock;
    auto call = rig.Call();
    ASSERT_TRUE(SendMcuDataToAll(call, rig.catalog, "Clock", tx));
    const Bytes block = rig.controller().SendDevice(0)->memory.Read(kMcuDataAddress, 16);
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 8), (Bytes{0xAA, 1, 0xAA, 0, 0, 0, 8, 0}));
    // The expected date comes from the rig's clock, not the system clock.
    const std::time_t now = std::chrono::system_clock::to_time_t(rig.sim.clock.Now());
    std::tm local{};
    localtime_r(&now, &local);
    // The payload starts at byte 8, after the header: year within the century, then century, month
    // and day.
    EXPECT_EQ(block[8], *ToBcd((local.tm_year + 1900) % 100));
    EXPECT_EQ(block[9], *ToBcd((local.tm_year + 1900) / 100));
    EXPECT_EQ(block[10], *ToBcd(local.tm_mon + 1));
    EXPECT_EQ(block[11], *ToBcd(local.tm_mday));
}

// Minute 75 has to be caught while the data is encoded, before the search for devices or a write
// sends a request.
TEST(McuSendTest, OutOfRangeSwitchTimeIsRefusedBeforeAnyFrame) {
    LinkOpRig rig(McuDevice());
    cfg::TTx tx;
    tx.MCU_Data_Type = McuData_SwitchTimes;
    auto bad = std::make_unique<cfg::TTimerSwitch>();
    bad->OFF_Minute = 75;
    tx.AddTimerSwitch(std::move(bad));
    // Drops requests counted so far, so that the zero below speaks for this send alone.
    rig.controller().ClearRequests();
    auto call = rig.Call();
    EXPECT_FALSE(SendMcuDataToAll(call, rig.catalog, "Switch times", tx));
    EXPECT_EQ(rig.controller().RequestCount(), 0u);
    EXPECT_EQ(rig.sim.link.SendResult, cfg::seSendError);
}

// Without the on-board controller there is nowhere to keep a schedule or a clock, so a fixed level
// is the one data set that gets through, and it goes to the receiving cards directly.
TEST(McuSendTest, DevicesWithoutTheControllerTakeOnlyManualBrightness) {
    LinkOpRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(3, 0));
    cfg::TTx tx;
    tx.MCU_Data_Type = McuData_Brightness;
    tx.AdjustBrightMode = cfg::Brightness_Manual;
    tx.BrightLevel = 20;  // sent as level 16
    auto call = rig.Call();
    ASSERT_TRUE(SendMcuDataToAll(call, rig.catalog, "Brightness", tx));
    // The limited level 16 arrives as the full byte 0xFF on each of the three cards.
    for (std::size_t c = 0; c < 3; ++c)
        EXPECT_EQ(rig.controller().ReceivingCard(0, 0, c)->memory.Read(0x80, 1), Bytes{0xFF});

    tx.AdjustBrightMode = cfg::Brightness_Timer;
    // The two refusals differ: a brightness schedule ends with seOnlyPC, a clock with seNoSupport.
    EXPECT_FALSE(SendMcuDataToAll(call, rig.catalog, "Brightness", tx));
    EXPECT_EQ(rig.sim.link.SendResult, cfg::seOnlyPC);
    EXPECT_EQ(rig.status.szMessagestr,
              "The current model controller <QY-TKN> does not support this function.");
    tx.MCU_Data_Type = McuData_Clock;
    EXPECT_FALSE(SendMcuDataToAll(call, rig.catalog, "Clock", tx));
    EXPECT_EQ(rig.sim.link.SendResult, cfg::seNoSupport);
}

}  // namespace
}  // namespace kav::link
