#include "player/output/gigabit/gigabit_output.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <thread>

#include "player/foundation/binding/window_messages.h"
#include "player/output/gigabit/tests/output_rig.h"
#include "player/output/gigabit/tests/recording_transport.h"
#include "testing/pump_until.h"

namespace kav::output {
namespace {

using kav::output::testing_support::RecordingTransport;

class FixedGrabber : public DesktopGrabber {
  public:
    bool Grab(const DesktopRect& rect, std::span<uint8_t> bgra) override {
        for (std::size_t i = 0; i < static_cast<std::size_t>(rect.width * rect.height); ++i) {
            bgra[i * 4] = 0x30;      // blue
            bgra[i * 4 + 1] = 0x20;  // green
            bgra[i * 4 + 2] = 0x10;  // red
        }
        return true;
    }
};

class GigabitOutputTest : public ::testing::Test {
  protected:
    GigabitOutputDeps Deps() {
        GigabitOutputDeps deps;
        deps.transport = &transport;
        deps.screenSizes = [] { return std::vector<kav::output::GigabitScreenSize>{{8, 4}}; };
        deps.firstScreenRect = [] { return DesktopRect{0, 0, 8, 4}; };
        deps.grabberFactory = [] { return std::make_unique<FixedGrabber>(); };
        deps.log = [this](const std::string& line) { logged.push_back(line); };
        return deps;
    }
    void WaitForRounds(int n) {
        ASSERT_TRUE(kav::testing::PumpUntil([&] { return rounds >= n; }));
    }
    // A rendered 8 x 4 frame of B, G, R, X pixels, every byte `value`.
    void Put(uint8_t value) {
        const std::vector<uint8_t> bgra(8 * 4 * 4, value);
        output->PutScreenFrame(0, BgraFrame{bgra.data(), 8, 4, 8 * 4});
    }

