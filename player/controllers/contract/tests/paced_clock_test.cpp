// The test clock of the controller harnesses: worker passes follow the time the test gives, exactly.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "player/controllers/contract/testing/paced_clock.h"
#include "player/controllers/contract/worker_thread.h"
#include "testing/wait_until.h"

namespace kav::controllers {
namespace {

using namespace std::chrono_literals;
using testing::PacedClock;

// A worker that notes the clock's time at every pass (its first pass at the start), with `extra` run
// in each pass too; answering false from `extra` ends it.
class TimedWorker {
  public:
    TimedWorker(
        PacedClock& clock, std::chrono::milliseconds period,
        std::function<bool()> extra = [] { return true; }) {
        worker_.Start([&clock, period, extra = std::move(extra), this](std::stop_token stop) {
            RunPasses(stop, clock, period, [&] {
                {
                    std::lock_guard guard(mutex_);
                    times_.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(clock.Elapsed()));
                }
                return extra();
            });
        });
    }
    std::vector<std::chrono::milliseconds> times() {
        std::lock_guard guard(mutex_);
        return times_;
    }
    size_t passes() { return times().size(); }
    TWorkerThread& worker() { return worker_; }

  private:
    std::mutex mutex_;
    std::vector<std::chrono::milliseconds> times_;
    TWorkerThread worker_;  // last: ends before the fields its body uses
};

// Waits (in real time) until `count` workers sleep on the clock: a worker is known from its first sleep.
bool Asleep(PacedClock& clock, size_t count) {
    return kav::testing::WaitUntil([&] { return clock.Sleeping() == count; });
}

TEST(PacedClock, WorkersWakeAtEachEndOfTheirSleepsInTimeOrder) {
    PacedClock clock;
    std::unique_ptr<TimedWorker> fast;
    // The slow worker notes how many passes the fast one had made when it woke.
    std::vector<size_t> fastPassesSeen;
    TimedWorker slow(clock, 30ms, [&] {
        fastPassesSeen.push_back(fast ? fast->passes() : 0);
        return true;
    });
    ASSERT_TRUE(Asleep(clock, 1));
    fast = std::make_unique<TimedWorker>(clock, 20ms);
    ASSERT_TRUE(Asleep(clock, 2));

    ASSERT_TRUE(clock.Advance(50ms));
    EXPECT_EQ(fast->times(), (std::vector<std::chrono::milliseconds>{0ms, 20ms, 40ms}));
    EXPECT_EQ(slow.times(), (std::vector<std::chrono::milliseconds>{0ms, 30ms}));
    // At 30 ms the fast worker's pass at 20 ms was over, its pass at 40 ms not yet begun.
    EXPECT_EQ(fastPassesSeen, (std::vector<size_t>{0, 2}));
    EXPECT_EQ(clock.Elapsed(), 50ms);

    // Nothing moves while the test does not move the clock.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(fast->passes(), 3u);
    ASSERT_TRUE(clock.Advance(10ms));
    EXPECT_EQ(slow.times().back(), 60ms);
    EXPECT_EQ(fast->times().back(), 60ms);
    fast.reset();
}

TEST(PacedClock, SleepsOnTheTestsThreadMoveTheClock) {
    PacedClock clock;
    TimedWorker worker(clock, 20ms);
    ASSERT_TRUE(Asleep(clock, 1));
    EXPECT_TRUE(clock.SleepFor(70ms, {}));
    EXPECT_EQ(clock.Elapsed(), 70ms);
    EXPECT_EQ(worker.passes(), 4u);  // 0, 20, 40, 60
    const auto start = clock.Steady();
    clock.SleepFor(5ms, {});
    EXPECT_EQ(clock.Steady() - start, 5ms);
}

TEST(PacedClock, CallsAWorkerHandsToTheTestsThreadAreServedWhileItWaits) {
    PacedClock clock;
    std::mutex queueMutex;
    std::deque<std::packaged_task<void()>> calls;
    const auto serve = [&] {
        std::unique_lock guard(queueMutex);
        while (!calls.empty()) {
            auto call = std::move(calls.front());
            calls.pop_front();
            guard.unlock();
            call();
            guard.lock();
        }
    };
    clock.SetPump(serve);
    const auto testThread = std::this_thread::get_id();
    std::atomic<int> servedOnTestThread{0};
    TimedWorker worker(clock, 25ms, [&] {
        std::packaged_task<void()> call([&] {
            if (std::this_thread::get_id() == testThread) ++servedOnTestThread;
        });
        auto done = call.get_future();
        {
            std::lock_guard guard(queueMutex);
            calls.push_back(std::move(call));
        }
        done.wait();
        return true;
    });
    // The first pass hands its call before the worker is known to the clock: the test serves it.
    ASSERT_TRUE(kav::testing::StepUntil([&] { return clock.Sleeping() == 1; }, serve));
    ASSERT_TRUE(clock.Advance(100ms));
    EXPECT_EQ(worker.passes(), 5u);
    EXPECT_EQ(servedOnTestThread.load(), 5);
}

TEST(PacedClock, WorkersThatEndAreNotWaitedFor) {
    PacedClock clock;
    // One ends after a pass of its own, one at a stop while it sleeps.
    int passes = 0;
    TimedWorker ending(clock, 10ms, [&] { return ++passes < 2; });
    TimedWorker stopped(clock, 10ms);
    ASSERT_TRUE(Asleep(clock, 2));
    stopped.worker().Terminate();
    ASSERT_TRUE(clock.Advance(50ms));  // false after the test deadline had a gone worker been awaited
    EXPECT_TRUE(ending.worker().Finished());
    EXPECT_TRUE(stopped.worker().Finished());
    EXPECT_EQ(ending.passes(), 2u);
    EXPECT_EQ(stopped.passes(), 1u);
    EXPECT_EQ(clock.Sleeping(), 0u);
}

TEST(PacedClock, AWorkerThatDoesNotComeBackFailsTheAdvanceAndTheClockMovesOnWithoutIt) {
    // A short bound: the blocked worker does not come back while the advance waits.
    PacedClock clock(50ms);
    std::atomic<bool> unblock{false};
    int passes = 0;
    TimedWorker blocked(clock, 10ms, [&] {
        if (++passes == 2)
            while (!unblock)
                std::this_thread::sleep_for(1ms);
        return true;
    });
    ASSERT_TRUE(Asleep(clock, 1));
    EXPECT_FALSE(clock.Advance(30ms));
    EXPECT_EQ(clock.Elapsed(), 30ms);
    unblock = true;
    ASSERT_TRUE(Asleep(clock, 1));
    // Once stalled the clock no longer waits, and still wakes the sleeps it passes.
    EXPECT_FALSE(clock.Advance(30ms));
    EXPECT_EQ(clock.Elapsed(), 60ms);
    EXPECT_TRUE(kav::testing::WaitUntil([&] { return blocked.passes() >= 3; }));
}

TEST(PacedClock, TimedWaitEndsAtItsTimeOutOrWhenMadeReady) {
    PacedClock clock;
    std::mutex mutex;
    std::condition_variable_any cv;
    bool ready = false;
    std::atomic<int> outcome{-1};
    std::atomic<int64_t> endedAt{-1};
    std::jthread waiter([&](std::stop_token stop) {
        std::unique_lock lock(mutex);
        outcome = clock.WaitFor(
                      lock, cv, 40ms, [&] { return ready; }, stop)
                      ? 1
                      : 0;
        endedAt = std::chrono::duration_cast<std::chrono::milliseconds>(clock.Elapsed()).count();
        lock.unlock();
        std::unique_lock again(mutex);
        outcome = outcome * 10 + (clock.WaitFor(
                                      again, cv, 40ms, [&] { return ready; }, stop)
                                      ? 1
                                      : 0);
    });
    ASSERT_TRUE(Asleep(clock, 1));
    ASSERT_TRUE(clock.Advance(30ms));
    EXPECT_EQ(outcome.load(), -1);
    ASSERT_TRUE(clock.Advance(10ms));
    EXPECT_EQ(endedAt.load(), 40);
    ASSERT_TRUE(Asleep(clock, 1));
    {
        std::lock_guard guard(mutex);
        ready = true;
    }
    cv.notify_all();
    waiter.join();
    EXPECT_EQ(outcome.load(), 1);  // the first timed out (0), the second was made ready (1)
    EXPECT_EQ(clock.Elapsed(), 40ms);
}

}  // namespace
}  // namespace kav::controllers
