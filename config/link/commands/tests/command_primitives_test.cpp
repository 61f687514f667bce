/*
 * Runs the command primitives against a simulated controller and compares the request bytes, the
 * resulting device state and the return values. The fixture opens a link to the simulator before
 * each test and closes it afterwards; commands go through call_, and Sent picks the recorded
 * requests of one command. Faults are set on the controller to make chosen exchanges fail. The
 * erase planner needs no link and is tested on its own.
 */
#include "config/link/commands/command_primitives.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "sim/controller/testing/serial_sim_rig.h"

namespace kav::link {
namespace {

using sim::SimFault;
using sim::testing::SerialSimRig;
using Bytes = std::vector<uint8_t>;

// Several sending devices are needed so that route selection can pick one other than the first.
// Port 0 of the first carries the card that most tests address.
sim::SimConfig ThreeDevices() {
    sim::SimConfig config;
    config.sendDevices.resize(3);
    config.sendDevices[0].ports[0] = {4, 1};
    return config;
}

class PrimitivesTest : public ::testing::Test {
  protected:
    // Commands work on rig_.link and status_ through call_, so tests can set a wait time on the
    // link beforehand and read the message and wait time left behind.
    PrimitivesTest() : rig_(ThreeDevices()), call_{rig_.guard, rig_.link, packet_, status_, 0} {
        packet_.SetSrc_addr(kPcAddress);
        packet_.SetDst_addr(kCard);
        packet_.SetController_Class(1);
    }
    // Opened here and not in the constructor because a fatal assertion can end only a function
    // that returns void.
    void SetUp() override { ASSERT_TRUE(rig_.guard.OpenLink(rig_.link)); }
    void TearDown() override { rig_.guard.CloseLink(rig_.link, true); }

    // The requests of one command, in order.
    std::vector<sim::SimRequest> Sent(uint8_t command) const {
        std::vector<sim::SimRequest> out;
        for (const auto& r : rig_.controller.Requests()) {
            if (r.command == command) out.push_back(r);
        }
        return out;
    }
    // The same card that kCard addresses, so tests can prepare and inspect what the commands
    // reach.
    sim::SimCard& Card() { return *rig_.controller.ReceivingCard(0, 0, 2); }

