// The UDP and TCP reply waits keep one deadline: datagrams that are no reply, or a peer that keeps
// sending, must not stretch the wait past the time-out.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "config/link/transport/net_transport.h"
#include "platform/win/clock.h"

namespace kav::link {
namespace {

using namespace std::chrono_literals;

// Virtual time; the peer drops a datagram into the socket every `every` of it.
class StrayClock final : public win::Clock {
  public:
    StrayClock(int peer, Duration every) : peer_(peer), every_(every) {}

    WallTime Now() const override { return inner_.Now(); }
    std::chrono::steady_clock::time_point Steady() const override { return inner_.Steady(); }
    bool SleepFor(Duration d, std::stop_token stop = {}) override {
        sinceLast_ += d;
        // The peer stops after a minute, so that a wait that never ends on its own still ends here.
        if (sinceLast_ >= every_ && inner_.slept() < 60s) {
            sinceLast_ = {};
            const uint8_t junk[] = {0x01, 0x02, 0x03};
            EXPECT_EQ(::send(peer_, junk, sizeof junk, 0), static_cast<ssize_t>(sizeof junk));
        }
        return inner_.SleepFor(d, stop);
    }
    bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable_any& cv, Duration timeout,
                 const std::function<bool()>& ready, std::stop_token stop = {}) override {
        return inner_.WaitFor(lock, cv, timeout, ready, stop);
    }
    Duration slept() const { return inner_.slept(); }

  private:
    int peer_;
    Duration every_;
    Duration sinceLast_{};
    win::ManualClock inner_;
};

struct SocketPair {
    int fds[2] = {-1, -1};
    SocketPair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, fds), 0); }
    ~SocketPair() {
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
    }
};

TEST(ReplyWait, StrayDatagramsDoNotRestartTheWait) {
    for (const uint32_t timeoutMs : {300u, 800u}) {
        SocketPair pair;
        StrayClock clock(pair.fds[1], 290ms);
        ExchangeContext ctx{clock};
        EXPECT_TRUE(ReadNetReply(pair.fds[0], timeoutMs, kNetPollMs, false, ctx).empty());
        EXPECT_LE(clock.slept(), std::chrono::milliseconds(timeoutMs + kNetPollMs)) << timeoutMs;
        EXPECT_GE(clock.slept(), std::chrono::milliseconds(timeoutMs - kNetPollMs)) << timeoutMs;
    }
}

TEST(ReplyWait, AnswersAreGatheredUntilOneDeadline) {
    SocketPair pair;
    StrayClock clock(pair.fds[1], 100ms);
    std::vector<tag_ReadInfo> replies;
    ReadAllNetReplies(cfg::Net_connect_AP, "10.0.0.1", pair.fds[0], replies, 300, "255.255.255.255", 64,
                      clock);
    EXPECT_LE(clock.slept(), 300ms + std::chrono::milliseconds(kNetPollMs));
    EXPECT_GE(replies.size(), 2u);
    EXPECT_LE(replies.size(), 3u);
}

}  // namespace
}  // namespace kav::link
