#pragma once
// A test clock for threads that pace themselves with sleeps: a sleep on any other thread than the
// test's waits until the test lets it go, so that every cycle of a worker is one known step of the test
// clock and the test decides exactly how many cycles have run when it looks; the test's own sleeps
// (the stop protocols' waits) pass at once on the manual time.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

#include "platform/win/clock.h"
#include "testing/wait_until.h"

namespace kav::testing {

class SteppedClock final : public kav::win::Clock {
  public:
    SteppedClock() = default;
    explicit SteppedClock(WallTime start) : manual_(start) {}

    // A worker's reading of the wall time costs `cost` of the test clock: an element that reads the
    // time once per picture then takes that long to build it.
    void SetWorkerReadCost(Duration cost) { readCost_ = cost.count(); }

    WallTime Now() const override {
        const Duration cost(readCost_.load());
        if (cost.count() > 0 && std::this_thread::get_id() != owner_) manual_.Advance(cost);
        return manual_.Now();
    }
    std::chrono::steady_clock::time_point Steady() const override { return manual_.Steady(); }

    bool SleepFor(Duration d, std::stop_token stop) override {
        if (std::this_thread::get_id() == owner_) return manual_.SleepFor(d, stop);
        std::unique_lock lock(mutex_);
        ++entered_;
        lastSleep_ = d;
        cv_.notify_all();
        if (!cv_.wait(lock, stop, [this] { return released_ > 0; })) return false;
        --released_;
        manual_.Advance(d);
        cv_.notify_all();
        return true;
    }

    bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable_any& cv, Duration timeout,
                 const std::function<bool()>& ready, std::stop_token stop) override {
        return manual_.WaitFor(lock, cv, timeout, ready, stop);
    }

    // Lets `n` more sleeps finish.
    void Grant(int n) {
        std::lock_guard lock(mutex_);
        released_ += n;
        cv_.notify_all();
    }
    // Waits until the workers have entered `count` sleeps in all. The bound only stops a broken test.
    bool WaitForSleeps(int count) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, kWaitLimit, [&] { return entered_ >= count; });
    }
    // Lets the sleeping worker finish its cycle and waits until it sleeps again.
    bool Step() {
        int next = 0;
        {
            std::lock_guard lock(mutex_);
            next = entered_ + 1;
            ++released_;
        }
        cv_.notify_all();
        return WaitForSleeps(next);
    }
    bool Steps(int n) {
        for (int i = 0; i < n; ++i)
            if (!Step()) return false;
        return true;
    }

    int entered() const {
        std::lock_guard lock(mutex_);
        return entered_;
    }
    Duration lastSleep() const {
        std::lock_guard lock(mutex_);
        return lastSleep_;
    }
    void Advance(Duration d) { manual_.Advance(d); }

  private:
    mutable kav::win::ManualClock manual_;
    std::atomic<Duration::rep> readCost_{0};
    const std::thread::id owner_ = std::this_thread::get_id();
    mutable std::mutex mutex_;
    std::condition_variable_any cv_;
    int entered_ = 0;
    int released_ = 0;
    Duration lastSleep_{};
};

}  // namespace kav::testing
