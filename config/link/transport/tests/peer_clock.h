#pragma once
// A test clock for exchanges with a peer thread: time is virtual (a ManualClock), but a sleep first
// waits until the peer lets it go, so that the peer's answer is in place before the exchange reads
// again. Once the gate is open every sleep passes at once, or, for peers whose answers arrive
// asynchronously (network namespaces, packet capture), takes its real time so that a late answer
// is still read. A safety limit keeps a broken test from hanging.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/win/clock.h"

namespace kav::link::testing {

class PeerClock final : public win::Clock {
  public:
    enum class OnceOpen { kInstant, kRealTime };
    explicit PeerClock(OnceOpen onceOpen = OnceOpen::kInstant) : onceOpen_(onceOpen) {}

    WallTime Now() const override { return inner_.Now(); }
    std::chrono::steady_clock::time_point Steady() const override { return inner_.Steady(); }

    bool SleepFor(Duration d, std::stop_token stop = {}) override {
        bool realTime = false;
        {
            std::unique_lock lock(mutex_);
            ++sleeping_;
            cv_.notify_all();
            cv_.wait_for(lock, kSafetyLimit, [&] { return open_ || released_ > consumed_; });
            if (released_ > consumed_) {
                ++consumed_;
            } else {
                realTime = open_ && onceOpen_ == OnceOpen::kRealTime;
            }
            --sleeping_;
        }
        if (realTime && !stop.stop_requested()) std::this_thread::sleep_for(d);
        return inner_.SleepFor(d, stop);
    }

    bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable_any& cv, Duration timeout,
                 const std::function<bool()>& ready, std::stop_token stop = {}) override {
        return inner_.WaitFor(lock, cv, timeout, ready, stop);
    }

    // Peer side: waits until the exchange is blocked in a sleep.
    bool WaitUntilSleeping() {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, kSafetyLimit, [&] { return sleeping_ > 0 && released_ == consumed_; });
    }
    // Lets one sleep go.
    void Release() {
        std::lock_guard lock(mutex_);
        ++released_;
        cv_.notify_all();
    }
    // Lets every sleep from now on go.
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        cv_.notify_all();
    }
    Duration slept() const { return inner_.slept(); }

  private:
    static constexpr auto kSafetyLimit = std::chrono::seconds(10);
    const OnceOpen onceOpen_;
    win::ManualClock inner_;
    std::mutex mutex_;
    std::condition_variable cv_;
    int sleeping_ = 0;
    int released_ = 0;
    int consumed_ = 0;
    bool open_ = false;
};

}  // namespace kav::link::testing
