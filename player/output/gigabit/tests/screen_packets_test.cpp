#include "player/output/gigabit/screen_packets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/pcap/send_queue.h"

namespace kav::output {
namespace {

struct PacketsCase {
    int width;
    int height;  // picture rows; the plan has one black row more
    std::int32_t maxPacket;
    std::int32_t minPacket;
};

std::string Name(const PacketsCase& c) {
    return std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.maxPacket) +
           "/" + std::to_string(c.minPacket);
}

// Packets written in place, one buffer per packet, against the codec cutting the packed frame into a
// queue: the same packets, byte for byte, from a renderer's B, G, R, X rows (with a gap after each row)
// and from packed R, G, B rows, with stale bytes in the places beforehand.
TEST(ScreenPacketsTest, InPlacePacketsMatchTheCutFrame) {
    const PacketsCase cases[] = {
        {1920, 4, 1500, 64},  // four packets a row, the last 444 pixels
        {1920, 3, 5784, 64},  // one packet a row
        {70, 2, 100, 64},     // a short last packet padded to the minimum
        {1, 2, 1500, 64},     // a one-pixel row padded
        {33, 3, 51, 30},      // eight pixels a packet
    };
    for (const PacketsCase& c : cases) {
        const common::RowPacketPlan plan =
            common::PlanRowPackets(c.width, c.height + 1, c.maxPacket, c.minPacket);
        const int pitch = c.width * 4 + 20;
        std::vector<std::uint8_t> bgrx(static_cast<std::size_t>(pitch) * c.height);
        for (std::size_t i = 0; i < bgrx.size(); ++i)
            bgrx[i] = static_cast<std::uint8_t>(i * 13 + i / 509);
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(c.width) * (c.height + 1) * 3, 0);
        PackRgb(BgraFrame{bgrx.data(), c.width, c.height, pitch}, rgb);

        common::SendQueue queue(static_cast<std::size_t>(plan.gibit_SqueueLen));
        common::QueueRowFrame(queue, plan, rgb, c.minPacket, 3);

        const std::vector<std::size_t> lengths = ScreenPacketLengths(plan, c.minPacket);
        ASSERT_EQ(lengths.size(), queue.packetCount()) << Name(c);
        for (const bool fromBgrx : {true, false}) {
            std::vector<std::vector<std::uint8_t>> packets;
            for (std::size_t length : lengths)
                packets.emplace_back(length, 0xEE);
            const RowPixels pixels = fromBgrx ? PixelsOf(BgraFrame{bgrx.data(), c.width, c.height, pitch})
                                              : PixelsOf(rgb, c.width);
            WriteScreenPackets(plan, 3, c.height, pixels, [&](std::size_t number) {
                return std::span<std::uint8_t>(packets.at(number));
            });
            for (std::size_t i = 0; i < packets.size(); ++i) {
                const std::span<const std::uint8_t> expected = queue.packet(i);
                ASSERT_EQ(packets[i], std::vector<std::uint8_t>(expected.begin(), expected.end()))
                    << Name(c) << (fromBgrx ? " from B, G, R, X" : " from R, G, B") << ", packet " << i;
            }
        }
    }
}

// No picture rows: every packet black, with its header.
TEST(ScreenPacketsTest, BlackFrameKeepsTheHeaders) {
    const common::RowPacketPlan plan = common::PlanRowPackets(600, 3, 1500, 64);
    const std::vector<std::uint8_t> black(600 * 3 * 3, 0);
    common::SendQueue queue(static_cast<std::size_t>(plan.gibit_SqueueLen));
    common::QueueRowFrame(queue, plan, black, 64, 1);
    std::vector<std::vector<std::uint8_t>> packets;
    for (std::size_t length : ScreenPacketLengths(plan, 64))
        packets.emplace_back(length, 0x77);
    WriteScreenPackets(plan, 1, 0, nullptr,
                       [&](std::size_t number) { return std::span<std::uint8_t>(packets.at(number)); });
    ASSERT_EQ(packets.size(), queue.packetCount());
    for (std::size_t i = 0; i < packets.size(); ++i) {
        const std::span<const std::uint8_t> expected = queue.packet(i);
        EXPECT_EQ(packets[i], std::vector<std::uint8_t>(expected.begin(), expected.end())) << "packet " << i;
    }
}

}  // namespace
}  // namespace kav::output
