/*
 * Keeps a virtual wall clock and steady clock that jump by the full length of a sleep or timed-out
 * wait, while the thread really waits only a scaled time. SleepFor waits first, then holds while
 * the probe reports activity, and only then advances. Advance moves both clocks and the slept
 * total under one lock, so they stay in step.
 */
#include "sim/controller/scaled_clock.h"
#include "testing/wait_until.h"

#include <algorithm>
#include <thread>

namespace kav::sim {

ScaledClock::ScaledClock(int scale, std::chrono::microseconds minimum, std::chrono::microseconds maximum)
    : scale_(std::max(scale, 1)),
      minimum_(minimum),
      maximum_(maximum),
      wall_(WallTime{} + std::chrono::hours(24 * 365 * 50)) {}

win::Clock::WallTime ScaledClock::Now() const {
    std::lock_guard lock(mutex_);
    return wall_;
}

std::chrono::steady_clock::time_point ScaledClock::Steady() const {
    std::lock_guard lock(mutex_);
    return steady_;
}

// Scales first and clamps second: with the defaults, 1 s becomes 1 ms and is raised to 2 ms, while
// 30 s becomes 30 ms and is cut to 20 ms.
std::chrono::microseconds ScaledClock::RealPart(Duration d) const {
    const auto scaled = std::chrono::duration_cast<std::chrono::microseconds>(d) / scale_;
    return std::clamp(scaled, minimum_, maximum_);
}

void ScaledClock::Advance(Duration d) {
    std::lock_guard lock(mutex_);
    steady_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(d);
    wall_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(d);
    slept_ += d;
}

bool ScaledClock::SleepFor(Duration d, std::stop_token stop) {
    if (stop.stop_requested()) return false;
    std::this_thread::sleep_for(RealPart(d));
    // The probe is copied out so that it runs without mutex_ held.
    std::function<bool()> probe;
    {
        std::lock_guard lock(mutex_);
        probe = probe_;
    }
    if (probe) {
        kav::testing::StepUntil([&] { return !probe(); },
                                [] { std::this_thread::sleep_for(std::chrono::microseconds(200)); });
    }
    Advance(d);
    return !stop.stop_requested();
}

bool ScaledClock::WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable_any& cv,
                          Duration timeout, const std::function<bool()>& ready, std::stop_token stop) {
    const bool done = stop.stop_possible() ? cv.wait_for(lock, stop, RealPart(timeout), ready)
                                           : cv.wait_for(lock, RealPart(timeout), ready);
    // A wait that ends with ready true adds no virtual time.
    if (!done) Advance(timeout);
    return done;
}

void ScaledClock::SetActivityProbe(std::function<bool()> probe) {
    std::lock_guard lock(mutex_);
    probe_ = std::move(probe);
}

win::Clock::Duration ScaledClock::slept() const {
    std::lock_guard lock(mutex_);
    return slept_;
}

}  // namespace kav::sim
