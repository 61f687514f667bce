/*
 * Weighs drawing time against ticks over windows of frames and moves between all threads and one.
 * A single slow frame on one thread ends its window at once; other changes wait for a full window.
 */
#include "player/render/renderer/draw_thread_choice.h"

#include <algorithm>

namespace kav::render {

DrawThreadChoice::DrawThreadChoice(int most) : most_(std::max(most, 1)), threads_(most_) {}

void DrawThreadChoice::StartWindow() {
    frames_ = 0;
    busy_ = {};
    ticks_ = {};
}

void DrawThreadChoice::BackToBands() {
    threads_ = most_;
    wait_ = nextWait_;
    // Failed tries in a row wait 1, 2, 4, 8 and then 16 windows; a window kept on one thread sets
    // this back to 1.
    nextWait_ = std::min(2 * nextWait_, kLongestWait);
    StartWindow();
}

int DrawThreadChoice::Frame(std::chrono::nanoseconds busy, std::chrono::nanoseconds tick) {
    if (most_ == 1) return threads_;
    tick = std::clamp<std::chrono::nanoseconds>(tick, std::chrono::nanoseconds(0), kLongestTick);
    if (threads_ == 1 && busy.count() > kNearMissShare * static_cast<double>(tick.count())) {
        BackToBands();
        return threads_;
    }
    ++frames_;
    busy_ += busy;
    ticks_ += tick;
    if (frames_ < kWindow) return threads_;
    const double busy_ns = static_cast<double>(busy_.count());
    const double ticks_ns = static_cast<double>(ticks_.count());
    if (threads_ == 1) {
        if (busy_ns > kKeepShare * ticks_ns) {
            BackToBands();
            return threads_;
        }
        nextWait_ = 1;
    } else if (wait_ > 0) {
        --wait_;
    } else if (busy_ns * most_ < kNearMissShare * ticks_ns) {
        // With 8 threads, the window's drawing must stay below 0.9 / 8, about 11 percent, of its
        // ticks.
        threads_ = 1;
    }
    StartWindow();
    return threads_;
}

}  // namespace kav::render
