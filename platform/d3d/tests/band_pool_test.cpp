// The band threads: every band of a run is drawn exactly once, on any number of threads, run after
// run back to back or after a pause; runs from two callers do not mix, and neither waits for the
// other's; the pool ends while its threads sleep; its threads never take the core from their caller.
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/d3d/band_pool.h"
#include "testing/wait_until.h"

namespace kav::d3d {
namespace {

using namespace std::chrono_literals;

// Runs `runs` runs of `count` bands and checks each band of each run was drawn once.
void ExpectEachBandOnce(BandPool& pool, int runs, int count, std::chrono::microseconds pause) {
    std::vector<std::atomic<int>> drawn(static_cast<size_t>(count));
    for (int run = 0; run < runs; ++run) {
        for (auto& d : drawn)
            d.store(0);
        pool.Run(count, [&](int band) { drawn[static_cast<size_t>(band)].fetch_add(1); });
        for (int band = 0; band < count; ++band)
            ASSERT_EQ(drawn[static_cast<size_t>(band)].load(), 1) << "run " << run << " band " << band;
        if (pause.count() > 0) std::this_thread::sleep_for(pause);
    }
}

TEST(BandPoolTest, EveryBandOnceForAnyThreadsAndBandCount) {
    struct Case {
        int threads, bands;
        std::chrono::microseconds pause;
    };
    // Back to back, and after a pause.
    const Case cases[] = {{1, 1, 0us},  {1, 7, 0us},  {4, 1, 0us}, {4, 4, 0us},
                          {4, 13, 0us}, {3, 64, 0us}, {4, 4, 2ms}, {2, 9, 1ms}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.threads << " threads, " << c.bands << " bands");
        BandPool pool(c.threads);
        EXPECT_EQ(pool.threads(), c.threads);
        ExpectEachBandOnce(pool, c.pause.count() > 0 ? 20 : 2000, c.bands, c.pause);
    }
}

TEST(BandPoolTest, ReturnsOnlyWhenEveryBandHasReturned) {
    BandPool pool(4);
    for (int run = 0; run < 200; ++run) {
        std::atomic<int> done{0};
        pool.Run(8, [&](int band) {
            if (band % 3 == 0) std::this_thread::sleep_for(50us);
            done.fetch_add(1);
        });
        ASSERT_EQ(done.load(), 8);
    }
}

TEST(BandPoolTest, RunsOfTwoCallersDoNotMix) {
    BandPool pool(4);
    std::atomic<bool> wrong{false};
    // Each caller checks that its run drew each of its own bands once before Run returned.
    auto caller = [&](int count) {
        std::vector<std::atomic<int>> drawn(static_cast<size_t>(count));
        for (int run = 0; run < 500; ++run) {
            for (auto& d : drawn)
                d.store(0);
            pool.Run(count, [&](int band) {
                if (band >= count)
                    wrong = true;
                else
                    drawn[static_cast<size_t>(band)].fetch_add(1);
            });
            for (auto& d : drawn)
                if (d.load() != 1) wrong = true;
        }
    };
    std::thread a(caller, 5);
    std::thread b(caller, 11);
    a.join();
    b.join();
    EXPECT_FALSE(wrong.load());
}

TEST(BandPoolTest, ACallerDoesNotWaitForAnotherCallersRun) {
    // The first caller's run holds one band until the second caller's run has returned: a pool that
    // took one run at a time would hold the second run back behind it until the wait gave up.
    BandPool pool(2);
    std::atomic<bool> firstStarted{false}, secondReturned{false}, sawSecond{false};
    std::thread first([&] {
        pool.Run(2, [&](int band) {
            if (band != 0) return;
            firstStarted = true;
            sawSecond = kav::testing::WaitUntil([&] { return secondReturned.load(); });
        });
    });
    ASSERT_TRUE(kav::testing::WaitUntil([&] { return firstStarted.load(); }));
    std::atomic<int> drawn{0};
    pool.Run(6, [&](int) { drawn.fetch_add(1); });
    EXPECT_EQ(drawn.load(), 6);
    secondReturned = true;
    first.join();
    EXPECT_TRUE(sawSecond.load());
}

TEST(BandPoolTest, EndsWhileItsThreadsSleep) {
    auto pool = std::make_unique<BandPool>(4);
    std::atomic<int> drawn{0};
    pool->Run(4, [&](int) { drawn.fetch_add(1); });
    std::this_thread::sleep_for(5ms);  // the threads sleep
    pool.reset();                      // joins; hangs if a sleeping thread is not woken
    EXPECT_EQ(drawn.load(), 4);
}

TEST(BandPoolTest, CountsEachBandOfTheRunsHandedOverOnce) {
    struct Case {
        int threads, bands, runs;
        uint64_t handedOver;  // runs counted
    };
    // A pool of one thread and runs of one band draw on the caller alone: nothing is handed over.
    const Case cases[] = {{1, 8, 5, 0}, {4, 1, 5, 0}, {2, 2, 7, 7}, {4, 16, 50, 50}, {3, 5, 20, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.threads << " threads, " << c.bands << " bands");
        BandPool pool(c.threads);
        for (int run = 0; run < c.runs; ++run)
            pool.Run(c.bands, [](int) {});
        const BandPool::Counts counts = pool.counts();
        EXPECT_EQ(counts.runs, c.handedOver);
        EXPECT_EQ(counts.callerBands + counts.threadBands, c.handedOver * static_cast<uint64_t>(c.bands));
    }
    // Bands that wait for a band of another thread are drawn by both sides.
    BandPool pool(2);
    std::atomic<int> started{0};
    pool.Run(2, [&](int) {
        started.fetch_add(1);
        kav::testing::WaitUntil([&] { return started.load() == 2; });
    });
    EXPECT_EQ(pool.counts().callerBands, 1u);
    EXPECT_EQ(pool.counts().threadBands, 1u);
}

// The scheduling policy of each of this process's band threads.
std::vector<int> BandThreadPolicies() {
    std::vector<int> policies;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name == "kav-band") policies.push_back(::sched_getscheduler(std::stoi(task.path().filename())));
    }
    return policies;
}

TEST(BandPoolTest, ItsThreadsAreBatchThreadsThatDoNotStopTheirCaller) {
    BandPool pool(3);
    // Each thread sets its policy as it starts.
    const std::vector<int> batch{SCHED_BATCH, SCHED_BATCH};
    kav::testing::WaitUntil([&] { return BandThreadPolicies() == batch; });
    EXPECT_EQ(BandThreadPolicies(), batch);
}

}  // namespace
}  // namespace kav::d3d
