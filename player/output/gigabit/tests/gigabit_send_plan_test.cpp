/*
 * Checks how screen sizes become a send plan, and how one cycle of row packets is queued from that
 * plan. The plan fixes the packet lengths of a row, the zeroed pixel buffers and the exact queue
 * size. The cycle tests fill those buffers, size a queue from the plan's total and read the
 * packets back. The same minimum packet length has to go into the plan and the queueing, since the
 * planned total already counts the padding.
 */
#include "player/output/gigabit/gigabit_send_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace kav::output {
namespace {

// What one screen should get: packet lengths for a single row, each with its 24-byte header, and
// queue bytes for all its rows, the black one included.
struct ScreenExpectation {
    std::vector<std::int32_t> lengths;
    // Bytes that bring a short last packet up to the minimum. It stays 0 for a row of one packet,
    // even when the queue bytes count that packet as padded.
    std::size_t padding;
    std::int64_t queueBytes;
};

struct PlanCase {
    // Also becomes the test's name suffix, so it must be unique and hold only characters
    // GoogleTest accepts there.
    std::string name;
    std::vector<GigabitScreenSize> screens;
    std::int32_t maxPacket;
    std::int32_t minPacket;
    std::vector<ScreenExpectation> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of raw
// bytes.
void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

class GigabitSendPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(GigabitSendPlanTest, PlansEveryScreenWithOneBlackRowMore) {
    const PlanCase& c = GetParam();
    const GigabitSendPlan plan = BuildGigabitSendPlan(c.screens, c.maxPacket, c.minPacket);
    ASSERT_EQ(plan.screens.size(), c.expected.size());
    ASSERT_EQ(plan.buffers.size(), c.expected.size());
    EXPECT_EQ(plan.plannedScreens, static_cast<std::int32_t>(c.screens.size()));
    // The sync frame's share of the queue, there even with no screens.
    std::int64_t total = 94;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        const sgibitscreeninfo& s = plan.screens[i];
        const GigabitScreenSize& size = c.screens[i];
        EXPECT_EQ(s.gibit_width, size.width);
        EXPECT_EQ(s.gibit_height, size.height + 1);
        EXPECT_EQ(s.gibit_len, static_cast<std::int64_t>(size.width) * (size.height + 1) * 3);
        EXPECT_EQ(s.gibit_Packetsplitterlen, c.expected[i].lengths);
        EXPECT_EQ(s.gibit_splitterPacks, static_cast<std::int32_t>(c.expected[i].lengths.size()));
        EXPECT_EQ(s.gibit_null_value.size(), c.expected[i].padding);
        EXPECT_EQ(s.gibit_SqueueLen, c.expected[i].queueBytes);
        EXPECT_FALSE(s.gibit_send);
        EXPECT_EQ(plan.buffers[i].Id, static_cast<std::int32_t>(i));
        EXPECT_EQ(static_cast<std::int64_t>(plan.buffers[i].buf.size()), s.gibit_len);
        // The extra black row relies on this: the cycle tests write only the visible rows and
        // expect the last one to go out as zeros.
        EXPECT_TRUE(std::all_of(plan.buffers[i].buf.begin(), plan.buffers[i].buf.end(),
                                [](auto b) { return b == 0; }));
        total += c.expected[i].queueBytes;
    }
    EXPECT_EQ(plan.totalQueueBytes, total);
}

// A 1500-byte packet holds (1500 - 24) / 3 = 492 pixels. A row of 1920 is 3 * 492 + 444, so its
// last packet has 444 * 3 + 24 = 1356 bytes. Each packet takes 16 bytes more in the queue. For
// width 493 one pixel is left over: 27 bytes, padded by 37 to 64, thus 80 in the queue.
INSTANTIATE_TEST_SUITE_P(
    All, GigabitSendPlanTest,
    ::testing::Values(
        PlanCase{
            "FullHd", {{1920, 1080}}, 1500, 64, {{{1500, 1500, 1500, 1356}, 0, 1081LL * (3 * 1516 + 1372)}}},
        PlanCase{"TwoFullPackets", {{984, 10}}, 1500, 64, {{{1500, 1500}, 0, 11LL * 2 * 1516}}},
        PlanCase{"NarrowScreenPaddedInTheQueue", {{10, 5}}, 1500, 64, {{{54}, 0, 6LL * 80}}},
        PlanCase{"ShortLastPacketPadded", {{493, 2}}, 1500, 64, {{{1500, 27}, 37, 3LL * (1516 + 80)}}},
        PlanCase{"TwoScreens",
                 {{1920, 1080}, {10, 5}},
                 1500,
                 64,
                 {{{1500, 1500, 1500, 1356}, 0, 1081LL * (3 * 1516 + 1372)}, {{54}, 0, 6LL * 80}}},
        PlanCase{"NoScreens", {}, 1500, 64, {}}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return info.param.name; });

TEST(GigabitSendPlanTest, RefusesSizesThatCannotBeSent) {
    const std::vector<GigabitScreenSize> zeroHeight = {{100, 0}};
    const std::vector<GigabitScreenSize> zeroWidth = {{0, 100}};
    const std::vector<GigabitScreenSize> fine = {{100, 100}};
    EXPECT_THROW(BuildGigabitSendPlan(zeroHeight, 1500, 64), std::invalid_argument);
    EXPECT_THROW(BuildGigabitSendPlan(zeroWidth, 1500, 64), std::invalid_argument);
    // 20 bytes cannot even hold the 24-byte header, let alone a pixel.
    EXPECT_THROW(BuildGigabitSendPlan(fine, 20, 64), std::invalid_argument);
}

// Screen 1's packets first, numbered from 0, then screen 0's from 0 again, then one sync frame; every
// screen sends its extra black row.
TEST(QueueGigabitCycleTest, SendsTheScreensFromTheLastAndClosesWithSync) {
    const std::vector<GigabitScreenSize> screens = {{4, 1}, {3, 2}};
    GigabitSendPlan plan = BuildGigabitSendPlan(screens, 30, 40);  // 2 pixels a packet
    for (std::size_t s = 0; s < 2; ++s) {
        auto& buf = plan.buffers[s].buf;
        // Leaves out the last row, which must stay black.
        const std::size_t visible = buf.size() - static_cast<std::size_t>(screens[s].width) * 3;
        for (std::size_t i = 0; i < visible; ++i)
            buf[i] = static_cast<std::uint8_t>(s * 100 + i + 1);
    }
    common::SendQueue queue(static_cast<std::size_t>(plan.totalQueueBytes));
    QueueGigabitCycle(queue, plan, 40, false);
    // 10 row packets of 40 + 16 bytes and 94 for the sync frame make 654.
    EXPECT_EQ(queue.length(), static_cast<std::size_t>(plan.totalQueueBytes));

    struct Expected {
        std::uint8_t screen;
        std::uint16_t number, row, first, end;
    };
    // The end pixel is exclusive: at 2 pixels a packet, width 3 splits into 0-2 and 2-3, width 4
    // into 0-2 and 2-4.
    const std::vector<Expected> expected = {
        {1, 0, 0, 0, 2}, {1, 1, 0, 2, 3}, {1, 2, 1, 0, 2}, {1, 3, 1, 2, 3}, {1, 4, 2, 0, 2},
        {1, 5, 2, 2, 3}, {0, 0, 0, 0, 2}, {0, 1, 0, 2, 4}, {0, 2, 1, 0, 2}, {0, 3, 1, 2, 4},
    };
    ASSERT_EQ(queue.packetCount(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto packet = queue.packet(i);
        const common::RowPacketHeader h = common::ReadRowPacketHeader(packet);
        EXPECT_EQ(h.screenIndex, expected[i].screen) << i;
        EXPECT_EQ(h.packetNumber, expected[i].number) << i;
        EXPECT_EQ(h.row, expected[i].row) << i;
        EXPECT_EQ(h.firstPixel, expected[i].first) << i;
        EXPECT_EQ(h.endPixel, expected[i].end) << i;
        // Packets of 30 and 27 bytes are both padded to 40.
        EXPECT_EQ(packet.size(), 40u);
        const auto& buf = plan.buffers[expected[i].screen].buf;
        const std::size_t width = static_cast<std::size_t>(screens[expected[i].screen].width);
        for (std::size_t b = 0; b < (h.endPixel - h.firstPixel) * 3u; ++b) {
            EXPECT_EQ(packet[24 + b], buf[(h.row * width + h.firstPixel) * 3 + b]) << i;
        }
    }
    const auto sync = queue.packet(expected.size());
    EXPECT_TRUE(std::equal(sync.begin(), sync.end(), common::MakeSyncFrame().begin()));

    // The buffers still hold the pixels written above, so zeros here can only come from the blank
    // flag.
    common::SendQueue blank(static_cast<std::size_t>(plan.totalQueueBytes));
    QueueGigabitCycle(blank, plan, 40, true);
    ASSERT_EQ(blank.packetCount(), queue.packetCount());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto packet = blank.packet(i);
        EXPECT_TRUE(std::all_of(packet.begin() + 24, packet.end(), [](auto b) { return b == 0; })) << i;
    }
}

TEST(QueueGigabitCycleTest, FullHdScreenSends1081RowsNumberedTo4323) {
    const std::vector<GigabitScreenSize> screens = {{1920, 1080}};
    GigabitSendPlan plan = BuildGigabitSendPlan(screens, 1500, 64);
    std::fill(plan.buffers[0].buf.begin(), plan.buffers[0].buf.end() - 1920 * 3, 0x7F);
    common::SendQueue queue(static_cast<std::size_t>(plan.totalQueueBytes));
    QueueGigabitCycle(queue, plan, 64, false);
    ASSERT_EQ(queue.packetCount(), 4324u + 1);
    // 1081 rows of 4 packets are numbered 0 to 4323. The last one starts at pixel 3 * 492 = 1476
    // of row 1080, the black row.
    const common::RowPacketHeader last = common::ReadRowPacketHeader(queue.packet(4323));
    EXPECT_EQ(last.packetNumber, 4323);
    EXPECT_EQ(last.row, 1080);
    EXPECT_EQ(last.firstPixel, 1476);
    EXPECT_EQ(last.endPixel, 1920);
    for (std::size_t i = 4320; i < 4324; ++i) {
        const auto packet = queue.packet(i);
        EXPECT_TRUE(std::all_of(packet.begin() + 24, packet.end(), [](auto b) { return b == 0; })) << i;
    }
    // The packet just before the black row, which starts at 1080 * 4 = 4320, still carries picture
    // bytes.
    EXPECT_EQ(queue.packet(4319)[24], 0x7F);
}

}  // namespace
}  // namespace kav::output
