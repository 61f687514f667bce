#pragma once
// Two network namespaces made for one test and joined by a veth pair: the test's own thread moves
// into the "PC" namespace, a peer thread into the "device" namespace. Nothing reaches the machine's
// real interfaces. Needs root and the ip tool; skips otherwise, and always removes what it made.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "config/model/linksettings/link_handles.h"

namespace kav::link::testing {

class NetnsTest : public ::testing::Test {
  protected:
    static constexpr const char* kPcInterface = "kvpc0";
    static constexpr const char* kDeviceInterface = "kvdev0";
    static constexpr const char* kPcIp = "10.77.0.1";
    static constexpr const char* kDeviceIp = "10.77.0.2";

    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to make network namespaces";
        if (std::system("command -v ip >/dev/null 2>&1") != 0) GTEST_SKIP() << "the ip tool is missing";
        const std::string suffix = std::to_string(::getpid());
        pcNs_ = "kavlinkpc" + suffix;
        deviceNs_ = "kavlinkdev" + suffix;
        original_ = UniqueFd(::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(original_.valid());
        made_ = true;
        ASSERT_TRUE(Run("ip netns add " + pcNs_));
        ASSERT_TRUE(Run("ip netns add " + deviceNs_));
        ASSERT_TRUE(Run("ip link add " + std::string(kPcInterface) + " netns " + pcNs_ +
                        " type veth peer name " + kDeviceInterface + " netns " + deviceNs_));
        ASSERT_TRUE(Run("ip -n " + pcNs_ + " addr add " + kPcIp + "/24 dev " + kPcInterface));
        ASSERT_TRUE(Run("ip -n " + deviceNs_ + " addr add " + kDeviceIp + "/24 dev " + kDeviceInterface));
        ASSERT_TRUE(Run("ip -n " + pcNs_ + " link set lo up"));
        ASSERT_TRUE(Run("ip -n " + deviceNs_ + " link set lo up"));
        ASSERT_TRUE(Run("ip -n " + pcNs_ + " link set " + kPcInterface + " up"));
        ASSERT_TRUE(Run("ip -n " + deviceNs_ + " link set " + kDeviceInterface + " up"));
        // The kernel activates a link's queue only when it reports the link up, a moment after "set
        // up" on a busy machine; a datagram sent before then is dropped.
        ASSERT_TRUE(WaitUp(pcNs_, kPcInterface));
        ASSERT_TRUE(WaitUp(deviceNs_, kDeviceInterface));
        ASSERT_TRUE(Enter(pcNs_));
        entered_ = true;
    }

    void TearDown() override {
        if (entered_) {
            EXPECT_EQ(::setns(original_.get(), CLONE_NEWNET), 0);
        }
        if (made_) {
            Run("ip netns del " + pcNs_ + " 2>/dev/null");
            Run("ip netns del " + deviceNs_ + " 2>/dev/null");
        }
    }

    // Starts a thread in the device namespace.
    std::thread StartPeer(std::function<void()> body) {
        return std::thread([this, body = std::move(body)] {
            if (!Enter(deviceNs_)) {
                ADD_FAILURE() << "peer could not enter its namespace";
                return;
            }
            body();
        });
    }

  private:
    static bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

    // Polls the link's operational state (bounded).
    static bool WaitUp(const std::string& ns, const std::string& interface) {
        const std::string check =
            "ip -n " + ns + " link show dev " + interface + " 2>/dev/null | grep -q 'state UP'";
        for (int i = 0; i < 500; ++i) {
            if (Run(check)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    static bool Enter(const std::string& ns) {
        const UniqueFd fd(::open(("/run/netns/" + ns).c_str(), O_RDONLY | O_CLOEXEC));
        return fd.valid() && ::setns(fd.get(), CLONE_NEWNET) == 0;
    }

    std::string pcNs_;
    std::string deviceNs_;
    UniqueFd original_;
    bool made_ = false;
    bool entered_ = false;
};

}  // namespace kav::link::testing
