// The cycle ring on a real adapter: a veth pair between two network namespaces that the test makes, the
// ring on one end and a capture on the other. Nothing touches the machine's own interfaces.
#include "common/pcap/cycle_ring.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/pcap/tests/peer_capture.h"

namespace kav::common {
namespace {

using Frames = std::vector<std::vector<std::uint8_t>>;

// `count` frames of the row-packet EtherType (which the peer captures), marked with `mark`, of
// lengths from the shortest Ethernet frame to the longest the veth takes.
Frames MarkedFrames(std::size_t count, std::uint8_t mark) {
    static constexpr std::size_t kLengths[] = {60, 1514, 64, 777, 1500, 1356, 61};
    Frames frames;
    for (std::size_t n = 0; n < count; ++n) {
        std::vector<std::uint8_t> frame(kLengths[n % std::size(kLengths)]);
        for (std::size_t i = 0; i < frame.size(); ++i)
            frame[i] = static_cast<std::uint8_t>(n * 7 + i * 13 + mark);
        frame[12] = 0xFE;
        frame[13] = 0x12;
        frame[14] = static_cast<std::uint8_t>(n & 0xFF);
        frame[15] = static_cast<std::uint8_t>(n >> 8);
        frame[16] = mark;
        frames.push_back(std::move(frame));
    }
    return frames;
}

std::size_t RoundBytes(const Frames& frames) {
    std::size_t bytes = 0;
    for (const auto& frame : frames)
        bytes += frame.size();
    return bytes;
}

// Rounds of an odd and an even number of frames (slots of a page, and two to a page) and of more
// frames than a small ring holds: each round arrives whole and in order, with the frames rewritten for
// it and the others as they went before; part of a round may go ahead of the rest; a round the link
// refuses while it is down goes out whole once it is back, and the rounds after it too.
TEST(CycleRingNetnsTest, RoundsArriveWholeWithRewrittenAndKeptFrames) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make network namespaces";
    if (!testing_support::HaveIpTool()) GTEST_SKIP() << "needs the ip tool";
    for (const std::size_t count : {std::size_t{5}, std::size_t{6}, std::size_t{3001}}) {
        SCOPED_TRACE(std::to_string(count) + " frames a round");
        testing_support::NamespacePair namespaces;
        ASSERT_TRUE(namespaces.ok());
        testing_support::PeerCapture capture(namespaces.receiver(), namespaces.receiverLink());
        ASSERT_TRUE(capture.ok());

        Frames round = MarkedFrames(count, 1);
        std::vector<std::size_t> sizes;
        for (const auto& frame : round)
            sizes.push_back(frame.size());
        std::unique_ptr<CycleRing> ring;
        testing_support::InNamespace(namespaces.sender(), [&] {
            ring = CycleRing::Open(namespaces.senderLink(), sizes, [&](const CycleRing::FrameAt& frame) {
                for (std::size_t i = 0; i < round.size(); ++i)
                    std::copy(round[i].begin(), round[i].end(), frame(i).begin());
            });
        });
        ASSERT_NE(ring, nullptr);
        ASSERT_EQ(ring->frameCount(), count);

        const auto expectArrived = [&](const Frames& expected, const char* what) {
            const Frames received = capture.Drain(expected.size() + 1);
            ASSERT_EQ(received.size(), expected.size()) << what;
            for (std::size_t i = 0; i < expected.size(); ++i)
                ASSERT_EQ(received[i], expected[i]) << what << ", frame " << i;
        };

        EXPECT_EQ(ring->Send(), RoundBytes(round));
        expectArrived(round, "the first round");

        // Every other frame rewritten; the first half goes ahead of the rest.
        const Frames next = MarkedFrames(count, 2);
        for (std::size_t i = 0; i < count; i += 2) {
            round[i] = next[i];
            std::copy(next[i].begin(), next[i].end(), ring->Frame(i).begin());
        }
        const std::size_t half = count / 2;
        std::size_t ahead = 0;
        for (std::size_t i = 0; i < half; ++i)
            ahead += round[i].size();
        EXPECT_EQ(ring->SendThrough(half), ahead);
        EXPECT_EQ(ring->nextFrame(), half);
        EXPECT_EQ(ring->Send(), RoundBytes(round));
        expectArrived(round, "the rewritten round");

        const std::string link = "ip -n " + namespaces.sender() + " link set dev " + namespaces.senderLink();
        ASSERT_EQ(kav::testing::RunQuietly(link + " down"), 0);
        EXPECT_EQ(ring->Send(), 0u);
        ASSERT_EQ(kav::testing::RunQuietly(link + " up"), 0);
        ASSERT_TRUE(testing_support::NamespacePair::WaitUp(namespaces.sender(), namespaces.senderLink()));
        expectArrived({}, "the round refused");
        for (const char* what : {"the round after the link came back", "the round after that"}) {
            EXPECT_EQ(ring->Send(), RoundBytes(round));
            expectArrived(round, what);
        }
        EXPECT_EQ(capture.Drops(), 0u);
    }
}

}  // namespace
}  // namespace kav::common