    static constexpr uint16_t kCard = 0x0002;  // third receiving card of port 1
    SerialSimRig rig_;
    TPhy1Packet packet_;
    cfg::tag_SendStatus status_;
    TCommandCall call_;
};

// Gives 3, 10, 17 and so on, wrapping at 256. Neighbouring bytes differ, so data shifted by one
// does not compare equal.
Bytes Pattern(std::size_t n) {
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

TEST_F(PrimitivesTest, MemoryReadOf1300BytesGoesInThreePieces) {
    const Bytes stored = Pattern(1300);
    Card().memory.Write(0x2000, stored);
    Bytes data;
    ASSERT_TRUE(ReadMemoryBlock(call_, kCard, 0x2000, 1300, data));
    EXPECT_EQ(data, stored);
    const auto sent = Sent(kCmdMemoryRead);
    // Address and length go low byte first: the addresses are 0x2000, 0x2200 and 0x2400, and the
    // last length, 276, is 0x0114.
    const Bytes expected[] = {{0x00, 0x20, 0, 0, 0x00, 0x02, 0, 0},
                              {0x00, 0x22, 0, 0, 0x00, 0x02, 0, 0},
                              {0x00, 0x24, 0, 0, 0x14, 0x01, 0, 0}};  // 512, 512, 276 bytes
    ASSERT_EQ(sent.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(sent[i].data, expected[i]) << i;
}

TEST_F(PrimitivesTest, MemoryWriteInPiecesAndFailedPieceEndsTransfer) {
    const Bytes data = Pattern(1300);
    ASSERT_TRUE(WriteMemoryBlock(call_, kCard, 0x100, data));
    EXPECT_EQ(Card().memory.Read(0x100, 1300), data);
    const auto sent = Sent(kCmdMemoryWrite);
    ASSERT_EQ(sent.size(), 3u);
    // Each write has 8 bytes ahead of its piece; the last piece is 1300 - 1024 = 276 bytes.
    EXPECT_EQ(sent[0].data.size(), 8u + 512);
    EXPECT_EQ(sent[2].data.size(), 8u + 276);

    rig_.controller.ClearRequests();
    // The queued None lets the first exchange through; from the second on the standing fault
    // refuses every try.
    rig_.controller.QueueFault(SimFault::None);
    rig_.controller.SetStandingFault(SimFault::Refuse);
    Bytes read;
    EXPECT_FALSE(ReadMemoryBlock(call_, kCard, 0x100, 1300, read));
    EXPECT_EQ(read, Bytes(data.begin(), data.begin() + 512)) << "the first piece arrived";
    EXPECT_EQ(Sent(kCmdMemoryRead).size(), 1u + 3u) << "the second piece was tried three times";
}

// The handler's reply has 3 bytes with the leading 0, where a read of 4 expects 5. The single read
// accepts it without touching data, while the block read must fail because its piece came back
// empty.
TEST_F(PrimitivesTest, ShortReadReplyLeavesDataUnchanged) {
    rig_.controller.SetCommandHandler(kCmdMemoryRead, [](sim::SimCard&, std::span<const uint8_t>) {
        return Bytes{0, 1, 2};  // two bytes where four were asked for
    });
    Bytes data = {9};
    EXPECT_TRUE(ReadMemory(call_, kCard, 0, 4, data));
    EXPECT_EQ(data, Bytes{9});
    EXPECT_FALSE(ReadMemoryBlock(call_, kCard, 0, 4, data));
}

struct EraseCase {
    const char* name;
    uint32_t start;
    uint32_t sectors;
    std::vector<EraseStep> steps;
};

// The ten sectors from 0x1000 stay at 4 KB although 0x8000 is aligned for 32 KB: only three
// sectors are left by then. Sixteen from 0x8000 split into two 32 KB steps, since the start is not
// on a 64 KB boundary and only eight remain at 0x10000.
TEST(PlanEraseStepsTest, LargestAlignedSteps) {
    std::vector<EraseStep> forty;
    for (uint32_t a = 0x13000; a <= 0x17000; a += 0x1000)
        forty.push_back({a, kErase4K, 1});
    forty.push_back({0x18000, kErase32K, 8});
    forty.push_back({0x20000, kErase64K, 16});
    forty.push_back({0x30000, kErase32K, 8});
    for (uint32_t a = 0x38000; a <= 0x3A000; a += 0x1000)
        forty.push_back({a, kErase4K, 1});
    std::vector<EraseStep> ten;
    for (uint32_t a = 0x1000; a <= 0xA000; a += 0x1000)
        ten.push_back({a, kErase4K, 1});
    const EraseCase cases[] = {
        {"forty from 0x13000", 0x13000, 40, forty},
        {"ten from 0x1000", 0x1000, 10, ten},
        {"none", 0x5000, 0, {}},
        {"one 64 KB block", 0x40000, 16, {{0x40000, kErase64K, 16}}},
        {"32 KB where 64 KB is not aligned", 0x8000, 16, {{0x8000, kErase32K, 8}, {0x10000, kErase32K, 8}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlanEraseSteps(c.start, c.sectors), c.steps) << c.name;
}

TEST_F(PrimitivesTest, EraseRangeSendsThePlannedSteps) {
    ASSERT_TRUE(EraseFlashRange(call_, kCard, "Erase", 0x13000, 40, false));
    std::vector<std::pair<uint32_t, uint8_t>> expected;
    for (const auto& step : PlanEraseSteps(0x13000, 40))
        expected.emplace_back(step.address, step.sizeCode);
    EXPECT_EQ(Card().erases, expected);
    EXPECT_EQ(Sent(kCmdFlashErase)[0].data, (Bytes{0x00, 0x30, 0x01, 0x00, 1, 0, 0, 0}));
    EXPECT_EQ(status_.szMessagestr, "Erase,please wait ...");
    // An empty range succeeds without an erase.
    EXPECT_TRUE(EraseFlashRange(call_, kCard, "Erase", 0, 0, false));
}

TEST_F(PrimitivesTest, EraseWriteFlashWritesWhatReadsBack) {
    // The old content is neither the image nor 0xFF, so a skipped erase would show in the bytes
    // read back after the image.
    Card().flash.Write(0x10000, Bytes(4096, 0x11));
    const Bytes image = Pattern(1100);
    rig_.link.nReadWaitTimeOut = 900;
    ASSERT_TRUE(EraseWriteFlash(call_, kCard, "Erase", "Write", 0x10000, 1, image, false));
    EXPECT_EQ(Card().erases, (std::vector<std::pair<uint32_t, uint8_t>>{{0x10000, kErase4K}}));
    Bytes back;
    ASSERT_TRUE(ReadFlashBlock(call_, kCard, 0x10000, 1200, back, false));
    Bytes expected = image;
    expected.resize(1200, 0xFF);  // erased bytes after the image
    EXPECT_EQ(back, expected);
    // 1100 bytes go as 512, 512 and 76.
    EXPECT_EQ(Sent(kCmdFlashWrite).size(), 3u);
    // EraseWriteFlash has to keep the wait time the caller set.
    EXPECT_EQ(rig_.link.nReadWaitTimeOut, 900u);
    EXPECT_EQ(status_.szMessagestr, "Write,please wait ...");
}

// Selecting a route is itself a write to the first device; the writes after it land on device 2,
// though their destination address is the same. Register 0 ends at 0x10 because the route bit is
// set and cleared again before bit 4 is set.
TEST_F(PrimitivesTest, RegisterCommandsCarryTheirData) {
    packet_.SetDst_addr(kSendDeviceAddress);
    packet_.SetController_Class(0);
    ASSERT_TRUE(SelectTxcRoute(call_, 2, true));
    EXPECT_EQ(rig_.link.nReadWaitTimeOut, 200u);
    EXPECT_EQ(rig_.controller.SelectedDevice(), 2u);
    ASSERT_TRUE(SetControlBits(call_, kSendDeviceAddress, {true, true, true, true, false, false}));
    ASSERT_TRUE(SetRouteBit(call_, false, true));
    ASSERT_TRUE(SetRouteBit(call_, true, false));
    ASSERT_TRUE(SetRegister0Bit4(call_, false, true));
    const auto sent = Sent(kCmdControlWrite);
    const Bytes expected[] = {
        {1, 0xF0, 0, 0xA0}, {1, 0x0F, 1, 0x0F}, {0, 0x08, 0, 0x08}, {0, 0x08, 0, 0}, {0, 0x10, 0, 0x10}};
    ASSERT_EQ(sent.size(), std::size(expected));
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].data, expected[i]) << i;
        EXPECT_EQ(sent[i].dst, kSendDeviceAddress);
    }
    EXPECT_EQ(rig_.controller.SendDevice(2)->registers[0], 0x10) << "route bit cleared, bit 4 set";
    EXPECT_EQ(rig_.controller.SendDevice(2)->registers[1], 0x0F) << "control bits reach the selected device";
    EXPECT_EQ(rig_.controller.SendDevice(0)->registers[1], 0xA0) << "the route was selected on the first";
}

TEST_F(PrimitivesTest, StatusReadTakesTheRegisterValue) {
    Card().registers[7] = 0x5C;
    // Starts at a value the register does not hold, so the test sees it replaced. The refused read
    // at the end must turn 0x5C into 0.
    uint8_t value = 1;
    ASSERT_TRUE(ReadStatusRegister(call_, kCard, 7, value));
    EXPECT_EQ(value, 0x5C);
    rig_.controller.SetStandingFault(SimFault::Refuse);
    EXPECT_FALSE(ReadStatusRegister(call_, kCard, 7, value, 1));
    EXPECT_EQ(value, 0);
}

// Covers a full pulse, a plain clear of bit 1 followed by bit 0, bit 0 alone, and the call that
// asks for nothing, which sends nothing and returns false.
TEST_F(PrimitivesTest, Register3Writes) {
    const struct {
        bool pulse, bit0, bit1;
        uint8_t bit0Value;
        std::vector<Bytes> writes;
        bool result;
    } cases[] = {
        {true, false, true, 0, {{3, 2, 0, 2}, {3, 2, 0, 0}}, true},
        {true, true, false, 1, {{3, 2, 0, 0}, {3, 1, 0, 1}}, true},
        {false, true, false, 0, {{3, 1, 0, 0}}, true},
        {false, false, true, 0, {}, false},
    };
    for (const auto& c : cases) {
        rig_.controller.ClearRequests();
        EXPECT_EQ(WriteRegister3Bits(call_, kCard, c.pulse, c.bit0, c.bit1, c.bit0Value), c.result);
        std::vector<Bytes> got;
        for (const auto& r : Sent(kCmdControlWrite))
            got.push_back(r.data);
        EXPECT_EQ(got, c.writes);
    }
}

// Blocks go out in the order of the flags, but the block number is not the flag's index: flag 3
// sends block 9 and flag 4 sends block 3.
TEST_F(PrimitivesTest, BlocksSavedAndReloadedInFlagOrder) {
    TBlockFlags flags{};
    flags[2] = flags[3] = flags[4] = flags[10] = true;  // DPARA, USER, GAM_R, RowOrder
    EXPECT_EQ(CountTrueFlags(flags), 4);
    ASSERT_TRUE(ReloadBlocksFromFlash(call_, kCard, flags, false));
    EXPECT_EQ(Card().reloadedBlocks, (Bytes{2, 9, 3, 10}));
    ASSERT_TRUE(ReloadBlocksFromFlash(call_, kCard, flags, true));
    EXPECT_EQ(Card().reloadedBlocks.back(), Block_All);

    std::array<bool, 15> save{};
    save[0] = save[3] = save[11] = save[14] = true;
    ASSERT_TRUE(SaveBlocksToFlash(call_, kCard, save, false, 0, 4));
    EXPECT_EQ(Card().savedBlocks, (Bytes{0, 9, 11, 14}));

    // Block 0 is accepted, then block 9 is refused on each of its three tries and the save stops,
    // so 11 and 14 are not sent.
    rig_.controller.QueueFault(SimFault::None);
    rig_.controller.SetStandingFault(SimFault::Refuse);
    EXPECT_FALSE(SaveBlocksToFlash(call_, kCard, save, false, 0, 4));
    EXPECT_EQ(Card().savedBlocks.size(), 4u + 4u) << "the card took 0 and refused 9 three times";
    // Four requests from the first save, one accepted and three refused in the second.
    EXPECT_EQ(Sent(kCmdBlockSave).size(), 4u + 1u + 3u);
}

TEST_F(PrimitivesTest, RestartClearsAndSetsTheRouteBitAroundItsWait) {
    // Time is taken from the rig's clock, which adds up what was slept through it.
    const auto before = rig_.clock.slept();
    ASSERT_TRUE(RestartController(call_, kCard, 1, false, 500, kSendDeviceAddress, true));
    EXPECT_GE(rig_.clock.slept() - before, std::chrono::milliseconds(500));
    EXPECT_EQ(Card().restarts, (std::vector<Bytes>{{2}}));
    const auto writes = Sent(kCmdControlWrite);
    ASSERT_EQ(writes.size(), 2u);
    // The route bit is cleared first and set again last, both at the sending device and not at the
    // card, so the packet's class and destination change in between and must be put back.
    EXPECT_EQ(writes[0].data, (Bytes{0, 0x08, 0, 0}));
    EXPECT_EQ(writes[1].data, (Bytes{0, 0x08, 0, 0x08}));
    EXPECT_EQ(writes[0].dst, kSendDeviceAddress);
    EXPECT_EQ(packet_.Dst_addr(), kCard) << "class and destination restored";
    EXPECT_EQ(packet_.Controller_Class(), 1);

    rig_.controller.ClearRequests();
    // With no wait and the last argument false, the restart goes out without touching the route
    // bit.
    ASSERT_TRUE(RestartController(call_, kCard, 0, true, 0, kSendDeviceAddress, false));
    EXPECT_EQ(Card().restarts.back(), Bytes{});
    EXPECT_TRUE(Sent(kCmdControlWrite).empty());
}

}  // namespace
}  // namespace kav::link
