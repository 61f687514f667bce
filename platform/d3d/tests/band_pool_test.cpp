// The band threads: every band of a run is drawn exactly once, on any number of threads, run after
// run back to back or after a pause; runs from two callers do not mix, and neither waits for the
// other's; the pool ends while its threads sleep; its threads never take the core from their caller,
// and keep off it where there are processors to spare.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/types.h>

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

// The thread ids of this process's band threads.
std::vector<pid_t> BandThreads() {
    std::vector<pid_t> ids;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name == "kav-band") ids.push_back(static_cast<pid_t>(std::stoi(task.path().filename())));
    }
    return ids;
}

// The scheduling policy of each of this process's band threads.
std::vector<int> BandThreadPolicies() {
    std::vector<int> policies;
    for (const pid_t id : BandThreads())
        policies.push_back(::sched_getscheduler(id));
    return policies;
}

// The processors each of this process's band threads may run on.
std::vector<cpu_set_t> BandThreadProcessors() {
    std::vector<cpu_set_t> sets;
    for (const pid_t id : BandThreads()) {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (::sched_getaffinity(id, sizeof set, &set) == 0) sets.push_back(set);
    }
    return sets;
}

// The calling thread kept on the given processors until the end of the scope.
class ProcessorsOfThisThread {
  public:
    explicit ProcessorsOfThisThread(const std::vector<int>& cpus) {
        ::pthread_getaffinity_np(::pthread_self(), sizeof before_, &before_);
        cpu_set_t set;
        CPU_ZERO(&set);
        for (const int cpu : cpus)
            CPU_SET(cpu, &set);
        ok_ = ::pthread_setaffinity_np(::pthread_self(), sizeof set, &set) == 0;
    }
    ~ProcessorsOfThisThread() { ::pthread_setaffinity_np(::pthread_self(), sizeof before_, &before_); }
    bool ok() const { return ok_; }

  private:
    cpu_set_t before_{};
    bool ok_ = false;
};

// The first `count` processors this thread may run on, fewer when it has fewer.
std::vector<int> FirstProcessors(int count) {
    cpu_set_t set;
    CPU_ZERO(&set);
    ::sched_getaffinity(0, sizeof set, &set);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE && static_cast<int>(cpus.size()) < count; ++cpu)
        if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    return cpus;
}

TEST(BandPoolTest, WithProcessorsToSpareItsThreadsKeepOffTheCallersCore) {
    const std::vector<int> cpus = FirstProcessors(4);
    if (cpus.size() < 4) GTEST_SKIP() << "needs four processors";
    cpu_set_t all;
    CPU_ZERO(&all);
    ::sched_getaffinity(0, sizeof all, &all);
    BandPool pool(3);
    ASSERT_TRUE(kav::testing::WaitUntil([] { return BandThreadProcessors().size() == 2; }));
    // The caller moves from one core to another between runs; the threads follow it off each.
    for (const int callerCore : {cpus[1], cpus[2], cpus[1]}) {
        SCOPED_TRACE(::testing::Message() << "caller on processor " << callerCore);
        ProcessorsOfThisThread pinned({callerCore});
        ASSERT_TRUE(pinned.ok());
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<int> helpersOnCallersCore{0}, helperBands{0};
        pool.Run(12, [&](int) {
            if (std::this_thread::get_id() == caller) return;
            helperBands.fetch_add(1);
            if (::sched_getcpu() == callerCore) helpersOnCallersCore.fetch_add(1);
            std::this_thread::sleep_for(200us);
        });
        EXPECT_EQ(helpersOnCallersCore.load(), 0) << "of " << helperBands.load() << " bands the threads drew";
        for (const cpu_set_t& set : BandThreadProcessors()) {
            EXPECT_FALSE(CPU_ISSET(callerCore, &set));
            EXPECT_EQ(CPU_COUNT(&set), CPU_COUNT(&all) - 1) << "every other processor stays theirs";
        }
    }
}

TEST(BandPoolTest, WithNoProcessorToSpareItsThreadsKeepEveryProcessor) {
    // Two processors for two drawing threads: keeping one thread off the caller's core would leave it
    // none but the other thread's.
    const std::vector<int> cpus = FirstProcessors(2);
    if (cpus.size() < 2) GTEST_SKIP() << "needs two processors";
    ProcessorsOfThisThread both(cpus);
    ASSERT_TRUE(both.ok());
    BandPool pool(2);
    ASSERT_TRUE(kav::testing::WaitUntil([] { return BandThreadProcessors().size() == 1; }));
    {
        ProcessorsOfThisThread pinned({cpus[0]});
        ASSERT_TRUE(pinned.ok());
        std::atomic<int> drawn{0};
        pool.Run(4, [&](int) { drawn.fetch_add(1); });
        EXPECT_EQ(drawn.load(), 4);
    }
    const std::vector<cpu_set_t> sets = BandThreadProcessors();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_TRUE(CPU_ISSET(cpus[0], &sets[0]) && CPU_ISSET(cpus[1], &sets[0]));
    EXPECT_EQ(CPU_COUNT(&sets[0]), 2);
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
