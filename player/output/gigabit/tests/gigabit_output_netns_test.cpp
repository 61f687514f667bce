// The main window's gigabit output on a veth pair between two network namespaces that the test makes:
// row packets arrive on the peer, and a pause stops them cleanly. Nothing touches the machine's own
// interfaces.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>

#include "common/pcap/pcap_api.h"
#include "common/pcap/tests/peer_capture.h"
#include "player/foundation/binding/window_messages.h"
#include "player/output/gigabit/gigabit_output.h"
#include "player/output/gigabit/tests/output_rig.h"
#include "testing/pump_until.h"

namespace kav::output {
namespace {

TEST(GigabitOutputNetnsTest, RowPacketsReachThePeerAndStopOnPause) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make network namespaces";
    if (!kav::common::testing_support::HaveIpTool()) GTEST_SKIP() << "needs the ip tool";
    ASSERT_TRUE(kav::common::LoadWinPcap());
    kav::common::testing_support::NamespacePair namespaces;
    ASSERT_TRUE(namespaces.ok());
    kav::common::testing_support::PeerCapture capture(namespaces.receiver(), namespaces.receiverLink());
    ASSERT_TRUE(capture.ok());

    kav::output::PcapGigabitTransport transport(kav::common::BoundPcap());
    GigabitOutputDeps deps;
    deps.transport = &transport;
    deps.screenSizes = [] { return std::vector<kav::output::GigabitScreenSize>{{64, 32}}; };
    testing_support::GigabitOutputRig rig(std::move(deps), namespaces.senderLink());
    const std::unique_ptr<GigabitOutput>& output = rig.output;
    const int& rounds = rig.rounds;

    kav::common::testing_support::InNamespace(namespaces.sender(), [&] { output->startgibitsend(); });
    ASSERT_NE(output->Sender(), nullptr);
    const std::vector<uint8_t> bgra(64 * 32 * 4, 0x5A);
    const BgraFrame frame{bgra.data(), 64, 32, 64 * 4};
    for (int i = 1; i <= 3; ++i) {
        output->PutScreenFrame(0, frame);
        ASSERT_TRUE(kav::testing::PumpUntil([&] { return rounds >= i; }));
    }
    // Start frame, then per cycle 33 rows of one packet each and the sync frame.
    const auto received = capture.Drain(1000);
    ASSERT_EQ(received.size(), 1u + 3u * 34u);
    int rowPackets = 0;
    for (const auto& packet : received)
        if (packet.size() > 14 && packet[12] == 0xFE && packet[13] == 0x12) ++rowPackets;
    EXPECT_EQ(rowPackets, 3 * 33);

    output->WMGigabitPause();
    output->PutScreenFrame(0, frame);
    QCoreApplication::processEvents();
    EXPECT_TRUE(capture.Drain(1000).empty());
    output->stopgibitsend();
    EXPECT_EQ(output->Sender(), nullptr);
    EXPECT_TRUE(capture.Drain(1000).empty());
}

}  // namespace
}  // namespace kav::output
