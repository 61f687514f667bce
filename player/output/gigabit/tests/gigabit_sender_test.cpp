#include "player/output/gigabit/gigabit_sender.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "player/foundation/binding/window_messages.h"
#include "player/output/gigabit/tests/recording_transport.h"
#include "testing/pump_until.h"

namespace kav::output {
namespace {

using testing_support::Batch;
using testing_support::RecordingTransport;

std::vector<std::uint8_t> Frame(const GigabitScreenSize& size, std::uint8_t seed) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.width) * size.height * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(seed + i);
    return pixels;
}

// Reassembles each screen's rows from a batch: screen index -> rows of width × 3 bytes.
std::map<int, std::vector<std::vector<std::uint8_t>>> Rows(const Batch& batch) {
    std::map<int, std::vector<std::vector<std::uint8_t>>> rows;
    for (const auto& packet : batch) {
        if (packet[13] != 0x12) continue;
        const common::RowPacketHeader h = common::ReadRowPacketHeader(packet);
        auto& screenRows = rows[h.screenIndex];
        if (screenRows.size() <= h.row) screenRows.resize(h.row + 1u);
        screenRows[h.row].insert(screenRows[h.row].end(), packet.begin() + 24,
                                 packet.begin() + 24 + (h.endPixel - h.firstPixel) * 3);
    }
    return rows;
}

// A sender on a recording transport, with the main window's handler of 2056 opening the next cycle.
class GigabitSenderFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        window_.Bind(foundation::kGigabitFrameSentMessage, [this](win::WParam, win::LParam) {
            ++framesSent_;
            if (openCycles_) sender_.OpenNextCycle();
            return win::LResult{0};
        });
        host_.connected = true;
    }

    // Handles main-window messages until the sender has reported `count` frames.
    void HandleFrameSent(int count) {
        ASSERT_TRUE(kav::testing::PumpUntil([&] { return framesSent_ >= count; }));
    }

    const std::vector<GigabitScreenSize> screens_ = {{7, 3}, {5, 2}};
    win::ManualClock clock_;
    win::MessageWindow window_;
    foundation::HostState host_;
    RecordingTransport transport_;
    // What the sender tells the program's log, from its thread.
    std::mutex logMutex_;
    std::vector<std::string> logged_;
    GigabitSender sender_{host_, transport_, window_.handle(), clock_, [this](const std::string& text) {
                              std::lock_guard lock(logMutex_);
                              logged_.push_back(text);
                          }};
    int framesSent_ = 0;
    bool openCycles_ = true;
};

TEST_F(GigabitSenderFixture, StartOpensTheAdapterAndSendsTheResetFrameOnce) {
    ASSERT_TRUE(sender_.Start("veth-k0", screens_, 30, 40));
    EXPECT_TRUE(sender_.IsRunning());
    EXPECT_TRUE(sender_.IsDeliveryActive());
    EXPECT_EQ(transport_.Opened(), std::vector<std::string>{"veth-k0"});
    const Batch reset = transport_.WaitForBatch(1);
    ASSERT_EQ(reset.size(), 1u);
    const common::ControlFrame expected = common::MakeResetFrame();
    EXPECT_EQ(reset[0], std::vector<std::uint8_t>(expected.begin(), expected.end()));

    ASSERT_TRUE(sender_.Start("other", screens_, 30, 40));  // running already: nothing is reopened
    EXPECT_EQ(transport_.Opened().size(), 1u);
    EXPECT_EQ(transport_.BatchCount(), 1u);
    sender_.Stop();
    EXPECT_FALSE(sender_.IsRunning());
    EXPECT_FALSE(sender_.IsDeliveryActive());
    EXPECT_FALSE(sender_.PutGigabitScreenFrame(0, Frame(screens_[0], 1)));  // plan freed
}

TEST_F(GigabitSenderFixture, AnAdapterThatDoesNotOpenLeavesTheOutputStopped) {
    transport_.openSucceeds = false;
    EXPECT_FALSE(sender_.Start("missing0", screens_, 1500, 64));
    EXPECT_FALSE(sender_.IsRunning());
    EXPECT_EQ(transport_.BatchCount(), 0u);
}

