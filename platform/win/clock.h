#pragma once
// The one injected source of time. Every wait, time-out, retry interval and schedule reads a Clock,
// so that tests can run a 60-second wait in no time with ManualClock.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>

namespace kav::win {

class Clock {
  public:
    using WallTime = std::chrono::system_clock::time_point;
    using Duration = std::chrono::nanoseconds;

    virtual ~Clock() = default;

    // Wall-clock time (schedules, dates, log file names).
    virtual WallTime Now() const = 0;
    // Monotonic time for intervals and time-outs.
    virtual std::chrono::steady_clock::time_point Steady() const = 0;
    // Milliseconds on the monotonic clock, wrapping like a 32-bit tick counter.
    uint32_t TickCount() const;

    // Sleeps for `d`, or less when `stop` is requested. Returns false when stopped early.
    virtual bool SleepFor(Duration d, std::stop_token stop = {}) = 0;

    // Waits on `cv` (with `lock` held) until `ready()` is true, `timeout` passes or `stop` is requested.
    // Returns ready()'s last value.
    virtual bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable_any& cv,
                         Duration timeout, const std::function<bool()>& ready, std::stop_token stop = {}) = 0;
};

// The real clock, shared by the whole program.
Clock& SystemClock();

// A test clock: time stands still until advanced; a sleep or a wait that would time out advances the
// clock by its duration and returns at once.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(WallTime start = WallTime{} + std::chrono::hours(24 * 365 * 50));

    WallTime Now() const override;
    std::chrono::steady_clock::time_point Steady() const override;
    bool SleepFor(Duration d, std::stop_token stop = {}) override;
    bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable_any& cv, Duration timeout,
                 const std::function<bool()>& ready, std::stop_token stop = {}) override;

    void Advance(Duration d);
    void SetNow(WallTime t);
    // Total time that sleeps and waits have advanced the clock by.
    Duration slept() const;

  private:
    mutable std::mutex mutex_;
    WallTime wall_;
    std::chrono::steady_clock::time_point steady_{};
    Duration slept_{};
};

// A waitable event like the Windows one: manual-reset events stay set until Reset(); auto-reset
// events release one waiter and clear themselves.
class Event {
  public:
    explicit Event(bool manualReset = false, bool initiallySet = false, Clock& clock = SystemClock());

    void Set();
    void Reset();
    bool IsSet() const;
    // True when the event was set within `timeout`; false on time-out or stop.
    bool Wait(Clock::Duration timeout, std::stop_token stop = {});
    // Waits without a time-out until set or stopped.
    bool Wait(std::stop_token stop);

  private:
    Clock& clock_;
    bool manualReset_;
    mutable std::mutex mutex_;
    std::condition_variable_any cv_;
    bool set_;
};

}  // namespace kav::win