    RecordingTransport transport;
    std::vector<std::string> logged;  // the program's log lines
    testing_support::GigabitOutputRig rig{Deps(), "veth-test"};
    kav::foundation::HostState& host = rig.host;
    const int& rounds = rig.rounds;
    std::unique_ptr<GigabitOutput>& output = rig.output;
};

TEST_F(GigabitOutputTest, StartSendsFramesAndRoundResetTakesTheNext) {
    output->startgibitsend();
    ASSERT_NE(output->Sender(), nullptr);
    EXPECT_TRUE(output->Active());
    EXPECT_EQ(transport.Opened(), std::vector<std::string>{"veth-test"});
    Put(7);
    WaitForRounds(1);
    Put(9);
    WaitForRounds(2);
    // The start frame, then two cycles.
    EXPECT_EQ(transport.BatchCount(), 3u);
    output->stopgibitsend();
    EXPECT_EQ(output->Sender(), nullptr);
    EXPECT_FALSE(output->Active());
}

// The sender thread's start is logged each time one is made, and only then.
TEST_F(GigabitOutputTest, EachNewSenderThreadIsLogged) {
    output->startgibitsend();
    output->startgibitsend();  // runs already
    EXPECT_EQ(logged, std::vector<std::string>{"gibigtthread create"});
    output->stopgibitsend();
    output->StartAtProgramStart();
    EXPECT_EQ(logged, (std::vector<std::string>{"gibigtthread create", "gibigtthread create"}));
}

TEST_F(GigabitOutputTest, PauseAndResumeKeepTheSameSender) {
    output->startgibitsend();
    auto* sender = output->Sender();
    output->WMGigabitPause();
    EXPECT_FALSE(output->RendererFeed());
    EXPECT_FALSE(sender->RunFlag());
    Put(1);  // refused while paused
    output->WMGigabitResume();
    EXPECT_EQ(output->Sender(), sender);
    EXPECT_TRUE(output->RendererFeed());
    EXPECT_TRUE(sender->RunFlag());
    EXPECT_EQ(transport.BatchCount(), 1u);  // only the start frame
    Put(2);
    WaitForRounds(1);
    EXPECT_EQ(transport.BatchCount(), 2u);
}

TEST_F(GigabitOutputTest, ResumeWithoutSenderCreatesOneAndOutsideGigEModeNothingHappens) {
    output->WMGigabitResume();
    EXPECT_NE(output->Sender(), nullptr);
    EXPECT_EQ(transport.BatchCount(), 1u);  // start frame
    output->stopgibitsend();

    host.gigabitMode = false;
    output->startgibitsend();
    output->WMGigabitResume();
    EXPECT_EQ(output->Sender(), nullptr);
}

TEST_F(GigabitOutputTest, AdapterThatCannotOpenLeavesTheOutputStopped) {
    transport.openSucceeds = false;
    output->startgibitsend();
    EXPECT_EQ(output->Sender(), nullptr);
    EXPECT_FALSE(output->RendererFeed());
    EXPECT_TRUE(logged.empty());
}

TEST_F(GigabitOutputTest, NotConnectedSenderTransmitsNothingUntilConnected) {
    host.connected = false;
    output->startgibitsend();
    Put(3);
    EXPECT_EQ(transport.BatchCount(), 1u);
    host.connected = true;
    output->SetRun(true);
    WaitForRounds(1);
    EXPECT_EQ(transport.BatchCount(), 2u);
}

TEST_F(GigabitOutputTest, HiddenPlayWindowsSwitchToDesktopCaptureAndBack) {
    output->startgibitsend();
    output->gibitcapdestop_hide(true, 2);  // two screens: no desktop capture
    EXPECT_FALSE(output->Capturing());
    output->gibitcapdestop_hide(true, 1);
    EXPECT_TRUE(output->Capturing());
    EXPECT_FALSE(output->RendererFeed());
    WaitForRounds(1);                              // the captured desktop went out
    const auto batch = transport.WaitForBatch(3);  // start, blank, captured cycle
    ASSERT_FALSE(batch.empty());
    // First pixel of the first row packet: red 0x10, green 0x20, blue 0x30 (after the 24-byte header).
    const auto& packet = batch.front();
    ASSERT_GT(packet.size(), 27u);
    EXPECT_EQ(packet[24], 0x10);
    EXPECT_EQ(packet[25], 0x20);
    EXPECT_EQ(packet[26], 0x30);
    output->gibitcapdestop_hide(false, 1);
    EXPECT_FALSE(output->Capturing());
    EXPECT_TRUE(output->RendererFeed());
}

// Software and Screen Options restart the output: a desktop capture that runs meanwhile feeds the new
// sender.
TEST_F(GigabitOutputTest, RestartWhileCapturingFeedsTheNewSender) {
    output->startgibitsend();
    output->gibitcapdestop_hide(true, 1);
    ASSERT_TRUE(output->Capturing());
    WaitForRounds(1);
    output->stopgibitsend();
    output->startgibitsend();
    ASSERT_NE(output->Sender(), nullptr);
    // The new start frame, then a captured cycle.
    const std::size_t atRestart = transport.BatchCount();
    EXPECT_TRUE(kav::testing::PumpUntil([&] { return transport.BatchCount() >= atRestart + 2; }));
    output->gibitcapdestop_hide(false, 1);
}

// Closed, the output stops its capture and sender and starts nothing again, whatever is asked.
TEST_F(GigabitOutputTest, CloseStopsEverythingForGood) {
    output->startgibitsend();
    output->gibitcapdestop_hide(true, 1);
    output->Close();
    EXPECT_FALSE(output->Capturing());
    EXPECT_EQ(output->Sender(), nullptr);
    EXPECT_FALSE(output->Active());
    output->startgibitsend();
    output->StartAtProgramStart();
    output->WMGigabitResume();
    output->gibitcapdestop_hide(true, 1);
    EXPECT_EQ(output->Sender(), nullptr);
    EXPECT_FALSE(output->Capturing());
    EXPECT_FALSE(output->Active());
    const std::size_t batches = transport.BatchCount();
    Put(5);
    EXPECT_EQ(transport.BatchCount(), batches);
}

// A renderer hands frames over from its own thread while the main thread stops and starts the output:
// no frame reaches a sender that is gone, and the output goes on working.
TEST_F(GigabitOutputTest, FramesHandedOverWhileTheOutputStopsAndStarts) {
    output->startgibitsend();
    std::jthread renderer([&](std::stop_token stop) {
        const std::vector<uint8_t> bgra(8 * 4 * 4, 3);
        while (!stop.stop_requested()) {
            if (output->Active()) output->PutScreenFrame(0, BgraFrame{bgra.data(), 8, 4, 8 * 4});
            output->RepeatScreenFrame(0);
            output->NeedsComposedFrame(0);
        }
    });
    for (int i = 0; i < 50; ++i) {
        output->stopgibitsend();
        output->startgibitsend();
        QCoreApplication::processEvents();
    }
    const int before = rounds;
    WaitForRounds(before + 1);
}

}  // namespace
}  // namespace kav::output
