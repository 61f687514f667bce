#pragma once
// A network-namespace test whose far end runs simulated devices: the test makes its endpoints on a
// thread in the device namespace, where they serve until TearDown. Header only.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <thread>
#include <utility>

#include "config/link/transport/tests/netns_fixture.h"
#include "testing/wait_until.h"

namespace kav::link::testing {

class NetnsDevicePeerTest : public NetnsTest {
  protected:
    // Given the endpoints' busy probe, serves until TearDown; the endpoints live while it runs.
    using Serve = std::function<void(std::function<bool()> busy)>;

    // Runs `open` on the device namespace's thread: it makes the endpoints and hands their busy probe
    // to `serve`. Fails the test when the endpoints cannot be made within five seconds.
    void StartDevicePeer(std::function<void(const Serve& serve)> open) {
        std::promise<bool> listening;
        auto started = listening.get_future();
        peer_ = StartPeer([this, open = std::move(open), &listening] {
            try {
                open([this, &listening](std::function<bool()> busy) {
                    busy_ = std::move(busy);
                    ready_ = true;
                    listening.set_value(true);
                    while (!done_)
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    ready_ = false;
                });
            } catch (const std::exception&) {
                listening.set_value(false);
            }
        });
        ASSERT_EQ(started.wait_for(kav::testing::kWaitLimit), std::future_status::ready);
        ASSERT_TRUE(started.get());
    }

    // True while the devices' endpoints handle a request (for a scaled clock's activity probe).
    bool DevicesBusy() const { return ready_ && busy_(); }

    void TearDown() override {
        done_ = true;
        if (peer_.joinable()) peer_.join();
        NetnsTest::TearDown();
    }

  private:
    std::thread peer_;
    std::atomic<bool> done_ = false;
    std::atomic<bool> ready_ = false;
    std::function<bool()> busy_;  // set by the peer thread before ready_
};

}  // namespace kav::link::testing
