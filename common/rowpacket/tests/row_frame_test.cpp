/*
 * Runs pictures through planning and queueing, then reads the queued packets back and compares
 * them with the source. The parameterised test lists the expected pixel runs by hand, so a
 * planning mistake is not repeated in the expectation. Other tests cover a queue that fills up,
 * 16-bit wrapping, a picture that is too short and a closed adapter. All of it works in memory
 * without opening an interface.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "common/rowpacket/row_packet.h"
#include "common/rowpacket/row_sender.h"

namespace kav::common {
namespace {

// Stepping one column, row or channel changes the value, so pixels copied from a neighbouring
// position or with swapped channels are noticed. The pattern repeats every 256 columns.
std::uint8_t PixelByte(std::size_t x, std::size_t y, std::size_t channel) {
    return static_cast<std::uint8_t>((x * 7 + y * 13 + channel * 101) & 0xFF);
}

std::vector<std::uint8_t> MakePicture(std::int32_t width, std::int32_t rows) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * rows * 3);
    for (std::int32_t y = 0; y < rows; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            for (std::size_t c = 0; c < 3; ++c)
                pixels[(static_cast<std::size_t>(y) * width + x) * 3 + c] = PixelByte(x, y, c);
    return pixels;
}

struct FrameCase {
    std::int32_t width;
    std::int32_t rows;
    std::int32_t maxLength;
    std::int32_t minLength;
    std::uint8_t screen;
    // expected (first, end) pixel runs of a row
    std::vector<std::pair<int, int>> runs;
};

class QueueRowFrameTest : public ::testing::TestWithParam<FrameCase> {};

// Every packet is checked against the picture independently of the plan: header, pixels, padding,
// numbering and order.
TEST_P(QueueRowFrameTest, QueuesEveryRowPacketInOrder) {
    const FrameCase& c = GetParam();
    const RowPacketPlan plan = PlanRowPackets(c.width, c.rows, c.maxLength, c.minLength);
    const std::vector<std::uint8_t> picture = MakePicture(c.width, c.rows);
    // Given exactly the planned size, so a plan that counts too little makes the queue refuse a
    // packet or the sync frame.
    SendQueue queue(static_cast<std::size_t>(plan.gibit_SqueueLen));
    const std::size_t queued = QueueRowFrame(queue, plan, picture, c.minLength, c.screen);
    ASSERT_TRUE(queue.Queue(plan.gibit_synframe));
    EXPECT_EQ(queue.length(), static_cast<std::size_t>(plan.gibit_SqueueLen));  // sized exactly

    ASSERT_EQ(queued, c.runs.size() * c.rows);
    ASSERT_EQ(queue.packetCount(), queued + 1);
    std::size_t index = 0;
    for (int y = 0; y < c.rows; ++y) {
        for (auto [first, end] : c.runs) {
            const std::span<const std::uint8_t> packet = queue.packet(index);
            const std::size_t payload = 24 + static_cast<std::size_t>(end - first) * 3;
            // An assertion rather than an expectation, because the checks below index into the
            // packet and need its size to be right.
            ASSERT_EQ(packet.size(), std::max<std::size_t>(payload, c.minLength)) << "packet " << index;
            const RowPacketHeader header = ReadRowPacketHeader(packet);
            EXPECT_EQ(header.packetNumber, static_cast<std::uint16_t>(index));
            EXPECT_EQ(header.row, y);
            EXPECT_EQ(header.firstPixel, first);
            EXPECT_EQ(header.endPixel, end);
            EXPECT_EQ(header.screenIndex, c.screen);
            // Read as raw bytes because ReadRowPacketHeader does not return the EtherType or byte
            // 23.
            EXPECT_EQ(packet[12], 0xFE);
            EXPECT_EQ(packet[13], 0x12);
            EXPECT_EQ(packet[23], 0);
            for (int x = first; x < end; ++x)
                for (std::size_t ch = 0; ch < 3; ++ch)
                    ASSERT_EQ(packet[24 + (x - first) * 3 + ch], PixelByte(x, y, ch)) << x << "," << y;
            EXPECT_TRUE(std::all_of(packet.begin() + payload, packet.end(), [](auto b) { return b == 0; }));
            ++index;
        }
    }
    // After the loops, index is one past the last row packet, which is where the sync frame must
    // be.
    const std::span<const std::uint8_t> last = queue.packet(index);
    EXPECT_TRUE(std::equal(last.begin(), last.end(), plan.gibit_synframe.begin(), plan.gibit_synframe.end()));
}

// The cases cover a row with a rest (1920 = 3 * 492 + 444), an exact multiple (984), a row that
// fits one padded packet (10 pixels, 54 bytes to 64), a last packet of a single pixel (493), and
// padding to 78 (500 leaves 8 pixels, 48 bytes). The last case has room for only (33 - 24) / 3 = 3
// pixels per packet and a minimum of 0, so nothing is padded.
INSTANTIATE_TEST_SUITE_P(
    All, QueueRowFrameTest,
    ::testing::Values(FrameCase{1920, 3, 1500, 64, 2, {{0, 492}, {492, 984}, {984, 1476}, {1476, 1920}}},
                      FrameCase{984, 2, 1500, 64, 0, {{0, 492}, {492, 984}}},
                      FrameCase{10, 4, 1500, 64, 0, {{0, 10}}},
                      FrameCase{493, 2, 1500, 64, 1, {{0, 492}, {492, 493}}},
                      FrameCase{500, 2, 1500, 78, 0, {{0, 492}, {492, 500}}},
                      FrameCase{7, 2, 33, 0, 255, {{0, 3}, {3, 6}, {6, 7}}}));

// When the queue refuses a packet the rest of that row is skipped; what still fits afterwards, like
// the sync frame, is queued.
TEST(QueueRowFrameRefusalTest, ARefusedPacketEndsItsRow) {
    const RowPacketPlan plan = PlanRowPackets(50, 3, 114, 0);  // packets of 30 and 20 pixels: 114, 84 bytes
    ASSERT_EQ(plan.gibit_Packetsplitterlen, (std::vector<std::int32_t>{114, 84}));
    const std::vector<std::uint8_t> picture = MakePicture(50, 3);
    // Room for row 0 (114 + 16 and 84 + 16), the first packet of row 1, and the sync frame (78 +
    // 16). After three packets 94 bytes remain: the second packet of row 1 needs 100 and the first
    // of row 2 needs 130, so both are refused, and the sync frame then fits exactly.
    SendQueue queue(130 + 100 + 130 + 94);
    EXPECT_EQ(QueueRowFrame(queue, plan, picture, 0, 0), 3u);
    EXPECT_TRUE(queue.Queue(plan.gibit_synframe));
    ASSERT_EQ(queue.packetCount(), 4u);
    const RowPacketHeader third = ReadRowPacketHeader(queue.packet(2));
    EXPECT_EQ(third.packetNumber, 2);
    EXPECT_EQ(third.row, 1);
    EXPECT_EQ(third.firstPixel, 0);
    EXPECT_EQ(third.endPixel, 30);
    // The low byte of the sync frame's EtherType, which shows that the fourth packet is not a row
    // packet.
    EXPECT_EQ(queue.packet(3)[13], 0x13);
}

TEST(QueueRowFrameNumberingTest, PacketNumberWrapsAfter65535) {
    // One pixel per row makes one packet per row, so the packet index equals the row. Indexes
    // 65536 and 65537 must then read back as numbers 0 and 1, and row 65537 is stored as 1.
    constexpr std::int32_t rows = 65538;
    const RowPacketPlan plan = PlanRowPackets(1, rows, 1500, 64);
    const std::vector<std::uint8_t> picture(rows * 3, 0x5A);
    SendQueue queue(static_cast<std::size_t>(plan.gibit_SqueueLen));
    ASSERT_EQ(QueueRowFrame(queue, plan, picture, 64, 0), static_cast<std::size_t>(rows));
    EXPECT_EQ(ReadRowPacketHeader(queue.packet(65535)).packetNumber, 65535);
    EXPECT_EQ(ReadRowPacketHeader(queue.packet(65536)).packetNumber, 0);
    EXPECT_EQ(ReadRowPacketHeader(queue.packet(65537)).packetNumber, 1);
    EXPECT_EQ(ReadRowPacketHeader(queue.packet(65537)).row, static_cast<std::uint16_t>(65537));
}

TEST(QueueRowFrameNumberingTest, RefusesAPictureSmallerThanItsPlan) {
    const RowPacketPlan plan = PlanRowPackets(4, 2, 1500, 64);
    SendQueue queue(static_cast<std::size_t>(plan.gibit_SqueueLen));
    // One byte short of the 24 that 4 by 2 pixels need, the smallest shortfall that must be
    // refused.
    const std::vector<std::uint8_t> picture(4 * 2 * 3 - 1);
    EXPECT_THROW(QueueRowFrame(queue, plan, picture, 64, 0), std::invalid_argument);
}

TEST(RowSenderTest, NothingIsSentOnAClosedAdapter) {
    const RowPacketPlan plan = PlanRowPackets(4, 1, 1500, 64);
    const std::vector<std::uint8_t> picture(12, 1);
    // A default-constructed adapter is not open, so both senders return 0 before building a queue.
    RawAdapter closed;
    EXPECT_EQ(SendRowFrame(closed, plan, picture, 64, 0), 0u);
    EXPECT_EQ(SendResetFrame(closed, plan), 0u);
}

}  // namespace
}  // namespace kav::common
