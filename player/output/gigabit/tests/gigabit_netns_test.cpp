// The gigabit output on a real adapter: a veth pair between two network namespaces that the test makes,
// the sender on one end and a capture on the other. Nothing touches the machine's own interfaces.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <string>

#include "common/pcap/pcap_api.h"
#include "common/pcap/tests/peer_capture.h"
#include "player/foundation/binding/window_messages.h"
#include "player/output/gigabit/gigabit_sender.h"
#include "testing/pump_until.h"

namespace kav::output {
namespace {

std::uint8_t PixelByte(std::size_t x, std::size_t y, std::size_t c) {
    return static_cast<std::uint8_t>((x * 3 + y * 5 + c * 77 + (x >> 8) * 11) & 0xFF);
}

// What the card must receive for one 1920 × 1080 screen at packets of at most 1500 bytes: 1081 rows of
// four packets (492, 492, 492 and 444 pixels), the last row black, numbered 0 to 4323, then the sync.
std::vector<std::vector<std::uint8_t>> ExpectedCycle(std::uint8_t screen) {
    const std::vector<std::uint8_t> head = {0xFF, 0xFF, 0x11, 0x22, 0x33, 0x44,
                                            0x55, 0x66, 0x77, 0x88, 0x99, 0xAA};
    const std::pair<int, int> runs[] = {{0, 492}, {492, 984}, {984, 1476}, {1476, 1920}};
    std::vector<std::vector<std::uint8_t>> frames;
    unsigned number = 0;
    for (int y = 0; y <= 1080; ++y) {
        for (auto [first, end] : runs) {
            std::vector<std::uint8_t> packet = head;
            const unsigned fields[] = {number++, static_cast<unsigned>(y), static_cast<unsigned>(first),
                                       static_cast<unsigned>(end)};
            packet.push_back(0xFE);
            packet.push_back(0x12);
            for (unsigned field : fields) {
                packet.push_back(static_cast<std::uint8_t>(field & 0xFF));
                packet.push_back(static_cast<std::uint8_t>(field >> 8));
            }
            packet.push_back(screen);
            packet.push_back(0);
            for (int x = first; x < end; ++x)
                for (std::size_t c = 0; c < 3; ++c)
                    packet.push_back(y == 1080 ? 0 : PixelByte(x, y, c));
            frames.push_back(std::move(packet));
        }
    }
    std::vector<std::uint8_t> sync = head;
    sync.insert(sync.end(), {0xFE, 0x13, 0x01});
    sync.resize(78, 0);
    frames.push_back(sync);
    return frames;
}

TEST(GigabitNetnsTest, FullHdCycleArrivesByteExactOnThePeer) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make network namespaces";
    if (!common::testing_support::HaveIpTool()) GTEST_SKIP() << "needs the ip tool";
    ASSERT_TRUE(common::LoadWinPcap());

    common::testing_support::NamespacePair namespaces;
    ASSERT_TRUE(namespaces.ok()) << "could not make the namespaces and the veth pair";

    common::testing_support::PeerCapture capture(namespaces.receiver(), namespaces.receiverLink());
    ASSERT_TRUE(capture.ok());

    foundation::HostState host;
    host.connected = true;
    win::MessageWindow mainWindow;
    PcapGigabitTransport transport(common::BoundPcap());
    GigabitSender sender(host, transport, mainWindow.handle());
    int framesSent = 0;
    mainWindow.Bind(foundation::kGigabitFrameSentMessage, [&](win::WParam, win::LParam) {
        ++framesSent;
        sender.OpenNextCycle();
        return win::LResult{0};
    });

    const std::vector<GigabitScreenSize> screens = {{1920, 1080}};
    bool started = false;
    ASSERT_TRUE(common::testing_support::InNamespace(
        namespaces.sender(), [&] { started = sender.Start(namespaces.senderLink(), screens, 1500, 64); }));
    ASSERT_TRUE(started);

    std::vector<std::uint8_t> frame(1920 * 1080 * 3);
    for (std::size_t y = 0; y < 1080; ++y)
        for (std::size_t x = 0; x < 1920; ++x)
            for (std::size_t c = 0; c < 3; ++c)
                frame[(y * 1920 + x) * 3 + c] = PixelByte(x, y, c);
    ASSERT_TRUE(sender.PutGigabitScreenFrame(0, frame));
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return framesSent >= 1; }));
    sender.Stop();

    std::vector<std::vector<std::uint8_t>> expected = ExpectedCycle(0);
    std::vector<std::uint8_t> reset = {0xFF, 0xFF, 0x11, 0x22, 0x33, 0x44, 0x55,
                                       0x66, 0x77, 0x88, 0x99, 0xAA, 0xFE, 0x14};
    reset.resize(78, 0);
    expected.insert(expected.begin(), reset);

    // Everything was handed to the adapter before 2056 was posted.
    const std::vector<std::vector<std::uint8_t>> received = capture.Drain(expected.size() + 1);
    EXPECT_EQ(capture.Drops(), 0u);

    ASSERT_EQ(received.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(received[i], expected[i]) << "frame " << i;
    }
}

}  // namespace
}  // namespace kav::output