TEST_F(GigabitSenderFixture, ImpossiblePacketLengthsLeaveTheOutputStopped) {
    EXPECT_FALSE(sender_.Start("veth-k0", screens_, 10, 64));
    EXPECT_FALSE(sender_.IsRunning());
}

TEST_F(GigabitSenderFixture, OneCycleCarriesEveryScreenOnceDelivered) {
    ASSERT_TRUE(sender_.Start("veth-k0", screens_, 30, 40));
    const auto frame0 = Frame(screens_[0], 10);
    const auto frame1 = Frame(screens_[1], 90);
    ASSERT_TRUE(sender_.PutGigabitScreenFrame(1, frame1));
    EXPECT_FALSE(sender_.PutGigabitScreenFrame(1, Frame(screens_[1], 7)));  // second frame of this cycle
    ASSERT_TRUE(sender_.PutGigabitScreenFrame(0, frame0));

    const Batch cycle = transport_.WaitForBatch(2);
    const auto rows = Rows(cycle);
    ASSERT_EQ(rows.size(), 2u);
    for (int s = 0; s < 2; ++s) {
        const auto& frame = s == 0 ? frame0 : frame1;
        const std::size_t rowBytes = static_cast<std::size_t>(screens_[s].width) * 3;
        ASSERT_EQ(rows.at(s).size(), static_cast<std::size_t>(screens_[s].height + 1));
        for (int y = 0; y < screens_[s].height; ++y) {
            EXPECT_EQ(rows.at(s)[y], std::vector<std::uint8_t>(frame.begin() + y * rowBytes,
                                                               frame.begin() + (y + 1) * rowBytes));
        }
        EXPECT_EQ(rows.at(s).back(), std::vector<std::uint8_t>(rowBytes, 0));  // the extra black row
    }
    EXPECT_EQ(common::ReadRowPacketHeader(cycle.front()).screenIndex, 1);
    EXPECT_EQ(cycle.back()[13], 0x13);

    // Until the main window has handled 2056 the cycle stays closed.
    EXPECT_FALSE(sender_.PutGigabitScreenFrame(0, frame0));
    HandleFrameSent(1);
    ASSERT_TRUE(sender_.PutGigabitScreenFrame(0, Frame(screens_[0], 33)));
    ASSERT_TRUE(sender_.PutGigabitScreenFrame(1, frame1));
    const auto next = Rows(transport_.WaitForBatch(3));
    const auto frame0b = Frame(screens_[0], 33);
    EXPECT_EQ(next.at(0)[0], std::vector<std::uint8_t>(frame0b.begin(), frame0b.begin() + 21));
    HandleFrameSent(2);
}

// The run flag set again while a sent cycle waits for the main window (the output started once more)
// sends nothing early: the next cycle goes once its frames are in, and carries them.
TEST_F(GigabitSenderFixture, ARunFlagSetWhileACycleWaitsSendsTheNextOnlyWithItsFrames) {
    openCycles_ = false;
    ASSERT_TRUE(sender_.Start("veth-k0", screens_, 30, 40));
    for (int s = 0; s < 2; ++s)
        ASSERT_TRUE(sender_.PutGigabitScreenFrame(s, Frame(screens_[s], 1)));
    HandleFrameSent(1);
    ASSERT_EQ(transport_.BatchCount(), 2u);  // the reset frame and the first cycle
    sender_.SetRun(true);
    sender_.OpenNextCycle();
    kav::testing::PumpPending();
    EXPECT_EQ(transport_.BatchCount(), 2u);

    const auto frame0 = Frame(screens_[0], 50);
    ASSERT_TRUE(sender_.PutGigabitScreenFrame(0, frame0));
    ASSERT_TRUE(sender_.PutGigabitScreenFrame(1, Frame(screens_[1], 60)));
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return transport_.BatchCount() >= 3; }));
    const auto rows = Rows(transport_.WaitForBatch(3));
    EXPECT_EQ(rows.at(0)[0], std::vector<std::uint8_t>(frame0.begin(), frame0.begin() + 21));
}

