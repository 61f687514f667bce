/*
 * Checks how a send queue accounts for its bytes and hands packets back. A table of capacities and
 * packet lengths drives the accept-or-refuse rule, while separate tests cover order, reuse after
 * clearing and sending without an adapter. No network device is needed.
 */
#include "common/pcap/send_queue.h"

#include <gtest/gtest.h>

#include <numeric>

namespace kav::common {
namespace {

struct CapacityCase {
    std::size_t capacity;
    std::vector<std::size_t> packets;
    // One flag per entry of packets, in the same order, since the test indexes both with the same
    // i.
    std::vector<bool> accepted;
};

class SendQueueCapacityTest : public ::testing::TestWithParam<CapacityCase> {};

// Every packet takes its length plus a 16-byte header; a packet that does not fit is refused and later
// smaller ones may still fit.
TEST_P(SendQueueCapacityTest, RefusesPacketsBeyondTheCapacity) {
    const CapacityCase& c = GetParam();
    SendQueue queue(c.capacity);
    std::size_t expectedLength = 0;
    std::size_t expectedCount = 0;
    for (std::size_t i = 0; i < c.packets.size(); ++i) {
        std::vector<std::uint8_t> bytes(c.packets[i], static_cast<std::uint8_t>(i + 1));
        EXPECT_EQ(queue.Queue(bytes), c.accepted[i]) << "packet " << i;
        if (c.accepted[i]) {
            expectedLength += c.packets[i] + SendQueue::kPacketHeaderBytes;
            ++expectedCount;
        }
    }
    EXPECT_EQ(queue.length(), expectedLength);
    EXPECT_EQ(queue.packetCount(), expectedCount);
}

// 78 + 16 = 94 fits exactly and 93 is one byte short. With 190, the first packet takes 116, the
// second would reach 222 and is refused, and the third ends at 172. The last case shows that an
// empty packet is refused even though its 16-byte header would fit.
INSTANTIATE_TEST_SUITE_P(All, SendQueueCapacityTest,
                         ::testing::Values(CapacityCase{94, {78}, {true}}, CapacityCase{93, {78}, {false}},
                                           CapacityCase{200, {78, 78, 10}, {true, true, false}},
                                           CapacityCase{190, {100, 90, 40}, {true, false, true}},
                                           CapacityCase{100, {0}, {false}}));

TEST(SendQueueTest, KeepsPacketsInOrderAcrossClear) {
    SendQueue queue(1000);
    const std::vector<std::uint8_t> a = {1, 2, 3};
    const std::vector<std::uint8_t> b = {9, 8, 7, 6};
    ASSERT_TRUE(queue.Queue(a));
    ASSERT_TRUE(queue.Queue(b));
    ASSERT_EQ(queue.packetCount(), 2u);
    EXPECT_EQ(std::vector<std::uint8_t>(queue.packet(0).begin(), queue.packet(0).end()), a);
    EXPECT_EQ(std::vector<std::uint8_t>(queue.packet(1).begin(), queue.packet(1).end()), b);

    queue.Clear();
    EXPECT_EQ(queue.packetCount(), 0u);
    EXPECT_EQ(queue.length(), 0u);
    // AppendPacket reserves the packet and returns its bytes to fill in place, so what iota writes
    // must show up in packet(0).
    std::span<std::uint8_t> slot = queue.AppendPacket(4);
    ASSERT_EQ(slot.size(), 4u);
    std::iota(slot.begin(), slot.end(), std::uint8_t{40});
    EXPECT_EQ(std::vector<std::uint8_t>(queue.packet(0).begin(), queue.packet(0).end()),
              (std::vector<std::uint8_t>{40, 41, 42, 43}));
}

TEST(SendQueueTest, TransmitWithoutAnOpenAdapterSendsNothing) {
    SendQueue queue(100);
    // A packet is waiting, so the 0 below cannot come from an empty queue.
    ASSERT_TRUE(queue.Queue(std::vector<std::uint8_t>(20, 1)));
    PcapApi unbound;
    EXPECT_EQ(TransmitSendQueue(unbound, nullptr, queue), 0u);
}

}  // namespace
}  // namespace kav::common
