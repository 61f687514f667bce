// The packet socket on a real adapter: a veth pair between two network namespaces that the test makes,
// the socket on one end and a capture on the other. Nothing touches the machine's own interfaces.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "common/pcap/packet_socket.h"
#include "common/pcap/tests/peer_capture.h"
#include "testing/wait_until.h"

namespace kav::common {

// Found by the test framework next to the enum.
inline std::string TransmitName(PacketTransmit transmit) {
    return transmit == PacketTransmit::kRing ? "Ring" : "Batches";
}

inline void PrintTo(PacketTransmit transmit, std::ostream* os) {
    *os << TransmitName(transmit);
}

namespace {

using Frames = std::vector<std::vector<std::uint8_t>>;

// `count` frames of the row-packet EtherType (which the peer captures), numbered from `first`, of
// lengths from the shortest Ethernet frame to the longest the veth takes.
Frames NumberedFrames(std::size_t first, std::size_t count) {
    static constexpr std::size_t kLengths[] = {60, 1514, 64, 777, 1500, 1356, 61};
    Frames frames;
    for (std::size_t n = first; n < first + count; ++n) {
        std::vector<std::uint8_t> frame(kLengths[n % std::size(kLengths)]);
        for (std::size_t i = 0; i < frame.size(); ++i)
            frame[i] = static_cast<std::uint8_t>(n * 7 + i * 13);
        frame[12] = 0xFE;
        frame[13] = 0x12;
        frame[14] = static_cast<std::uint8_t>(n & 0xFF);
        frame[15] = static_cast<std::uint8_t>(n >> 8);
        frames.push_back(std::move(frame));
    }
    return frames;
}

SendQueue QueueOf(const Frames& frames) {
    std::size_t bytes = 0;
    for (const auto& frame : frames)
        bytes += frame.size() + SendQueue::kPacketHeaderBytes;
    SendQueue queue(bytes);
    for (const auto& frame : frames)
        queue.Queue(frame);
    return queue;
}

std::size_t Bytes(const Frames& frames) {
    std::size_t bytes = 0;
    for (const auto& frame : frames)
        bytes += frame.size();
    return bytes;
}

class PacketSocketNetnsTest : public ::testing::TestWithParam<PacketTransmit> {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to make network namespaces";
        if (!testing_support::HaveIpTool()) GTEST_SKIP() << "needs the ip tool";
        namespaces_ = std::make_unique<testing_support::NamespacePair>();
        ASSERT_TRUE(namespaces_->ok()) << "could not make the namespaces and the veth pair";
        capture_ = std::make_unique<testing_support::PeerCapture>(namespaces_->receiver(),
                                                                  namespaces_->receiverLink());
        ASSERT_TRUE(capture_->ok());
        testing_support::InNamespace(namespaces_->sender(), [&] {
            socket_ = PacketSocket::Open(namespaces_->senderLink(), {GetParam(), true, 1024});
        });
        ASSERT_TRUE(socket_.isOpen());
        ASSERT_EQ(socket_.hasRing(), GetParam() == PacketTransmit::kRing);
    }

