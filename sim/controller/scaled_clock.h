#pragma once
// A clock for exchanges with a simulated controller on another thread: time is virtual and moves on
// by every sleep and wait, while each sleep also passes a small real time, so that the simulator's
// answer can arrive during a reply wait that is long in virtual time. A 1 s resend interval costs a
// fraction of a millisecond. An activity probe (set by the simulator's endpoint) holds a sleep back
// while the simulator is still taking in a request or answering it, so that a busy machine cannot make
// an answer miss a reply wait that is long in virtual time.
#include <chrono>
#include <functional>
#include <mutex>

#include "platform/win/clock.h"

namespace kav::sim {

class ScaledClock final : public win::Clock {
  public:
    // Each sleep of d passes d / scale of real time, at least `minimum` and at most `maximum`.
    explicit ScaledClock(int scale = 1000, std::chrono::microseconds minimum = std::chrono::milliseconds(2),
                         std::chrono::microseconds maximum = std::chrono::milliseconds(20));

    WallTime Now() const override;
    std::chrono::steady_clock::time_point Steady() const override;
    bool SleepFor(Duration d, std::stop_token stop = {}) override;
    bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable_any& cv, Duration timeout,
                 const std::function<bool()>& ready, std::stop_token stop = {}) override;

    // Total virtual time slept and waited.
    Duration slept() const;

    // While the probe says true, a sleep waits (in real time, bounded as a test's waits are) before it
    // passes.
    void SetActivityProbe(std::function<bool()> probe);

  private:
    std::chrono::microseconds RealPart(Duration d) const;
    void Advance(Duration d);

    int scale_;
    std::chrono::microseconds minimum_;
    std::chrono::microseconds maximum_;
    mutable std::mutex mutex_;
    std::chrono::steady_clock::time_point steady_{};
    WallTime wall_{};
    Duration slept_{};
    std::function<bool()> probe_;
};

}  // namespace kav::sim
