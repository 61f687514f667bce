/*
 * Scales the base clock's steady time by a percentage. Time is reckoned from a pair of points,
 * `baseAt_` and `paceAt_`, which `SetSpeed` renews together under the mutex. Waits are converted
 * to base time and left to the base clock.
 */
#include "player/render/canvas/preview_clock.h"

#include <algorithm>

namespace kav::render::canvas {

TPreviewClock::TPreviewClock(kav::win::Clock& base) : base_(base) {
    baseAt_ = paceAt_ = base_.Steady();
}

void TPreviewClock::SetSpeed(int32_t percent) {
    std::lock_guard guard(mutex_);
    // The time reached so far at the old speed is where the new speed starts from.
    paceAt_ = SteadyLocked();
    baseAt_ = base_.Steady();
    // The lower bound also keeps `BaseSpan` from dividing by zero.
    percent_ = std::clamp(percent, kPreviewMinSpeed, kPreviewMaxSpeed);
}

int32_t TPreviewClock::Speed() const {
    std::lock_guard guard(mutex_);
    return percent_;
}

kav::win::Clock::WallTime TPreviewClock::Now() const {
    return base_.Now();
}

std::chrono::steady_clock::time_point TPreviewClock::SteadyLocked() const {
    // At 200 percent, 80 ms on the base clock count as 160 ms here.
    const auto passed = std::chrono::duration_cast<Duration>(base_.Steady() - baseAt_);
    return paceAt_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(passed * percent_ /
                                                                                     kPreviewNormalSpeed);
}

std::chrono::steady_clock::time_point TPreviewClock::Steady() const {
    std::lock_guard guard(mutex_);
    return SteadyLocked();
}

kav::win::Clock::Duration TPreviewClock::BaseSpan(Duration d) const {
    std::lock_guard guard(mutex_);
    // The inverse of `SteadyLocked`: 100 ms last 400 ms at 25 percent.
    return d * kPreviewNormalSpeed / percent_;
}

bool TPreviewClock::SleepFor(Duration d, std::stop_token stop) {
    return base_.SleepFor(BaseSpan(d), stop);
}

bool TPreviewClock::WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable_any& cv,
                            Duration timeout, const std::function<bool()>& ready, std::stop_token stop) {
    // The span is fixed when the wait starts, so a speed change affects only later waits. `mutex_`
    // is already free again while waiting.
    return base_.WaitFor(lock, cv, BaseSpan(timeout), ready, stop);
}

}  // namespace kav::render::canvas
