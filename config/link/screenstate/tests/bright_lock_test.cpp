// Brightness and lock sends against the simulator on a pseudo-terminal: what the receiving cards hold
// afterwards, for one device, a cascade of three and a device without receiving cards.
#include "config/link/screenstate/bright_lock.h"

#include <gtest/gtest.h>

#include "config/link/search/tests/link_op_rig.h"

namespace kav::link {
namespace {

using testing::Cascade;
using testing::LinkOpRig;

// Every receiving card of the simulator holds the level at 0x80, saved block 9 and set the apply bit.
void ExpectBrightness(sim::SimController& controller, std::size_t devices, std::size_t ports,
                      std::size_t cards, uint8_t level) {
    for (std::size_t d = 0; d < devices; ++d) {
        for (std::size_t p = 0; p < ports; ++p) {
            for (std::size_t c = 0; c < cards; ++c) {
                SCOPED_TRACE(::testing::Message() << "device " << d << " port " << p << " card " << c);
                const sim::SimCard* card = controller.ReceivingCard(d, p, c);
                ASSERT_NE(card, nullptr);
                // Two bytes are compared, so the byte at 0x81 must be 0 as well as the level being
                // right at 0x80.
                EXPECT_EQ(card->memory.Read(0x80, 2), (std::vector<uint8_t>{level, 0}));
                // Comparing the whole list also proves that block 9 was saved exactly once.
                EXPECT_EQ(card->savedBlocks, std::vector<uint8_t>{9});
                EXPECT_EQ(card->registers[1] & 0x08, 0x08);
            }
        }
        // Stands outside the port and card loops, so it is checked for each device even when ports
        // or cards is 0.
        EXPECT_EQ(controller.SendDevice(d)->registers[0] & 0x08, 0) << "route bit off again";
    }
}

TEST(BrightLockTest, BrightnessReachesEveryCardOfOneDevice) {
    sim::SimConfig config;
    config.sendDevices[0].ports[0] = {4, 0};
    config.sendDevices[0].ports[1] = {2, 0};
    LinkOpRig rig(config);
    auto call = rig.Call();
    ASSERT_TRUE(SendBrightLevel(call, rig.catalog, "Brightness", 0x7F));
    rig.controller().WaitForRequests(rig.controller().RequestCount());
    // The helper takes one card count for all ports. The first call covers the four cards of port
    // 0, the second the first two cards of ports 0 and 1, since asking for four on port 1 would
    // find no card there.
    ExpectBrightness(rig.controller(), 1, 1, 4, 0x7F);
    ExpectBrightness(rig.controller(), 1, 2, 2, 0x7F);
    EXPECT_EQ(rig.status.szMessagestr, "Brightness successfully!");
    // The last port's reply wait: 2 cards of 3600 ms.
    EXPECT_EQ(rig.sim.link.nReadWaitTimeOut, 7200u);
}

TEST(BrightLockTest, BrightnessOverACascadeOfThree) {
    LinkOpRig rig(Cascade(3, 3));
    auto call = rig.Call();
    // The empty prefix is the point here: the walk posts its success text only when there is a
    // prefix to put in front of it.
    ASSERT_TRUE(SendBrightLevel(call, rig.catalog, "", 0x3F));
    ExpectBrightness(rig.controller(), 3, 1, 3, 0x3F);
    EXPECT_EQ(rig.status.szMessagestr.find("successfully"), std::string::npos)
        << "no success text without prefix";
}

// Lock and switch-off share the bits of mask 0x06, lock as 0x02 and off as 0x04. A lock write
// replaces the whole field, so a card that was switched off must end at 0x02 and not at 0x06, and
// unlocking must leave 0.
TEST(BrightLockTest, LockAndUnlockWriteTheTwoBitField) {
    LinkOpRig rig(Cascade(3, 2));
    for (const bool lock : {true, false}) {
        SCOPED_TRACE(lock);
        for (std::size_t d = 0; d < 3; ++d) {
            // Only the first card of each device is preset. In the second pass the other card
            // still holds the 0x02 of the lock pass, so unlocking is tried from both states.
            rig.controller().ReceivingCard(d, 0, 0)->registers[0] = 0x04;  // switched off
        }
        // Drops the requests of the previous pass, so that the count of lock writes below belongs
        // to this pass alone.
        rig.controller().ClearRequests();
        auto call = rig.Call();
        ASSERT_TRUE(SendScreenLock(call, rig.catalog, "Lock", lock));
        for (std::size_t d = 0; d < 3; ++d) {
            for (std::size_t c = 0; c < 2; ++c) {
                EXPECT_EQ(rig.controller().ReceivingCard(d, 0, c)->registers[0] & 0x06, lock ? 0x02 : 0x00);
            }
            EXPECT_EQ(rig.controller().SendDevice(d)->registers[0] & 0x08, 0);
        }
        std::size_t lockWrites = 0;
        for (const auto& request : rig.controller().Requests()) {
            // Keeps the control writes to the all-cards address and leaves out those sent to other
            // addresses, such as a device's own.
            if (request.dst != 0x0FFE || request.command != 0xA0) continue;
            ++lockWrites;
            EXPECT_EQ(request.data,
                      (std::vector<uint8_t>{0, 0x06, 0, static_cast<uint8_t>(lock ? 0x02 : 0)}));
        }
        // One write for each of the three devices, each with one occupied port, and not one for
        // each of the six cards.
        EXPECT_EQ(lockWrites, 3u);
    }
}

TEST(BrightLockTest, DevicesWithoutReceivingCardsAreSkipped) {
    sim::SimConfig config = Cascade(2, 2);
    config.sendDevices[0].ports[0] = {0, 1};  // only a multi-function card
    LinkOpRig rig(config);
    auto call = rig.Call();
    // Success is expected although device 0 receives nothing: a device without receiving cards is
    // passed over and does not count as one that could not be reached.
    ASSERT_TRUE(SendBrightLevel(call, rig.catalog, "Brightness", 0x1F));
    EXPECT_TRUE(rig.controller().MultiFunctionCard(0, 0, 0)->memory.Read(0x80, 1) == std::vector<uint8_t>{0});
    // With zero ports and cards the inner loops do not run, which leaves only the check that
    // device 0's route bit is off.
    ExpectBrightness(rig.controller(), 1, 0, 0, 0x1F);
    for (std::size_t c = 0; c < 2; ++c)
        EXPECT_EQ(rig.controller().ReceivingCard(1, 0, c)->memory.Read(0x80, 1), std::vector<uint8_t>{0x1F});

    // Here the only device has no receiving card at all, so the walk finds nobody to write to and
    // returns false with its own message.
    LinkOpRig none(sim::testing::SerialSimRig::OneDeviceWithCards(0, 1));
    auto noneCall = none.Call();
    EXPECT_FALSE(SendScreenLock(noneCall, none.catalog, "Lock", true));
    EXPECT_EQ(none.status.szMessagestr, "Did not search the receiver card!");
}

TEST(BrightLockTest, AFailedPortEndsWithFalseAndReleasesTheRoute) {
    LinkOpRig rig(Cascade(2, 2), nullptr, testing::kQuickSleep);
    // The last card of device 0's port never acknowledges a memory write.
    rig.controller().ReceivingCard(0, 0, 1)->muted.insert(0x60);
    auto call = rig.Call();
    EXPECT_FALSE(SendBrightLevel(call, rig.catalog, "Brightness", 0x10));
    // Card index 1 is the last of the two and so the one whose reply the port write waits for. Its
    // silence fails the whole port, and the text names device and port counted from one.
    EXPECT_EQ(rig.status.szMessagestr, "Brightness( Send card 1, Port 1 ) failed!");
    EXPECT_EQ(rig.controller().SendDevice(0)->registers[0] & 0x08, 0);
    // Device 1 is healthy, so a level of 0 there can only mean that it was not written.
    EXPECT_EQ(rig.controller().ReceivingCard(1, 0, 0)->memory.Read(0x80, 1), std::vector<uint8_t>{0})
        << "the walk stops at the failed port";
}

TEST(BrightLockTest, UnknownModeSendsNothing) {
    LinkOpRig rig;
    // The value 7 matches none of the modes the walk handles, so even the search must not send a
    // request.
    rig.sim.link.Tx_Mode = static_cast<cfg::Tx_Mode>(7);
    auto call = rig.Call();
    EXPECT_FALSE(SendBrightLevel(call, rig.catalog, "Brightness", 0x10));
    EXPECT_EQ(rig.controller().RequestCount(), 0u);
}

}  // namespace
}  // namespace kav::link
