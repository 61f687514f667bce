/*
 * Checks waiting and sleeping against two kinds of clock. With ManualClock, a wait that times out
 * moves the clock's own time forward and returns at once; with the real clock, helper threads set
 * an event or request a stop after 20 ms. Wait returns true for a signal and false for a timeout
 * or stop.
 */
#include "platform/win/clock.h"

#include <gtest/gtest.h>

#include <thread>

namespace kav::win {
namespace {

using namespace std::chrono_literals;

TEST(ManualClock, SixtySecondWaitReturnsAtOnceAndAdvancesTime) {
    ManualClock clock;
    auto wallBefore = clock.Now();
    auto steadyBefore = clock.Steady();
    auto realBefore = std::chrono::steady_clock::now();
    Event event(false, false, clock);
    EXPECT_FALSE(event.Wait(60s));
    // Measured on the real clock: 5 s leaves room for a slow machine yet is far below the 60 s
    // asked for.
    EXPECT_LT(std::chrono::steady_clock::now() - realBefore, 5s);
    EXPECT_EQ(clock.Now() - wallBefore, 60s);
    EXPECT_EQ(clock.Steady() - steadyBefore, 60s);
    EXPECT_EQ(clock.slept(), 60s);
}

TEST(ManualClock, SleepAdvancesAndTickCountFollows) {
    ManualClock clock;
    uint32_t before = clock.TickCount();
    EXPECT_TRUE(clock.SleepFor(1500ms));
    // Unsigned subtraction gives 1500 even if the 32-bit count wraps between the two readings.
    EXPECT_EQ(clock.TickCount() - before, 1500u);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(clock.SleepFor(10s, stop.get_token()));
    // The stopped sleep adds nothing: the total stays at 1500 ms, not 11500 ms.
    EXPECT_EQ(clock.slept(), 1500ms);
}

TEST(Event, SetEventIsSeenWithoutAdvancingTime) {
    ManualClock clock;
    // The flags are manual reset, then initially set, so the first Wait succeeds and uses up the
    // signal.
    Event event(false, true, clock);
    EXPECT_TRUE(event.Wait(60s));
    EXPECT_EQ(clock.slept(), 0s);
    EXPECT_FALSE(event.IsSet()) << "an auto-reset event clears itself";
}

TEST(Event, ManualResetStaysSet) {
    Event event(true, false);
    event.Set();
    EXPECT_TRUE(event.Wait(0ms));
    EXPECT_TRUE(event.Wait(0ms));
    event.Reset();
    EXPECT_FALSE(event.Wait(1ms));
}

TEST(Event, RealClockWakesWaiterFromAnotherThread) {
    Event event;
    // Declared after the event, so the jthread is joined before the event it uses is destroyed.
    std::jthread setter([&] {
        std::this_thread::sleep_for(20ms);
        event.Set();
    });
    EXPECT_TRUE(event.Wait(10s));
}

TEST(Event, StopTokenEndsAnEndlessWait) {
    Event event;
    std::stop_source stop;
    std::jthread stopper([&] {
        std::this_thread::sleep_for(20ms);
        stop.request_stop();
    });
    // This wait has no timeout; the stop request is what ends it, and false tells that apart from
    // a signal.
    EXPECT_FALSE(event.Wait(stop.get_token()));
}

TEST(SystemClock, SleepIsInterruptedByStop) {
    std::stop_source stop;
    std::jthread stopper([&] {
        std::this_thread::sleep_for(20ms);
        stop.request_stop();
    });
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(SystemClock().SleepFor(60s, stop.get_token()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
}

}  // namespace
}  // namespace kav::win
