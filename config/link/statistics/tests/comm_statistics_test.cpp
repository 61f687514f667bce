// Communication statistics: the record builders and the three requests against the simulator.
#include "config/link/statistics/comm_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "config/link/guard/link_messages.h"
#include "config/link/search/tests/link_op_rig.h"
#include "platform/win/messages.h"
#include "testing/pump_until.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::LinkOpRig;

// Checks the record builders on made-up replies, then runs reading, starting and stopping against
// a simulated controller. Reply supplies the builder tests with a chosen first counter and
// recognisable filler after it. For the reading test, RecordWindow gathers the posted records and
// percentages, which arrive only while messages are pumped. The other simulator test looks
// directly at the controller's counters and registers.
Bytes Reply(std::size_t dataBytes, uint32_t counter) {
    Bytes reply(dataBytes, 0);
    // The first counter sits at reply bytes 5-8, low byte first: 998 is 0x03E6, stored as 0xE6,
    // 0x03, 0, 0. Data must therefore be at least 9 bytes long.
    for (int i = 0; i < 4; ++i)
        reply[5 + i] = static_cast<uint8_t>(counter >> (8 * i));
    // Filler makes a later counter read as 0x11111111 when it was copied and as 0 when it was not.
    for (std::size_t i = 9; i < dataBytes; ++i)
        reply[i] = 0x11;
    return reply;
}

TEST(CommStatisticsTest, CardRecordCarriesTheLossAtOffset41) {
    TStatisticsRecord card = ReceivingCardStatistics(Reply(21, 998));
    // The device counted 1000 frames and the card 998, so the loss is 2.
    SetCardPlace(card, 1, 2, 3, 1000);
    EXPECT_EQ(card[StatKind], 1);
    EXPECT_EQ(RecordCounter(card, StatCardCounter), 998u);
    EXPECT_EQ(RecordCounter(card, StatLost), 2u);
    // Device, port and card take two bytes each from offset 19, low byte first.
    EXPECT_EQ((Bytes{card.begin() + 19, card.begin() + 25}), (Bytes{1, 0, 2, 0, 3, 0}));
}

TEST(CommStatisticsTest, ShortDeviceReplyLeavesTheTailZero) {
    // 13 bytes end with the second counter, so offsets 11 and 15 must stay zero; the 21-byte reply
    // below fills offset 15 as well.
    const TStatisticsRecord device = SendDeviceStatistics(Reply(13, 1000));
    EXPECT_EQ(RecordCounter(device, StatSendCounter), 1000u);
    EXPECT_EQ(RecordCounter(device, 7), 0x11111111u);
    EXPECT_EQ(RecordCounter(device, 11), 0u);
    EXPECT_EQ(RecordCounter(device, 15), 0u);
    const TStatisticsRecord full = SendDeviceStatistics(Reply(21, 1000));
    EXPECT_EQ(RecordCounter(full, 15), 0x11111111u);
}

// Collects the statistics records that reach the window.
struct RecordWindow {
    // The handler captures this, so the object must stay where it was built while messages can
    // arrive.
    explicit RecordWindow(LinkOpRig& rig) : rig(rig) {
        window.Bind(WM_SEND_STATUS, [this](win::WParam, win::LParam l) -> win::LResult {
            ++messages;
            auto report = this->rig.sim.guard.TakeReport(l);
            // Status texts arrive through the same message without a record, so the kind is
            // checked before the cast to the record type.
            if (report && report->Record && report->Record->Kind == kReportStatistics)
                records.push_back(std::any_cast<TStatisticsRecord>(report->Record->Data));
            if (report) percents.push_back(report->Status.nPercentValue);
            return 0;
        });
    }
    LinkOpRig& rig;
    win::MessageWindow window;
    std::size_t messages = 0;
    std::vector<TStatisticsRecord> records;
    std::vector<uint32_t> percents;
};

// One device with eight cards must give nine records, the device's first. Card index c is set to
// 998 - c, so its loss is 2 + c: index 2 holds 996 and lacks 4 of the device's 1000.
TEST(CommStatisticsTest, ReadAllGivesTheDeviceThenEveryCard) {
    LinkOpRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(8, 0));
    ASSERT_TRUE(rig.opened);
    rig.controller().Locked([&] {
        rig.controller().SendDevice(0)->counters = {1000, 0, 0, 0};
        for (std::size_t c = 0; c < 8; ++c)
            rig.controller().ReceivingCard(0, 0, c)->counters = {998 - uint32_t(c), 0, 0, 0};
    });
    RecordWindow window(rig);
    auto call = rig.Call();
    // Must be set before the request, since the records are posted to call.wnd.
    call.wnd = window.window.handle();
    ASSERT_TRUE(ReadAllCommStatistics(call, rig.catalog, "Statistics")) << rig.status.szMessagestr;
    // The request has finished by now, but its posts reach the handler only when pumped.
    kav::testing::PumpUntil([&] { return window.records.size() >= 9; });
    ASSERT_EQ(window.records.size(), 9u);
    EXPECT_EQ(window.records[0][StatKind], 0);
    EXPECT_EQ(RecordCounter(window.records[0], StatSendCounter), 1000u);
    for (std::size_t c = 0; c < 8; ++c) {
        EXPECT_EQ(RecordCounter(window.records[c + 1], StatLost), 2u + c) << c;
        EXPECT_EQ(window.records[c + 1][StatCard], c + 1);
    }
    EXPECT_NE(std::find(window.percents.begin(), window.percents.end(), 50u), window.percents.end())
        << "the fourth of eight cards reports 50 %";
}

// Counters start at nonzero values, so finding 0 afterwards shows that start cleared them.
TEST(CommStatisticsTest, StartClearsTheCountersAndSwitchesCountingOn) {
    LinkOpRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(2, 0));
    ASSERT_TRUE(rig.opened);
    rig.controller().Locked([&] {
        rig.controller().SendDevice(0)->counters = {5, 5, 5, 5};
        rig.controller().ReceivingCard(0, 0, 1)->counters = {7, 7, 7, 7};
    });
    auto call = rig.Call();
    ASSERT_TRUE(StartCommStatistics(call, rig.catalog, "Start")) << rig.status.szMessagestr;
    rig.controller().Locked([&] {
        EXPECT_EQ(rig.controller().SendDevice(0)->counters[0], 0u);
        EXPECT_EQ(rig.controller().ReceivingCard(0, 0, 1)->counters[0], 0u);
        // Mask 0x03 covers two bits: the count bit 0 must be set and bit 1 must be 0 again after
        // the clearing pulse.
        EXPECT_EQ(rig.controller().SendDevice(0)->registers[3] & 0x03, 0x01);
        EXPECT_EQ(rig.controller().ReceivingCard(0, 0, 0)->registers[3] & 0x03, 0x01);
        // 0x18 covers bits 3 and 4, which SwitchCounting turns off at the end of the device's
        // turn.
        EXPECT_EQ(rig.controller().SendDevice(0)->registers[0] & 0x18, 0) << "route bit and bit 4 cleared";
    });
    // Stop runs on the state that start left, so a count bit of 0 here proves that it was switched
    // off.
    auto again = rig.Call();
    ASSERT_TRUE(StopCommStatistics(again, rig.catalog, "Stop"));
    rig.controller().Locked(
        [&] { EXPECT_EQ(rig.controller().ReceivingCard(0, 0, 1)->registers[3] & 0x01, 0); });
}

}  // namespace
}  // namespace kav::link
