#pragma once
// A test clock for a thread that ticks with SleepFor: each sleep waits until the test grants it, so the
// test decides exactly how many ticks have passed when it looks.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/win/clock.h"
#include "testing/wait_until.h"

namespace kav::mainwindow {

class SteppedClock final : public kav::win::Clock {
  public:
    WallTime Now() const override { return time_.Now(); }
    std::chrono::steady_clock::time_point Steady() const override { return time_.Steady(); }

    bool SleepFor(Duration d, std::stop_token stop) override {
        std::unique_lock lock(mutex_);
        ++entered_;
        cv_.notify_all();
        if (!cv_.wait(lock, stop, [&] { return granted_ > consumed_; })) return false;
        ++consumed_;
        time_.Advance(d);
        cv_.notify_all();
        return true;
    }

    bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable_any& cv, Duration timeout,
                 const std::function<bool()>& ready, std::stop_token stop) override {
        return time_.WaitFor(lock, cv, timeout, ready, stop);
    }

    // Lets `n` more sleeps finish.
    void Grant(int n) {
        std::lock_guard lock(mutex_);
        granted_ += n;
        cv_.notify_all();
    }

    // Waits until the thread has entered its `n`-th sleep, i.e. has run n ticks. The bound only stops a
    // broken test.
    bool WaitUntilEntered(int n) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, kav::testing::kWaitLimit, [&] { return entered_ >= n; });
    }

    int entered() const {
        std::lock_guard lock(mutex_);
        return entered_;
    }

  private:
    kav::win::ManualClock time_;
    mutable std::mutex mutex_;
    std::condition_variable_any cv_;
    int entered_ = 0;
    int granted_ = 0;
    int consumed_ = 0;
};

}  // namespace kav::mainwindow
