#pragma once
// The console's value-repeat timers: one per repeated value, idle until started; a start while it
// runs starts it again, so a value is sent once, one interval after the last change. Time comes from
// the injected clock; the window polls Due() from its event loop.
#include <array>
#include <chrono>
#include <optional>

#include "config/videoproc/ui/effects/repeat_values.h"
#include "platform/win/clock.h"

namespace kav::vp {

class TQIVRepeatTimers {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    explicit TQIVRepeatTimers(win::Clock& clock) : clock_(clock) {}

    void Start(TQIVRepeatValue value, std::chrono::milliseconds interval);
    void Stop(TQIVRepeatValue value);
    bool Running(TQIVRepeatValue value) const;
    // The first timer (in table order) whose interval has passed; it is idle again once returned.
    std::optional<TQIVRepeatValue> TakeFirstDue();
    // The time left until the next timer fires; none when all are idle.
    std::optional<std::chrono::nanoseconds> NextDueIn() const;

  private:
    // User-interface thread.
    win::Clock& clock_;
    std::array<std::optional<TimePoint>, kQIVRepeatValueCount> deadlines_{};
};

}  // namespace kav::vp
