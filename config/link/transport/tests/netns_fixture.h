#pragma once
// Two network namespaces made for one test and joined by a veth pair: the test's own thread moves
// into the "PC" namespace, a peer thread into the "device" namespace. Nothing reaches the machine's
// real interfaces. Needs root and the ip tool; skips otherwise, and always removes what it made.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "config/model/linksettings/link_handles.h"
#include "testing/veth_namespaces.h"

namespace kav::link::testing {

class NetnsTest : public ::testing::Test {
  protected:
    static constexpr const char* kPcInterface = "kvpc0";
    static constexpr const char* kDeviceInterface = "kvdev0";
    static constexpr const char* kPcIp = "10.77.0.1";
    static constexpr const char* kDeviceIp = "10.77.0.2";

    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to make network namespaces";
        if (!kav::testing::HaveIpTool()) GTEST_SKIP() << "the ip tool is missing";
        const std::string suffix = std::to_string(::getpid());
        original_ = UniqueFd(::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(original_.valid());
        pair_ = std::make_unique<kav::testing::NamespacePair>(
            kav::testing::VethNames{"kavlinkpc" + suffix, "kavlinkdev" + suffix, kPcInterface,
                                    kDeviceInterface},
            kav::testing::VethAddresses{std::string(kPcIp) + "/24", std::string(kDeviceIp) + "/24"});
        ASSERT_TRUE(pair_->ok());
        ASSERT_TRUE(kav::testing::EnterNamespace(pair_->sender()));
        entered_ = true;
    }

    void TearDown() override {
        if (entered_) {
            EXPECT_EQ(::setns(original_.get(), CLONE_NEWNET), 0);
        }
        pair_.reset();
    }

    // Starts a thread in the device namespace.
    std::thread StartPeer(std::function<void()> body) {
        return std::thread([this, body = std::move(body)] {
            if (!kav::testing::EnterNamespace(pair_->receiver())) {
                ADD_FAILURE() << "peer could not enter its namespace";
                return;
            }
            body();
        });
    }

  private:
    std::unique_ptr<kav::testing::NamespacePair> pair_;
    UniqueFd original_;
    bool entered_ = false;
};

}  // namespace kav::link::testing
