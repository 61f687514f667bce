/*
 * Counts time for an area without elements and calls back when its play is over. Start runs
 * Execute on the worker, which sleeps one tick, lets PlaceholderCounter decide what that tick
 * means and acts on the answer. The owner reaches the running loop through the message queue, the
 * atomic pause flag and a stop request.
 */
#include "player/controllers/contract/placeholder.h"

#include "player/controllers/contract/controller_kinds.h"

namespace kav::controllers {

int32_t PlaceholderRunTimes(const PlaceholderTiming& t) {
    switch (t.FPlaymode) {
        case 0:
            return t.FPlayTimeSet;
        case 1:
            return t.governing ? t.FZoneTimes : t.FmainTimes;
        case 2:
            return t.FmainTimes;
        default:
            return 0;
    }
}

int32_t PlaceholderSecondsPerRun(const PlaceholderTiming& t) {
    return t.FPlaymode == 0 ? 1 : t.areaNullTime;
}

int32_t PlaceholderTicksPerRun(const PlaceholderTiming& t) {
    // The 5 is ticks per second at 200 ms each: mode 2 with areaNullTime 5 and FmainTimes 2 gives
    // 5 * 2 * 5 = 50 ticks, or 10 seconds.
    return PlaceholderSecondsPerRun(t) * PlaceholderRunTimes(t) * 5;
}

PlaceholderCounter::PlaceholderCounter(const PlaceholderTiming& t)
    : timed_(t.FPlaymode == 0), ticksPerRun_(PlaceholderTicksPerRun(t)) {}

PlaceholderCounter::TickResult PlaceholderCounter::Tick(const std::function<bool()>& takeLeave, bool paused) {
    if (timed_) return takeLeave() ? TickResult::Leave : TickResult::Counted;
    TickResult result = TickResult::Counted;
    // The test precedes the increment: with ticksPerRun_ at 50 and no pause, ticks 1 to 50 count
    // up, and tick 51 reports, resets the count and is itself counted as 1. That tick does not
    // look at the queue, so a leave message waiting then is taken at tick 52.
    if (count_ >= ticksPerRun_) {
        count_ = 0;
        result = TickResult::PlayOver;
    } else if (takeLeave()) {
        return TickResult::Leave;
    }
    if (!paused) ++count_;
    return result;
}

threadnullshow::threadnullshow(const ControllerEnvironment& env, const PlaceholderTiming& timing,
                               std::function<void()> onPlayOver, std::function<void()> onEnd)
    : env_(env), timing_(timing), onPlayOver_(std::move(onPlayOver)), onEnd_(std::move(onEnd)) {}

threadnullshow::~threadnullshow() {
    worker_.Terminate();
}

void threadnullshow::Start() {
    worker_.Start([this](std::stop_token stop) { Execute(stop); });
}

void threadnullshow::Execute(std::stop_token stop) {
    PlaceholderCounter counter(timing_);
    auto& clock = env_.Clock();
    while (!stop.stop_requested()) {
        if (!clock.SleepFor(kPlaceholderTick, stop)) break;
        ++ticks_;
        const auto result = counter.Tick(
            [&] {
                // Other messages are taken and dropped.
                auto message = queue_.Take();
                while (message && *message != kMsgLeavePlaceholder)
                    message = queue_.Take();
                return message.has_value();
            },
            f_pause.load());
        if (result == PlaceholderCounter::TickResult::Leave) break;
        // Runs on the worker thread, so a slow callback delays the next tick.
        if (result == PlaceholderCounter::TickResult::PlayOver && onPlayOver_) onPlayOver_();
    }
    // Reached after a leave message, a stop request or a sleep that returned false, so the owner
    // is told in each case.
    if (onEnd_) onEnd_();
}

}  // namespace kav::controllers
