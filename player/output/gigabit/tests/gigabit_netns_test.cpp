// The gigabit output on a real adapter: a veth pair between two network namespaces that the test makes,
// the sender on one end and a capture on the other. Nothing touches the machine's own interfaces.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/pcap/pcap_api.h"
#include "common/pcap/send_queue.h"
#include "common/pcap/tests/peer_capture.h"
#include "player/foundation/binding/window_messages.h"
#include "player/output/gigabit/frame_packing.h"
#include "player/output/gigabit/gigabit_send_plan.h"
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

// A sender on one end of the veth as the main window drives it: linked, its handler of 2056 opening the
// next cycle and counting the cycles sent.
struct SenderRig {
    SenderRig() {
        host.connected = true;
        mainWindow.Bind(foundation::kGigabitFrameSentMessage, [this](win::WParam, win::LParam) {
            ++cycles;
            sender.OpenNextCycle();
            return win::LResult{0};
        });
    }

    foundation::HostState host;
    win::MessageWindow mainWindow;
    PcapGigabitTransport transport{common::BoundPcap()};
    GigabitSender sender{host, transport, mainWindow.handle()};
    int cycles = 0;
};

TEST(GigabitNetnsTest, FullHdCycleArrivesByteExactOnThePeer) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make network namespaces";
    if (!common::testing_support::HaveIpTool()) GTEST_SKIP() << "needs the ip tool";
    ASSERT_TRUE(common::LoadWinPcap());

    common::testing_support::NamespacePair namespaces;
    ASSERT_TRUE(namespaces.ok()) << "could not make the namespaces and the veth pair";

    common::testing_support::PeerCapture capture(namespaces.receiver(), namespaces.receiverLink());
    ASSERT_TRUE(capture.ok());

    SenderRig rig;
    GigabitSender& sender = rig.sender;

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
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return rig.cycles >= 1; }));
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

struct RoundsCase {
    std::int32_t maxPacket;  // also the veth's MTU
    std::int32_t minPacket;
    std::vector<GigabitScreenSize> screens;
};

// What the codec makes of one cycle: the screens' packed frames cut into row packets, the last screen
// first, and the sync frame.
std::vector<std::vector<std::uint8_t>> CutCycle(const std::vector<GigabitScreenSize>& screens,
                                                const std::vector<std::vector<std::uint8_t>>& rgb,
                                                const RoundsCase& c) {
    GigabitSendPlan plan = BuildGigabitSendPlan(screens, c.maxPacket, c.minPacket);
    for (std::size_t i = 0; i < screens.size(); ++i)
        std::copy(rgb[i].begin(), rgb[i].end(), plan.buffers[i].buf.begin());
    common::SendQueue queue(static_cast<std::size_t>(plan.totalQueueBytes));
    QueueGigabitCycle(queue, plan, c.minPacket, false);
    std::vector<std::vector<std::uint8_t>> frames;
    for (std::size_t i = 0; i < queue.packetCount(); ++i)
        frames.emplace_back(queue.packet(i).begin(), queue.packet(i).end());
    return frames;
}

