#include "player/render/renderer/frame_gate.h"

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace kav::render {
namespace {

TEST(FrameGateTest, ASecondTakeOnTheSameThreadThrowsInsteadOfHanging) {
    FrameGate gate;
    {
        auto hold = gate.Enter();
        EXPECT_TRUE(gate.HeldHere());
        EXPECT_THROW((void)gate.Enter(), std::logic_error);
        EXPECT_TRUE(gate.HeldHere());  // the failed take left the hold alone
    }
    EXPECT_FALSE(gate.HeldHere());
    auto again = gate.Enter();  // free again once the hold is dropped
    EXPECT_TRUE(gate.HeldHere());
}

TEST(FrameGateTest, AnotherThreadWaitsUntilTheHoldIsDropped) {
    FrameGate gate;
    std::atomic<bool> entered{false};
    std::future<void> other;
    {
        auto hold = gate.Enter();
        other = std::async(std::launch::async, [&] {
            auto inner = gate.Enter();
            EXPECT_TRUE(gate.HeldHere());
            entered = true;
        });
        // The other thread cannot get in while this one holds the gate.
        EXPECT_EQ(other.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
        EXPECT_FALSE(entered);
        EXPECT_FALSE(std::async(std::launch::async, [&] { return gate.HeldHere(); }).get());
    }
    other.get();
    EXPECT_TRUE(entered);
}

}  // namespace
}  // namespace kav::render
