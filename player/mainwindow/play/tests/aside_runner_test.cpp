#include "player/mainwindow/play/aside_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "testing/pump_until.h"

namespace kav::mainwindow {
namespace {

TEST(AsideRunnerTest, WorksOffTheCallingThreadAndFollowsUpOnIt) {
    AsideRunner runner;
    const auto caller = std::this_thread::get_id();
    std::thread::id worker;
    std::thread::id followUp;
    bool done = false;
    runner.Run([&] { worker = std::this_thread::get_id(); },
               [&] {
                   followUp = std::this_thread::get_id();
                   done = true;
               });
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return done; }));
    EXPECT_NE(worker, caller);
    EXPECT_EQ(followUp, caller);

    // The runner takes the next job once the first is over.
    int second = 0;
    runner.Run([&] { second = 1; }, [&] { second = 2; });
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return second == 2; }));
}

TEST(AsideRunnerTest, AFollowUpStillQueuedWhenTheRunnerGoesNeverRuns) {
    std::atomic<bool> worked = false;
    bool followedUp = false;
    {
        AsideRunner runner;
        runner.Run([&] { worked = true; }, [&] { followedUp = true; });
    }  // waits for the work; the follow-up it queued goes with the runner
    EXPECT_TRUE(worked);
    kav::testing::PumpPending();
    EXPECT_FALSE(followedUp);
}

}  // namespace
}  // namespace kav::mainwindow
