#include <gtest/gtest.h>

#include <atomic>

#include "platform/win/clock.h"
#include "player/controllers/contract/worker_thread.h"
#include "testing/wait_until.h"

namespace kav::controllers {
namespace {

struct Fixture {
    kav::win::ManualClock clock;
    ControllerEnvironment env;
    Fixture() {
        env.clock = &clock;
        env.waitBound = std::chrono::hours(1);
    }
};

TEST(WorkerThread, StopsAPollingLoopAtItsNextPass) {
    Fixture f;
    // The loop sleeps on the manual clock, so its passes follow each other at once; the wait for its
    // end runs on the system clock, so that it lasts a real time and not a number of passes of a
    // manual clock that the waiting thread would itself move on.
    f.env.clock = &kav::win::SystemClock();
    f.env.waitBound = kav::testing::kWaitLimit;
    std::atomic<int> passes{0};
    TWorkerThread worker;
    worker.Start([&](std::stop_token stop) {
        RunPasses(stop, f.clock, std::chrono::milliseconds(30), [&] {
            ++passes;
            return true;
        });
    });
    ASSERT_TRUE(kav::testing::WaitUntil([&] { return passes.load() > 3; }));
    EXPECT_TRUE(worker.TerminateAndWait(f.env));
    EXPECT_TRUE(worker.Finished());
}

TEST(WorkerThread, WaitingOnAnEndedOrNeverStartedWorkerReturnsAtOnce) {
    Fixture f;
    TWorkerThread never;
    EXPECT_TRUE(never.TerminateAndWait(f.env));
    TWorkerThread ended;
    ended.Start([](std::stop_token) {});
    while (!ended.Finished())
        std::this_thread::yield();
    const auto before = f.clock.slept();
    EXPECT_TRUE(ended.TerminateAndWait(f.env));
    EXPECT_TRUE(ended.TerminateAndWait(f.env));
    EXPECT_EQ(f.clock.slept(), before);
}

TEST(WorkerThread, WaitGivesUpAfterTheBoundWhenTheBodyIgnoresTheStop) {
    Fixture f;
    f.env.waitBound = std::chrono::milliseconds(500);
    std::atomic<bool> release{false};
    TWorkerThread worker;
    worker.Start([&](std::stop_token) {
        while (!release.load())
            std::this_thread::yield();
    });
    EXPECT_FALSE(worker.TerminateAndWait(f.env));
    EXPECT_GE(f.clock.slept(), std::chrono::milliseconds(500));
    release = true;  // the destructor joins
}

TEST(WorkerThread, AnExceptionEndsTheThreadAsFinished) {
    Fixture f;
    TWorkerThread worker;
    worker.Start([](std::stop_token) { throw std::runtime_error("boom"); });
    EXPECT_TRUE(worker.TerminateAndWait(f.env));
    EXPECT_TRUE(worker.Finished());
}

TEST(WaitUntil, PumpsMessagesWhileWaitingAndHonoursTheBound) {
    Fixture f;
    f.env.waitBound = std::chrono::milliseconds(500);
    int pumps = 0;
    f.env.processMessages = [&] { ++pumps; };
    EXPECT_TRUE(WaitUntil(f.env, std::chrono::milliseconds(10), [&] { return pumps == 3; }));
    EXPECT_EQ(f.clock.slept(), std::chrono::milliseconds(30));
    EXPECT_FALSE(WaitUntil(f.env, std::chrono::milliseconds(10), [] { return false; }));
    EXPECT_EQ(f.clock.slept(), std::chrono::milliseconds(530));
}

}  // namespace
}  // namespace kav::controllers
