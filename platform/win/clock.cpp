/*
 * Time comes from one Clock interface with two implementations: RealClock, which really blocks,
 * and ManualClock, whose time moves only when told to. Event builds its timed wait on
 * Clock::WaitFor, so the clock given to it decides whether a time-out takes real time. Both clocks
 * judge a wait by the caller's predicate, and ManualClock guards its times with its own mutex.
 */
#include "platform/win/clock.h"

#include <thread>

namespace kav::win {
namespace {

class RealClock final : public Clock {
  public:
    WallTime Now() const override { return std::chrono::system_clock::now(); }
    std::chrono::steady_clock::time_point Steady() const override { return std::chrono::steady_clock::now(); }

    bool SleepFor(Duration d, std::stop_token stop) override {
        if (!stop.stop_possible()) {
            std::this_thread::sleep_for(d);
            return true;
        }
        std::mutex m;
        std::condition_variable_any cv;
        std::unique_lock lock(m);
        // The predicate is constantly false, so wait_for ends only at the time-out or on a stop
        // request; stop_requested() then tells the two apart.
        return !cv.wait_for(lock, stop, d, [] { return false; }) && !stop.stop_requested();
    }

    bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable_any& cv, Duration timeout,
                 const std::function<bool()>& ready, std::stop_token stop) override {
        if (stop.stop_possible()) return cv.wait_for(lock, stop, timeout, ready);
        return cv.wait_for(lock, timeout, ready);
    }
};

}  // namespace

uint32_t Clock::TickCount() const {
    // The cast keeps the low 32 bits, so the count returns to 0 after 4294967296 ms, about 49.7
    // days; intervals must be taken by unsigned subtraction.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Steady().time_since_epoch()).count();
    return static_cast<uint32_t>(ms);
}

Clock& SystemClock() {
    static RealClock clock;
    return clock;
}

ManualClock::ManualClock(WallTime start) : wall_(start) {}

Clock::WallTime ManualClock::Now() const {
    std::lock_guard lock(mutex_);
    return wall_;
}

std::chrono::steady_clock::time_point ManualClock::Steady() const {
    std::lock_guard lock(mutex_);
    return steady_;
}

void ManualClock::Advance(Duration d) {
    std::lock_guard lock(mutex_);
    // system_clock may count in coarser units than nanoseconds, and += would then not compile
    // without the cast.
    wall_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(d);
    steady_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(d);
}

void ManualClock::SetNow(WallTime t) {
    std::lock_guard lock(mutex_);
    wall_ = t;
}

Clock::Duration ManualClock::slept() const {
    std::lock_guard lock(mutex_);
    return slept_;
}

bool ManualClock::SleepFor(Duration d, std::stop_token stop) {
    if (stop.stop_requested()) return false;
    // Advance locks mutex_ itself, so it must run before the lock below is taken.
    Advance(d);
    std::lock_guard lock(mutex_);
    slept_ += d;
    return true;
}

bool ManualClock::WaitFor(std::unique_lock<std::mutex>&, std::condition_variable_any&, Duration timeout,
                          const std::function<bool()>& ready, std::stop_token stop) {
    if (ready()) return true;
    if (stop.stop_requested()) return false;
    SleepFor(timeout);
    return ready();
}

Event::Event(bool manualReset, bool initiallySet, Clock& clock)
    : clock_(clock), manualReset_(manualReset), set_(initiallySet) {}

void Event::Set() {
    {
        std::lock_guard lock(mutex_);
        set_ = true;
    }
    if (manualReset_) {
        cv_.notify_all();
    } else {
        cv_.notify_one();
    }
}

void Event::Reset() {
    std::lock_guard lock(mutex_);
    set_ = false;
}

bool Event::IsSet() const {
    std::lock_guard lock(mutex_);
    return set_;
}

bool Event::Wait(Clock::Duration timeout, std::stop_token stop) {
    std::unique_lock lock(mutex_);
    bool signalled = clock_.WaitFor(
        lock, cv_, timeout, [this] { return set_; }, stop);
    // Cleared under the lock that saw it set, so one Set() lets a single auto-reset waiter
    // through.
    if (signalled && !manualReset_) set_ = false;
    return signalled;
}

bool Event::Wait(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    bool signalled = cv_.wait(lock, stop, [this] { return set_; });
    if (signalled && !manualReset_) set_ = false;
    return signalled;
}

}  // namespace kav::win
