#pragma once
// A clock for exchanges with the simulated module: each sleep moves the clock on by its full length
// but passes only a tenth of it in real time, so that a reply can still arrive within a wait.
#include <mutex>
#include <thread>

#include "platform/win/clock.h"

namespace kav::vp::testing {

class FastClock final : public win::Clock {
  public:
    WallTime Now() const override {
        std::lock_guard lock(mutex_);
        return wall_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(virtual_);
    }
    std::chrono::steady_clock::time_point Steady() const override {
        std::lock_guard lock(mutex_);
        return start_ + virtual_;
    }
    bool SleepFor(Duration d, std::stop_token = {}) override {
        std::this_thread::sleep_for(d / 10);
        std::lock_guard lock(mutex_);
        virtual_ += d;
        return true;
    }
    bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable_any& cv, Duration timeout,
                 const std::function<bool()>& ready, std::stop_token stop = {}) override {
        return cv.wait_for(lock, stop, timeout / 10, ready);
    }
    Duration slept() const {
        std::lock_guard lock(mutex_);
        return virtual_;
    }

  private:
    mutable std::mutex mutex_;
    WallTime wall_ = std::chrono::system_clock::now();
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    Duration virtual_{};
};

}  // namespace kav::vp::testing