    std::unique_ptr<testing_support::NamespacePair> namespaces_;
    std::unique_ptr<testing_support::PeerCapture> capture_;
    PacketSocket socket_;
};

// Two queues longer than the ring: the first leaves the ring part-used, the second runs past its end,
// and every frame still arrives once, whole and in order.
TEST_P(PacketSocketNetnsTest, QueuesArriveExactAndInOrderAcrossRingRefills) {
    const Frames first = NumberedFrames(0, 3001);
    const Frames second = NumberedFrames(3001, 2500);
    EXPECT_EQ(socket_.Send(QueueOf(first)), Bytes(first));
    EXPECT_EQ(socket_.Send(QueueOf(second)), Bytes(second));

    Frames expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    const Frames received = capture_->Drain(expected.size() + 1);
    EXPECT_EQ(capture_->Drops(), 0u);
    ASSERT_EQ(received.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(received[i], expected[i]) << "frame " << i;
}

// A batch built in the ring goes out as built; one whose frames a slot cannot hold, or a socket without
// a ring, leaves it to the caller without calling the builder; one whose builder throws goes nowhere.
TEST_P(PacketSocketNetnsTest, BatchesAreBuiltInTheRingOnlyWhenTheyFit) {
    const Frames frames = NumberedFrames(0, 2200);
    const std::size_t limit = socket_.ringPacketLimit();
    bool called = false;
    const auto build = [&](PacketSink& sink) {
        called = true;
        for (const auto& frame : frames)
            ASSERT_TRUE(sink.Queue(frame));
    };

    if (GetParam() == PacketTransmit::kBatches) {
        EXPECT_EQ(socket_.BuildAndSend(60, build), std::nullopt);
        EXPECT_FALSE(called);
        return;
    }
    EXPECT_EQ(limit, 1514u);  // the veth's MTU and the Ethernet header
    EXPECT_EQ(socket_.BuildAndSend(limit + 1, build), std::nullopt);
    EXPECT_FALSE(called);
    EXPECT_EQ(socket_.BuildAndSend(limit, build), Bytes(frames));
    EXPECT_TRUE(called);

    // A build that throws half-way sends none of its frames, neither now nor with the next batch.
    const Frames abandoned = NumberedFrames(5000, 100);
    EXPECT_THROW(socket_.BuildAndSend(limit,
                                      [&](PacketSink& sink) {
                                          for (const auto& frame : abandoned)
                                              sink.Queue(frame);
                                          throw std::runtime_error("picture gone");
                                      }),
                 std::runtime_error);
    const Frames last = NumberedFrames(6000, 3);
    EXPECT_EQ(socket_.BuildAndSend(limit,
                                   [&](PacketSink& sink) {
                                       for (const auto& frame : last)
                                           sink.Queue(frame);
                                   }),
              Bytes(last));

    Frames expected = frames;
    expected.insert(expected.end(), last.begin(), last.end());
    const Frames received = capture_->Drain(expected.size() + 1);
    ASSERT_EQ(received.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(received[i], expected[i]) << "frame " << i;
}

// A batch refused by a link that is down is not sent, then or later: once the link is back the next
// batch arrives whole and alone.
TEST_P(PacketSocketNetnsTest, ABatchRefusedByALinkThatIsDownNeverGoesOut) {
    const std::string link = "ip -n " + namespaces_->sender() + " link set dev " + namespaces_->senderLink();
    ASSERT_EQ(kav::testing::RunQuietly(link + " down"), 0);
    const Frames refused = NumberedFrames(0, 50);
    EXPECT_EQ(socket_.Send(QueueOf(refused)), 0u);

    ASSERT_EQ(kav::testing::RunQuietly(link + " up"), 0);
    const std::string up = "ip -n " + namespaces_->sender() + " link show dev " + namespaces_->senderLink() +
                           " | grep -q 'state UP'";
    ASSERT_TRUE(kav::testing::WaitUntil([&] { return kav::testing::RunQuietly(up) == 0; }));
    const Frames sent = NumberedFrames(100, 40);
    EXPECT_EQ(socket_.Send(QueueOf(sent)), Bytes(sent));

    const Frames received = capture_->Drain(sent.size() + refused.size());
    ASSERT_EQ(received.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i)
        ASSERT_EQ(received[i], sent[i]) << "frame " << i;
}

// Without its peer the link has no carrier and would drop every frame: nothing is handed over (a
// batch to be built is not even built), nothing of it goes out later, and once the peer is back the
// next batch arrives whole and alone.
TEST_P(PacketSocketNetnsTest, NothingIsHandedOverWhileThePeerIsDown) {
    const std::string peer =
        "ip -n " + namespaces_->receiver() + " link set dev " + namespaces_->receiverLink();
    ASSERT_EQ(kav::testing::RunQuietly(peer + " down"), 0);
    ASSERT_TRUE(kav::testing::WaitUntil([&] { return !socket_.LinkUp(); }));
    const Frames refused = NumberedFrames(0, 50);
    EXPECT_EQ(socket_.Send(QueueOf(refused)), 0u);
    if (socket_.hasRing()) {
        bool built = false;
        EXPECT_EQ(socket_.BuildAndSend(1514, [&](PacketSink&) { built = true; }),
                  std::optional<std::size_t>(0));
        EXPECT_FALSE(built);
    }

    ASSERT_EQ(kav::testing::RunQuietly(peer + " up"), 0);
    ASSERT_TRUE(kav::testing::WaitUntil([&] { return socket_.LinkUp(); }));
    const Frames sent = NumberedFrames(100, 40);
    EXPECT_EQ(socket_.Send(QueueOf(sent)), Bytes(sent));
    const Frames received = capture_->Drain(sent.size() + refused.size());
    ASSERT_EQ(received.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i)
        ASSERT_EQ(received[i], sent[i]) << "frame " << i;
}

// A slow wire with a short queue refuses frames while the queue is full: the socket waits for it to
// drain, and every frame still arrives once and whole. Not necessarily in order: the shaper lets frames
// out from its timer on whichever processor it fires, and the veth hands each frame to the backlog of
// the processor it is on, so two frames may trade places on the way in, which no real wire does.
TEST_P(PacketSocketNetnsTest, AFullQueueIsWaitedOutAndLosesNothing) {
    // About 550 kB at 20 Mbit/s: a quarter of a second of the wire, the queue full some twenty times.
    ASSERT_EQ(
        kav::testing::RunQuietly("tc -n " + namespaces_->sender() + " qdisc add dev " +
                                 namespaces_->senderLink() + " root tbf rate 20mbit burst 16kb limit 24kb"),
        0);
    PacketSocket queued;
    testing_support::InNamespace(namespaces_->sender(), [&] {
        queued = PacketSocket::Open(namespaces_->senderLink(), {GetParam(), false, 1024});
    });
    ASSERT_TRUE(queued.isOpen());
    const Frames frames = NumberedFrames(0, 600);
    EXPECT_EQ(queued.Send(QueueOf(frames)), Bytes(frames));

    // The last queue-full is still on the wire when the send returns.
    Frames received;
    kav::testing::WaitUntil([&] {
        for (auto& frame : capture_->Drain(frames.size() + 1 - received.size()))
            received.push_back(std::move(frame));
        return received.size() >= frames.size();
    });
    EXPECT_EQ(capture_->Drops(), 0u);
    ASSERT_EQ(received.size(), frames.size());
    Frames expected = frames;
    std::sort(expected.begin(), expected.end());
    std::sort(received.begin(), received.end());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(received[i], expected[i]) << "frame " << i << " in the order of their bytes";
}

INSTANTIATE_TEST_SUITE_P(Integration, PacketSocketNetnsTest,
                         ::testing::Values(PacketTransmit::kRing, PacketTransmit::kBatches),
                         [](const auto& info) { return TransmitName(info.param); });

}  // namespace
}  // namespace kav::common