// Two screens, frames from the renderer's B, G, R, X rows and from packed rows, and rounds in which a
// screen repeats its frame: every cycle on the wire is what the codec cuts from the same frames. The
// cases give ring slots two to a page (56 packets of at most 1500 bytes), a page each (57 of them), and
// padded packets in slots of a page (2000).
TEST(GigabitNetnsTest, RoundsOfNewAndRepeatedFramesArriveAsTheCodecCutsThem) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make network namespaces";
    if (!common::testing_support::HaveIpTool()) GTEST_SKIP() << "needs the ip tool";
    ASSERT_TRUE(common::LoadWinPcap());

    const RoundsCase cases[] = {{1500, 64, {{700, 12}, {200, 29}}},
                                {1500, 64, {{700, 12}, {200, 30}}},
                                {2000, 700, {{700, 12}, {200, 30}}}};
    for (const RoundsCase& c : cases) {
        const std::vector<GigabitScreenSize>& screens = c.screens;
        SCOPED_TRACE("packets of at most " + std::to_string(c.maxPacket) + ", second screen " +
                     std::to_string(screens[1].height) + " rows");
        common::testing_support::NamespacePair namespaces;
        ASSERT_TRUE(namespaces.ok());
        const std::string mtu = std::to_string(c.maxPacket);
        ASSERT_EQ(kav::testing::RunQuietly("ip -n " + namespaces.sender() + " link set dev " +
                                           namespaces.senderLink() + " mtu " + mtu),
                  0);
        ASSERT_EQ(kav::testing::RunQuietly("ip -n " + namespaces.receiver() + " link set dev " +
                                           namespaces.receiverLink() + " mtu " + mtu),
                  0);
        common::testing_support::PeerCapture capture(namespaces.receiver(), namespaces.receiverLink());
        ASSERT_TRUE(capture.ok());

        SenderRig rig;
        GigabitSender& sender = rig.sender;
        bool started = false;
        ASSERT_TRUE(common::testing_support::InNamespace(namespaces.sender(), [&] {
            started = sender.Start(namespaces.senderLink(), screens, c.maxPacket, c.minPacket);
        }));
        ASSERT_TRUE(started);
        ASSERT_EQ(capture.Drain(10).size(), 1u);  // the start frame

        // A renderer's frame of screen 0 (with a gap after each row) and its packed form.
        const auto bgrxFrame = [&](int seed) {
            const int pitch = screens[0].width * 4 + 8;
            std::vector<std::uint8_t> bgrx(static_cast<std::size_t>(pitch) * screens[0].height);
            for (std::size_t i = 0; i < bgrx.size(); ++i)
                bgrx[i] = static_cast<std::uint8_t>(i * 7 + i / 253 + seed);
            std::vector<std::uint8_t> rgb(static_cast<std::size_t>(screens[0].width) *
                                          (screens[0].height + 1) * 3);
            PackRgb(BgraFrame{bgrx.data(), screens[0].width, screens[0].height, pitch}, rgb);
            return std::pair{bgrx, rgb};
        };
        const auto rgbFrame = [&](int seed) {
            std::vector<std::uint8_t> rgb(static_cast<std::size_t>(screens[1].width) * screens[1].height * 3);
            for (std::size_t i = 0; i < rgb.size(); ++i)
                rgb[i] = static_cast<std::uint8_t>(i * 3 + seed);
            return rgb;
        };
        const auto withBlackRow = [&](std::vector<std::uint8_t> rgb) {
            rgb.resize(rgb.size() + static_cast<std::size_t>(screens[1].width) * 3, 0);
            return rgb;
        };
        const auto [bgrx1, packed1] = bgrxFrame(1);
        const auto [bgrx2, packed2] = bgrxFrame(2);
        const std::vector<std::uint8_t> rgb1 = rgbFrame(5);
        const int pitch = screens[0].width * 4 + 8;

        // Each round: what each screen delivers, and the frames that cycle must carry.
        struct Round {
            std::function<bool()> deliver0;
            std::function<bool()> deliver1;
            std::vector<std::vector<std::uint8_t>> frames;
        };
        const std::vector<std::uint8_t> black1(
            static_cast<std::size_t>(screens[1].width) * (screens[1].height + 1) * 3, 0);
        const std::vector<Round> rounds = {
            // Screen 1 repeats before it ever delivered: black, with its headers.
            {[&] {
                 return sender.PutGigabitScreenFrame(
                     0, BgraFrame{bgrx1.data(), screens[0].width, screens[0].height, pitch});
             },
             [&] { return sender.RepeatGigabitScreenFrame(1); }, CutCycle(screens, {packed1, black1}, c)},
            {[&] { return sender.RepeatGigabitScreenFrame(0); },
             [&] { return sender.PutGigabitScreenFrame(1, rgb1); },
             CutCycle(screens, {packed1, withBlackRow(rgb1)}, c)},
            {[&] { return sender.RepeatGigabitScreenFrame(0); },
             [&] { return sender.RepeatGigabitScreenFrame(1); },
             CutCycle(screens, {packed1, withBlackRow(rgb1)}, c)},
            {[&] {
                 return sender.PutGigabitScreenFrame(
                     0, BgraFrame{bgrx2.data(), screens[0].width, screens[0].height, pitch});
             },
             [&] { return sender.RepeatGigabitScreenFrame(1); },
             CutCycle(screens, {packed2, withBlackRow(rgb1)}, c)},
        };
        for (std::size_t r = 0; r < rounds.size(); ++r) {
            SCOPED_TRACE("round " + std::to_string(r));
            // The first screen to deliver alternates.
            if (r % 2 == 0) {
                ASSERT_TRUE(rounds[r].deliver0());
                ASSERT_TRUE(rounds[r].deliver1());
            } else {
                ASSERT_TRUE(rounds[r].deliver1());
                ASSERT_TRUE(rounds[r].deliver0());
            }
            ASSERT_TRUE(kav::testing::PumpUntil([&] { return rig.cycles >= static_cast<int>(r) + 1; }));
            const std::vector<std::vector<std::uint8_t>> received =
                capture.Drain(rounds[r].frames.size() + 1);
            ASSERT_EQ(received.size(), rounds[r].frames.size());
            for (std::size_t i = 0; i < received.size(); ++i)
                ASSERT_EQ(received[i], rounds[r].frames[i]) << "frame " << i;
        }
        sender.Stop();
        EXPECT_EQ(capture.Drops(), 0u);
    }
}

}  // namespace
}  // namespace kav::output
