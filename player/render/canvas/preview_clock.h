#pragma once
// The clock the video preview's player paces its pictures on: the base clock's monotonic time run at
// the preview's speed. At 200 percent a picture due 100 ms after the last one comes 50 ms later on the
// base clock; sleeps and waits shrink or stretch by the same factor. A change of speed keeps the
// running time continuous. Wall time is the base clock's.
#include <cstdint>
#include <mutex>

#include "platform/win/clock.h"

namespace kav::render::canvas {

// The speeds the operator can choose, in percent.
inline constexpr int32_t kPreviewMinSpeed = 25;
inline constexpr int32_t kPreviewNormalSpeed = 100;
inline constexpr int32_t kPreviewMaxSpeed = 400;

class TPreviewClock final : public kav::win::Clock {
  public:
    explicit TPreviewClock(kav::win::Clock& base);

    // Clamped to 25..400 percent.
    void SetSpeed(int32_t percent);
    int32_t Speed() const;

    WallTime Now() const override;
    std::chrono::steady_clock::time_point Steady() const override;
    bool SleepFor(Duration d, std::stop_token stop = {}) override;
    bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable_any& cv, Duration timeout,
                 const std::function<bool()>& ready, std::stop_token stop = {}) override;

  private:
    // The base-clock span that passes while `d` passes at the current speed.
    Duration BaseSpan(Duration d) const;
    std::chrono::steady_clock::time_point SteadyLocked() const;

    // --- Set at construction.
    kav::win::Clock& base_;
    // --- Guarded by mutex_: the speed and the point both time lines last agreed (set by the user
    // thread, read by the player's thread).
    mutable std::mutex mutex_;
    int32_t percent_ = kPreviewNormalSpeed;
    std::chrono::steady_clock::time_point baseAt_;
    std::chrono::steady_clock::time_point paceAt_;
};

}  // namespace kav::render::canvas