struct BadFrameCase {
    std::string name;
    std::int32_t screen;
    std::ptrdiff_t sizeChange;
};

void PrintTo(const BadFrameCase& c, std::ostream* os) {
    *os << c.name;
}

class GigabitBadFrameTest : public GigabitSenderFixture,
                            public ::testing::WithParamInterface<BadFrameCase> {};

TEST_P(GigabitBadFrameTest, RefusesFramesThatDoNotMatchTheScreen) {
    ASSERT_TRUE(sender_.Start("veth-k0", screens_, 30, 40));
    const std::size_t index = GetParam().screen == 1 ? 1 : 0;
    std::vector<std::uint8_t> pixels = Frame(screens_[index], 1);
    pixels.resize(
        static_cast<std::size_t>(static_cast<std::ptrdiff_t>(pixels.size()) + GetParam().sizeChange), 0xEE);
    EXPECT_FALSE(sender_.PutGigabitScreenFrame(GetParam().screen, pixels));
    // The screen can still deliver a proper frame afterwards.
    if (GetParam().screen >= 0 && GetParam().screen < 2) {
        EXPECT_TRUE(sender_.PutGigabitScreenFrame(GetParam().screen, Frame(screens_[index], 1)));
    }
}

INSTANTIATE_TEST_SUITE_P(All, GigabitBadFrameTest,
                         ::testing::Values(BadFrameCase{"OneByteShort", 0, -1},
                                           BadFrameCase{"OneRowLonger", 0, 21},
                                           BadFrameCase{"WithTheBlackRow", 1, 15},
                                           BadFrameCase{"Empty", 1, -30}, BadFrameCase{"UnknownScreen", 2, 0},
                                           BadFrameCase{"NegativeScreen", -1, 0}),
                         [](const ::testing::TestParamInfo<BadFrameCase>& info) { return info.param.name; });

TEST_F(GigabitSenderFixture, WithoutALinkFramesAreKeptButNotSent) {
    host_.connected = false;
    ASSERT_TRUE(sender_.Start("veth-k0", screens_, 30, 40));
    ASSERT_TRUE(sender_.PutGigabitScreenFrame(0, Frame(screens_[0], 1)));
    ASSERT_TRUE(sender_.PutGigabitScreenFrame(1, Frame(screens_[1], 2)));
    EXPECT_FALSE(sender_.PutGigabitScreenFrame(0, Frame(screens_[0], 3)));
    sender_.Stop();  // joins the thread: anything it would have sent is recorded by now
    EXPECT_EQ(transport_.BatchCount(), 1u);  // the reset frame only
}

// While the adapter has no link (a pulled cable, a receiver switched off) the frames are neither
// packed nor handed over: each cycle counts as dropped and the next one opens as usual. The screens'
// frames are then not held, so once the link is back a screen must deliver a new frame, which goes out
// whole. The log hears when frames start to be dropped and when they go out again.
TEST_F(GigabitSenderFixture, FramesWithoutALinkAreDroppedAndTheScreensDeliverAnewOnceItIsBack) {
    ASSERT_TRUE(sender_.Start("veth-k0", screens_, 30, 40));
    transport_.WaitForBatch(1);  // the reset frame
    transport_.linkUp = false;
    ASSERT_TRUE(sender_.PutGigabitScreenFrame(0, Frame(screens_[0], 1)));
    ASSERT_TRUE(sender_.PutGigabitScreenFrame(1, Frame(screens_[1], 2)));
    HandleFrameSent(1);
    EXPECT_EQ(sender_.DroppedFrames(), 1u);
    EXPECT_TRUE(sender_.NeedsComposedFrame(0));
    EXPECT_TRUE(sender_.NeedsComposedFrame(1));
    // A round that drew nothing new is dropped just the same.
    ASSERT_TRUE(sender_.RepeatGigabitScreenFrame(0));
    ASSERT_TRUE(sender_.RepeatGigabitScreenFrame(1));
    HandleFrameSent(2);
    EXPECT_EQ(sender_.DroppedFrames(), 2u);
    EXPECT_EQ(transport_.BatchCount(), 1u);

    transport_.linkUp = true;
    EXPECT_FALSE(sender_.RepeatGigabitScreenFrame(0));  // its frame is not held
    EXPECT_TRUE(sender_.NeedsComposedFrame(0));
    const auto frame0 = Frame(screens_[0], 30);
    const auto frame1 = Frame(screens_[1], 40);
    ASSERT_TRUE(sender_.PutGigabitScreenFrame(0, frame0));
    ASSERT_TRUE(sender_.PutGigabitScreenFrame(1, frame1));
    const auto rows = Rows(transport_.WaitForBatch(2));
    HandleFrameSent(3);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.at(0)[2], std::vector<std::uint8_t>(frame0.begin() + 2 * 21, frame0.end()));
    EXPECT_EQ(rows.at(1)[0], std::vector<std::uint8_t>(frame1.begin(), frame1.begin() + 15));
    EXPECT_FALSE(sender_.NeedsComposedFrame(0));
    EXPECT_EQ(sender_.DroppedFrames(), 2u);
    std::lock_guard lock(logMutex_);
    ASSERT_EQ(logged_.size(), 2u);
    EXPECT_NE(logged_[0].find("frames are dropped"), std::string::npos) << logged_[0];
    EXPECT_NE(logged_[1].find("after 2 dropped frames"), std::string::npos) << logged_[1];
}

