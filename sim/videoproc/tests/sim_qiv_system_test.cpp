/*
 * Drives SimQIVSystem directly, without a socket: Request packs a framed request, Handle returns
 * the reply frames, and Parse and DataOf unpack them for comparison. The tests cover addressing,
 * the byte layout of replies and the queued faults. Devices are addressed from 0xF101 upward, so
 * devices[1] answers at 0xF102.
 */
#include <gtest/gtest.h>

#include <vector>

#include "config/link/frame/phy1_packet.h"
#include "sim/videoproc/sim_qiv_system.h"

namespace kav::sim {
namespace {

std::vector<std::uint8_t> Request(std::uint16_t dst, std::uint8_t command,
                                  std::vector<std::uint8_t> data = {}, std::uint8_t seq = 7) {
    link::TPhy1Packet p;
    p.SetSrc_addr(0xF010);
    p.SetDst_addr(dst);
    p.SetController_Class(8);
    p.SetSeq_Num(seq);
    p.SetCommand(command);
    link::PackPhy1Frame(p, data);
    return {p.Frame().begin(), p.Frame().end()};
}

link::TPhy1Packet Parse(const std::vector<std::uint8_t>& frame) {
    link::TPhy1Packet p;
    // ASSERT_EQ works only in functions that return void, so a bad frame is recorded as a failure
    // here and the packet is returned all the same.
    EXPECT_EQ(p.Get_Phy1Packet(frame), link::Phy1LoadResult::kOk);
    return p;
}

std::vector<std::uint8_t> DataOf(const link::TPhy1Packet& p) {
    return {p.Data().begin(), p.Data().end()};
}

TEST(SimQIVSystemTest, IdentifyAnswersWithTheDeviceIdentity) {
    SimQIVSystem system(2);
    system.WithDevices([](auto& devices) {
        devices[1].identity.firmwareStatus = true;
        devices[1].identity.firmwareLocation = 3;
    });
    const auto replies = system.Handle(Request(0xF102, 0x82));
    ASSERT_EQ(replies.size(), 1u);
    const auto reply = Parse(replies[0]);
    EXPECT_EQ(reply.Src_addr(), 0xF102);
    EXPECT_EQ(reply.Dst_addr(), 0xF010);
    EXPECT_EQ(reply.Seq_Num(), 7);
    EXPECT_EQ(DataOf(reply),
              (std::vector<std::uint8_t>{0, 0x83, 1, 0x52, 0x54, 1, 0x81, 0x15, 0x03, 0x21, 5, 0, 0}));
    // A system of two devices ends at 0xF102, so nothing answers at 0xF103.
    EXPECT_TRUE(system.Handle(Request(0xF103, 0x82)).empty());
    EXPECT_TRUE(system.Handle(Request(0xF101, 0x55)).empty());  // no handler
}

TEST(SimQIVSystemTest, TheSearchAddressReachesEveryAnsweringDevice) {
    SimQIVSystem system(3);
    // Silencing the middle device shows that the search goes on past it to the third.
    system.WithDevices([](auto& devices) { devices[1].answersSearch = false; });
    const auto replies = system.Handle(Request(0xF100, 0xA4));
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(Parse(replies[0]).Src_addr(), 0xF101);
    EXPECT_EQ(Parse(replies[1]).Src_addr(), 0xF103);
}

TEST(SimQIVSystemTest, ParameterRangeAndScheduleLayouts) {
    SimQIVSystem system;
    system.WithDevices([](auto& devices) {
        devices[0].params[10] = 0x1234;
        devices[0].params[11] = 7;
        devices[0].schedule = {{2, {1, 2, 3}}, {5, {9}}};
    });
    auto reply = Parse(system.Handle(Request(0xF101, 0xB0, {0x36, 10, 2, 0}))[0]);
    // Two parameters are asked for, from 10 on; each comes back as its number and its value, low
    // byte first, so 0x1234 under 10 reads 10, 0x34, 0x12.
    EXPECT_EQ(DataOf(reply), (std::vector<std::uint8_t>{0, 0x36, 10, 0x34, 0x12, 11, 7, 0}));
    reply = Parse(system.Handle(Request(0xF101, 0x89))[0]);
    // Offsets count from the task-count byte: 1 + 4 x 2 = 9 for the first task.
    EXPECT_EQ(DataOf(reply), (std::vector<std::uint8_t>{0, 2, 2, 3, 9, 0, 5, 1, 12, 0, 1, 2, 3, 9}));
}

TEST(SimQIVSystemTest, FaultsApplyToTheNextReplies) {
    SimQIVSystem system;
    // Each request uses up one fault in queue order, so the requests below must keep this order;
    // the fourth finds the queue empty and is answered normally.
    system.QueueFault(SimQIVFault::Refuse);
    system.QueueFault(SimQIVFault::StaleFirst);
    system.QueueFault(SimQIVFault::Drop);
    EXPECT_EQ(DataOf(Parse(system.Handle(Request(0xF101, 0x82))[0])), std::vector<std::uint8_t>{1});
    const auto stale = system.Handle(Request(0xF101, 0x82, {}, 20));
    ASSERT_EQ(stale.size(), 2u);
    EXPECT_EQ(Parse(stale[0]).Seq_Num(), 19);
    EXPECT_EQ(Parse(stale[1]).Seq_Num(), 20);
    EXPECT_TRUE(system.Handle(Request(0xF101, 0x82)).empty());
    EXPECT_EQ(system.Handle(Request(0xF101, 0x82)).size(), 1u);
    // The dropped request counts too.
    EXPECT_EQ(system.RequestCount(), 4u);
}

}  // namespace
}  // namespace kav::sim
