/*
 * Keeps one optional deadline per value, where an empty one means idle. Start overwrites the
 * deadline, NextDueIn tells the caller how long to wait, and TakeFirstDue then hands out one
 * expired value.
 */
#include "config/videoproc/ui/effects/repeat_timers.h"

#include <algorithm>

namespace kav::vp {

namespace {
std::size_t Slot(TQIVRepeatValue value) {
    return static_cast<std::size_t>(value);
}
}  // namespace

void TQIVRepeatTimers::Start(TQIVRepeatValue value, std::chrono::milliseconds interval) {
    deadlines_.at(Slot(value)) = clock_.Steady() + interval;
}

void TQIVRepeatTimers::Stop(TQIVRepeatValue value) {
    deadlines_.at(Slot(value)).reset();
}

bool TQIVRepeatTimers::Running(TQIVRepeatValue value) const {
    return deadlines_.at(Slot(value)).has_value();
}

std::optional<TQIVRepeatValue> TQIVRepeatTimers::TakeFirstDue() {
    const TimePoint now = clock_.Steady();
    // Goes by slot, not by age: if 2 and 5 are both due, 2 is returned and 5 waits for the next
    // call.
    for (std::size_t i = 0; i < deadlines_.size(); ++i) {
        if (deadlines_[i] && *deadlines_[i] <= now) {
            deadlines_[i].reset();
            return static_cast<TQIVRepeatValue>(i);
        }
    }
    return std::nullopt;
}

std::optional<std::chrono::nanoseconds> TQIVRepeatTimers::NextDueIn() const {
    std::optional<TimePoint> next;
    for (const auto& deadline : deadlines_)
        if (deadline && (!next || *deadline < *next)) next = deadline;
    if (!next) return std::nullopt;
    // An overdue deadline gives zero, never a negative wait.
    return std::max(std::chrono::nanoseconds::zero(), *next - clock_.Steady());
}

}  // namespace kav::vp