// The sender waits for the main window's handler after each frame; stopping from the main window's
// thread, which cannot run that handler meanwhile, must not wait for it.
TEST_F(GigabitSenderFixture, StopDoesNotWaitForTheMainWindow) {
    openCycles_ = false;
    ASSERT_TRUE(sender_.Start("veth-k0", screens_, 30, 40));
    ASSERT_TRUE(sender_.PutGigabitScreenFrame(0, Frame(screens_[0], 1)));
    ASSERT_TRUE(sender_.PutGigabitScreenFrame(1, Frame(screens_[1], 2)));
    transport_.WaitForBatch(2);
    sender_.Stop();
    EXPECT_FALSE(sender_.IsRunning());
    EXPECT_EQ(framesSent_, 0);
}

// Holds the sender thread inside its transmit, once it has taken the adapter, until released.
class HeldTransport final : public GigabitTransport {
  public:
    bool Open(const std::string& adapterName) override { return recorded.Open(adapterName); }
    bool IsOpen() const override {
        std::unique_lock lock(mutex_);
        if (hold_) {
            held_ = true;
            changed_.notify_all();
            changed_.wait(lock, [&] { return !hold_; });
        }
        return recorded.IsOpen();
    }
    std::size_t Transmit(const common::SendQueue& queue) override { return recorded.Transmit(queue); }

    void Hold() {
        std::lock_guard lock(mutex_);
        hold_ = true;
    }
    void WaitUntilHeld() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return held_; });
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            hold_ = false;
        }
        changed_.notify_all();
    }

    RecordingTransport recorded;

  private:
    // The hold, taken by the test's thread and the sender's.
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool hold_ = false;
    mutable bool held_ = false;
};

// The library takes the adapter when the run flag is cleared: a cycle the thread had already begun
// must not reach the adapter once that returns.
TEST(GigabitSenderPause, ClearingTheRunFlagHoldsBackACycleAlreadyBegun) {
    win::ManualClock clock;
    win::MessageWindow window;
    foundation::HostState host;
    host.connected = true;
    HeldTransport transport;
    GigabitSender sender{host, transport, window.handle(), clock};
    const std::vector<GigabitScreenSize> screens = {{7, 3}};
    ASSERT_TRUE(sender.Start("veth-k0", screens, 30, 40));
    transport.Hold();
    ASSERT_TRUE(sender.PutGigabitScreenFrame(0, Frame(screens[0], 1)));
    transport.WaitUntilHeld();  // the thread is past its run check and holds the adapter

    auto pause = std::async(std::launch::async, [&] { sender.SetRun(false); });
    while (sender.RunFlag())
        std::this_thread::yield();
    transport.Release();
    pause.get();
    sender.Stop();  // joins the thread: anything it would have sent is recorded by now
    EXPECT_EQ(transport.recorded.BatchCount(), 1u);  // the reset frame only
}

