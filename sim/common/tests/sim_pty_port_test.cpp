// The pseudo-terminal port as a link's clock sees it: busy from the moment a request is on its way
// until its reply has reached the link's side, so that a reply wait that passes quickly in scaled time
// cannot end between the two on a busy machine.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <span>
#include <thread>
#include <vector>

#include "config/link/frame/serial_framing.h"
#include "config/model/linksettings/link_handles.h"
#include "sim/common/sim_pty_port.h"
#include "testing/wait_until.h"

namespace kav::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The link's end of the line: the slave side, opened as the link opens its serial port.
class LinkEnd {
  public:
    explicit LinkEnd(const std::string& path)
        : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {}
    bool open() const { return static_cast<bool>(fd_); }
    void Write(std::span<const std::uint8_t> bytes) {
        ASSERT_EQ(::write(fd_.get(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    bool Readable() const {
        pollfd p{fd_.get(), POLLIN, 0};
        return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
    }
    // Waits (at most `limit`) for bytes and reads what has arrived: the link asleep in the kernel until
    // the reply comes takes it the moment it arrives.
    Bytes ReadWhenArrived(std::chrono::milliseconds limit) {
        pollfd p{fd_.get(), POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(limit.count())) <= 0) return {};
        return ReadNow();
    }
    // Whatever has arrived, read at once.
    Bytes ReadNow() {
        Bytes out(4096);
        const ssize_t n = ::read(fd_.get(), out.data(), out.size());
        out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return out;
    }

  private:
    link::UniqueFd fd_;
};

// A device that answers every frame with its first data byte doubled, and counts what it answered.
struct Echo {
    std::atomic<int> answered = 0;
    SimFrameHandler Handler() {
        return {[this](std::span<const std::uint8_t> frame) {
                    ++answered;
                    return std::vector<Bytes>{Bytes{frame[0], frame[0]}};
                },
                [] { return std::chrono::milliseconds(0); }};
    }
};

TEST(SimPtyPortTest, BusyFromTheRequestWrittenUntilItsReplyHasArrived) {
    Echo device;
    SimPtyPort port(device.Handler());
    LinkEnd link(port.DevicePath());
    ASSERT_TRUE(link.open());
    ASSERT_FALSE(port.Busy());
    const auto wire = link::EscapeSerialFrame(Bytes{0x11, 0x22, 0x33});
    // Many exchanges, so that the kernel's hand-over of the bytes falls late at least sometimes.
    const kav::testing::Deadline deadline(std::chrono::milliseconds(500));
    int exchanges = 0;
    while (!deadline.expired()) {
        link.Write(wire);
        // No moment between the request written and its reply readable may look idle (the port may
        // have answered already).
        EXPECT_TRUE(port.Busy() || link.Readable()) << "exchange " << exchanges;
        ASSERT_TRUE(kav::testing::WaitUntil([&] { return !port.Busy(); }, kav::testing::kWaitLimit,
                                            std::chrono::milliseconds(0)));
        const Bytes reply = link.ReadNow();
        ASSERT_EQ(reply, link::EscapeSerialFrame(Bytes{0x11, 0x11})) << "exchange " << exchanges;
        ++exchanges;
    }
    EXPECT_EQ(device.answered.load(), exchanges);
}

TEST(SimPtyPortTest, AFrameThatHasBegunKeepsThePortBusyUntilItEndsAndIsAnswered) {
    Echo device;
    SimPtyPort port(device.Handler());
    LinkEnd link(port.DevicePath());
    ASSERT_TRUE(link.open());
    const auto wire = link::EscapeSerialFrame(Bytes{0x44, 0x55, 0x66});
    const std::size_t half = wire.size() / 2;
    link.Write(std::span(wire).first(half));
    // The device has taken the first half and waits for the rest: still busy.
    ASSERT_TRUE(kav::testing::WaitUntil([&] { return device.answered.load() == 0 && port.Busy(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));  // several of the port's polls
    EXPECT_TRUE(port.Busy());
    EXPECT_TRUE(link.ReadNow().empty());
    link.Write(std::span(wire).subspan(half));
    ASSERT_TRUE(kav::testing::WaitUntil([&] { return !port.Busy(); }, kav::testing::kWaitLimit,
                                        std::chrono::milliseconds(0)));
    EXPECT_EQ(device.answered.load(), 1);
    EXPECT_EQ(link.ReadNow(), link::EscapeSerialFrame(Bytes{0x44, 0x44}));
}

// A link asleep until its reply arrives takes it before the port has looked for it on the line, and
// sends the next request at once, as the library does between the writes of a relay sequence: the
// port takes that request without first waiting out the time a reply may be on its way (a second).
// That wait made the link's reply wait run out and resend after another second, several times in
// one power-on.
TEST(SimPtyPortTest, AReplyTheLinkTookAtOnceLeavesThePortReadyForTheNextRequest) {
    Echo device;
    SimPtyPort port(device.Handler());
    LinkEnd link(port.DevicePath());
    ASSERT_TRUE(link.open());
    constexpr int kExchanges = 200;
    int late = 0;  // exchanges whose reply took longer than the port's wait would
    for (int i = 0; i < kExchanges; ++i) {
        const auto first = static_cast<std::uint8_t>(i + 1);
        const Bytes whole = link::EscapeSerialFrame(Bytes{first, first});
        link.Write(link::EscapeSerialFrame(Bytes{first, 0x22}));
        const auto sent = std::chrono::steady_clock::now();
        Bytes reply;
        const kav::testing::Deadline deadline;
        while (reply.size() < whole.size() && !deadline.expired()) {
            const Bytes part = link.ReadNow();  // at once again and again, as the library reads
            reply.insert(reply.end(), part.begin(), part.end());
        }
        ASSERT_EQ(reply, whole) << "exchange " << i;
        if (std::chrono::steady_clock::now() - sent >= std::chrono::milliseconds(900)) ++late;
    }
    // A reply takes milliseconds, even on a busy machine; the port that waited out its second did so
    // for one exchange in ten or more.
    EXPECT_LE(late, 2);
    EXPECT_EQ(device.answered.load(), kExchanges);
}

// The calling thread on one processor of its own for the test's length, and, once `Prefer` is called,
// scheduled ahead of ordinary threads there (threads it starts in between share the processor but not
// the preference). Undone on destruction.
class OneProcessor {
  public:
    OneProcessor() {
        pthread_getaffinity_np(pthread_self(), sizeof saved_, &saved_);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &saved_)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        pinned_ = pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0;
    }
    ~OneProcessor() {
        if (preferred_) {
            sched_param normal{};
            pthread_setschedparam(pthread_self(), SCHED_OTHER, &normal);
        }
        if (pinned_) pthread_setaffinity_np(pthread_self(), sizeof saved_, &saved_);
    }
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;
    bool Prefer() {
        sched_param first{};
        first.sched_priority = 1;
        preferred_ = pinned_ && pthread_setschedparam(pthread_self(), SCHED_FIFO, &first) == 0;
        return preferred_;
    }

  private:
    cpu_set_t saved_{};
    bool pinned_ = false;
    bool preferred_ = false;
};

// The same with the reader (a link asleep until its reply comes, a test rig reading the port itself, a
// sniffer) woken ahead of the port's thread on the processor they share: every reply is taken before
// the port can look for it, so a port that waited to see its reply on the line would wait its second
// for every exchange, not by chance for some.
TEST(SimPtyPortTest, AReaderThatTakesTheRepliesAtOnceDoesNotHoldThePortUp) {
    OneProcessor processor;
    Echo device;
    SimPtyPort port(device.Handler());  // its thread shares the processor
    LinkEnd link(port.DevicePath());
    ASSERT_TRUE(link.open());
    if (!processor.Prefer()) GTEST_SKIP() << "the reader cannot be scheduled ahead of the port here";
    const auto wire = link::EscapeSerialFrame(Bytes{0x21, 0x43});
    const Bytes expected = link::EscapeSerialFrame(Bytes{0x21, 0x21});
    constexpr int kExchanges = 20;
    const kav::testing::Deadline deadline(std::chrono::seconds(10));
    for (int n = 0; n < kExchanges && !deadline.expired(); ++n) {
        link.Write(wire);
        Bytes reply;
        while (reply.size() < expected.size() && !deadline.expired()) {
            const Bytes part = link.ReadWhenArrived(std::chrono::milliseconds(100));
            reply.insert(reply.end(), part.begin(), part.end());
        }
        ASSERT_EQ(reply, expected) << "exchange " << n;
    }
    EXPECT_FALSE(deadline.expired()) << "the port held the exchanges up";
    EXPECT_EQ(device.answered.load(), kExchanges);
}

}  // namespace
}  // namespace kav::sim
