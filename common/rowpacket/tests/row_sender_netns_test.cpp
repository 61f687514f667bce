// Row frames on a real adapter: a veth pair between two network namespaces that the test makes.
#include <gtest/gtest.h>
#include <unistd.h>

#include "common/pcap/pcap_api.h"
#include "common/pcap/tests/peer_capture.h"
#include "common/rowpacket/row_sender.h"

namespace kav::common {
namespace {

using Frames = std::vector<std::vector<std::uint8_t>>;

const std::vector<std::uint8_t> kHead = {0xFF, 0xFF, 0x11, 0x22, 0x33, 0x44,
                                         0x55, 0x66, 0x77, 0x88, 0x99, 0xAA};

// Builds the expected control frame independently of the production code: 12 address bytes, 0xFE
// and the type, an optional 0x01, then zeros up to 78 bytes.
std::vector<std::uint8_t> ControlFrame(std::uint8_t type, bool syncFlag) {
    std::vector<std::uint8_t> frame = kHead;
    frame.insert(frame.end(), {0xFE, type});
    if (syncFlag) frame.push_back(0x01);
    frame.resize(78, 0);
    return frame;
}

// The row packets of a width × rows picture cut at `pixelsPerPacket`, padded to `minLength`, then sync.
Frames ExpectedPicture(const std::vector<std::uint8_t>& picture, int width, int rows, int pixelsPerPacket,
                       std::size_t minLength, std::uint8_t screen) {
    Frames frames;
    // Runs on across rows instead of restarting: a 500 × 3 picture has two packets per row,
    // numbered 0 to 5.
    unsigned number = 0;
    for (int y = 0; y < rows; ++y) {
        for (int first = 0; first < width; first += pixelsPerPacket) {
            // The last packet of a row takes what is left, so 500 pixels at 492 per packet give
            // the ranges 0–492 and 492–500.
            const int end = std::min(width, first + pixelsPerPacket);
            std::vector<std::uint8_t> packet = kHead;
            packet.insert(packet.end(), {0xFE, 0x12});
            // Number, row, first pixel and exclusive end pixel each go out as two bytes, low byte
            // first.
            for (unsigned field : {number++, unsigned(y), unsigned(first), unsigned(end)}) {
                packet.push_back(static_cast<std::uint8_t>(field & 0xFF));
                packet.push_back(static_cast<std::uint8_t>(field >> 8));
            }
            packet.insert(packet.end(), {screen, 0});
            const auto from = picture.begin() + (y * width + first) * 3;
            packet.insert(packet.end(), from, from + (end - first) * 3);
            if (packet.size() < minLength) packet.resize(minLength, 0);
            frames.push_back(std::move(packet));
        }
    }
    frames.push_back(ControlFrame(0x13, true));
    return frames;
}

struct WireCase {
    std::string name;
    int width;
    int rows;
    int maxLength;
    int minLength;
    // Written out by hand so that the expected frames do not depend on the plan under test.
    int pixelsPerPacket;
    std::uint8_t screen;
};

// GoogleTest finds this overload by argument lookup and prints the case name in its messages.
void PrintTo(const WireCase& c, std::ostream* os) {
    *os << c.name;
}

class RowSenderNetnsTest : public ::testing::TestWithParam<WireCase> {};

TEST_P(RowSenderNetnsTest, ResetThenPictureArriveInOrder) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make network namespaces";
    if (!testing_support::HaveIpTool()) GTEST_SKIP() << "needs the ip tool";
    ASSERT_TRUE(LoadWinPcap());
    testing_support::NamespacePair namespaces;
    ASSERT_TRUE(namespaces.ok()) << "could not make the namespaces and the veth pair";
    // The capture is opened before anything is sent, so that the first frame, the reset, is not
    // missed.
    testing_support::PeerCapture capture(namespaces.receiver(), namespaces.receiverLink());
    ASSERT_TRUE(capture.ok());

    const WireCase& c = GetParam();
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(c.width) * c.rows * 3);
    // The values repeat only after 256 bytes, so pixels that are shifted or swapped with a
    // neighbour fail the comparison.
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<std::uint8_t>(i * 7 + 3);

    // Declared outside the lambda because it must outlive it. On Linux a socket stays in the
    // network namespace where it was created, so the sends below need not run inside the sender's
    // namespace.
    RawAdapter adapter;
    ASSERT_TRUE(testing_support::InNamespace(
        namespaces.sender(), [&] { adapter = OpenRawAdapter(BoundPcap(), namespaces.senderLink()); }));
    ASSERT_TRUE(adapter.isOpen());
    // As root the frames go out through the batch socket: the capture below checks its bytes.
    EXPECT_TRUE(adapter.hasBatchSocket());
    const RowPacketPlan plan = PlanRowPackets(c.width, c.rows, c.maxLength, c.minLength);
    EXPECT_EQ(SendResetFrame(adapter, plan), 78u);
    EXPECT_GT(SendRowFrame(adapter, plan, picture, c.minLength, c.screen), 0u);

    Frames expected = ExpectedPicture(picture, c.width, c.rows, c.pixelsPerPacket, c.minLength, c.screen);
    expected.insert(expected.begin(), ControlFrame(0x14, false));
    // Asks for one frame more than expected, leaving room for a surplus frame to fail the size
    // check.
    const Frames received = capture.Drain(expected.size() + 1);
    // A non-fatal check placed before the fatal one, so drops are reported even when the frame
    // count is wrong.
    EXPECT_EQ(capture.Drops(), 0u);
    ASSERT_EQ(received.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(received[i], expected[i]) << "frame " << i;
}

// The first case ends each row with 8 pixels, 48 bytes padded to 78. The second pads 54 bytes to
// 64. The third fits (90 - 24) / 3 = 22 pixels per packet, so 40 pixels become 22 and 18, of 90
// and 78 bytes, without padding.
INSTANTIATE_TEST_SUITE_P(Integration, RowSenderNetnsTest,
                         ::testing::Values(WireCase{"CaptureSenderRows", 500, 3, 1500, 78, 492, 0},
                                           WireCase{"NarrowTestPatternRows", 10, 2, 1500, 64, 492, 0},
                                           WireCase{"ScreenIndexAndSmallPackets", 40, 4, 90, 64, 22, 3}),
                         [](const ::testing::TestParamInfo<WireCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kav::common