TEST_F(GigabitSenderFixture, BlankFrameNeedsTheGigabitModeAndAnAdapter) {
    ASSERT_TRUE(sender_.Start("veth-k0", screens_, 30, 40));
    sender_.SendBlankFrame();
    EXPECT_EQ(transport_.BatchCount(), 1u);
    host_.gigabitMode = true;
    sender_.SendBlankFrame();
    EXPECT_EQ(transport_.BatchCount(), 1u);
    host_.setGigabitAdapterName("veth-k0");
    ASSERT_TRUE(
        sender_.PutGigabitScreenFrame(0, Frame(screens_[0], 1)));  // a delivered frame is not what is sent
    sender_.SendBlankFrame();
    const Batch blank = transport_.WaitForBatch(2);
    const auto rows = Rows(blank);
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& [screen, screenRows] : rows) {
        ASSERT_EQ(screenRows.size(), static_cast<std::size_t>(screens_[screen].height + 1));
        for (const auto& row : screenRows)
            EXPECT_TRUE(std::all_of(row.begin(), row.end(), [](auto b) { return b == 0; }));
    }
    EXPECT_EQ(blank.back()[13], 0x13);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(framesSent_, 0);  // no 2056 for a blank frame
}

// The rendered frame as the renderer holds it: B, G, R, X rows `pitch` bytes apart, from packed RGB.
std::vector<std::uint8_t> Bgra(const std::vector<std::uint8_t>& rgb, const GigabitScreenSize& size,
                               int pitch) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(pitch) * size.height, 0xCD);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const std::uint8_t* src = rgb.data() + (static_cast<std::size_t>(y) * size.width + x) * 3;
            std::uint8_t* dst = out.data() + static_cast<std::size_t>(y) * pitch + x * 4;
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
            dst[3] = 0x77;
        }
    }
    return out;
}

TEST_F(GigabitSenderFixture, PackedFramesSendTheBytesOfTheirRgbPixelsAndARepeatSendsThemAgain) {
    // The same cycle delivered as packed RGB, then straight from padded B, G, R, X rows.
    ASSERT_TRUE(sender_.Start("veth-k0", screens_, 30, 40));
    const auto frame0 = Frame(screens_[0], 10);
    const auto frame1 = Frame(screens_[1], 90);
    ASSERT_TRUE(sender_.PutGigabitScreenFrame(0, frame0));
    ASSERT_TRUE(sender_.PutGigabitScreenFrame(1, frame1));
    const Batch fromRgb = transport_.WaitForBatch(2);
    HandleFrameSent(1);

    const auto bgra0 = Bgra(frame0, screens_[0], 7 * 4 + 8);
    const auto bgra1 = Bgra(frame1, screens_[1], 5 * 4);
    // Another size than the screen's is refused.
    EXPECT_FALSE(sender_.PutGigabitScreenFrame(0, BgraFrame{bgra0.data(), 7, 2, 7 * 4 + 8}));
    EXPECT_FALSE(sender_.PutGigabitScreenFrame(0, BgraFrame{bgra1.data(), 5, 2, 5 * 4}));
    ASSERT_TRUE(sender_.PutGigabitScreenFrame(0, BgraFrame{bgra0.data(), 7, 3, 7 * 4 + 8}));
    ASSERT_TRUE(sender_.PutGigabitScreenFrame(1, BgraFrame{bgra1.data(), 5, 2, 5 * 4}));
    EXPECT_EQ(transport_.WaitForBatch(3), fromRgb);
    HandleFrameSent(2);

    // A round that drew nothing new sends the frames the buffers hold, once per cycle.
    ASSERT_TRUE(sender_.RepeatGigabitScreenFrame(1));
    EXPECT_FALSE(sender_.RepeatGigabitScreenFrame(1));
    ASSERT_TRUE(sender_.RepeatGigabitScreenFrame(0));
    EXPECT_EQ(transport_.WaitForBatch(4), fromRgb);
    HandleFrameSent(3);
    EXPECT_FALSE(sender_.RepeatGigabitScreenFrame(2));
}

}  // namespace
}  // namespace kav::output
