#pragma once
// Waits in tests, bounded by time on the steady clock and never by a count of passes: a loaded machine
// makes a test slower, never red. Every wait ends as soon as its condition holds, so only a failing
// test ever waits the whole limit.
#include <chrono>
#include <thread>

namespace kav::testing {

// How long a test waits for something that is expected to happen.
inline constexpr std::chrono::milliseconds kWaitLimit = std::chrono::seconds(20);
// The same in milliseconds, for the waits of Qt that take a number (QProcess::waitForFinished and
// the like).
inline constexpr int kWaitLimitMs = static_cast<int>(kWaitLimit.count());

// The moment a wait gives up.
class Deadline {
  public:
    explicit Deadline(std::chrono::steady_clock::duration limit = kWaitLimit)
        : end_(std::chrono::steady_clock::now() + limit) {}
    bool expired() const { return std::chrono::steady_clock::now() >= end_; }

  private:
    std::chrono::steady_clock::time_point end_;
};

// Calls `step` until `done` holds or `limit` has passed; returns whether `done` holds. `step` is what
// moves the test on while it waits (a frame drawn, events processed, a short sleep).
template <typename Pred, typename Step>
bool StepUntil(Pred&& done, Step&& step, std::chrono::steady_clock::duration limit = kWaitLimit) {
    const Deadline deadline(limit);
    while (!done()) {
        if (deadline.expired()) return done();
        step();
    }
    return true;
}

// Checks `done` every `poll` until it holds or `limit` has passed; returns whether it holds.
template <typename Pred>
bool WaitUntil(Pred&& done, std::chrono::steady_clock::duration limit = kWaitLimit,
               std::chrono::milliseconds poll = std::chrono::milliseconds(2)) {
    return StepUntil(
        done, [poll] { std::this_thread::sleep_for(poll); }, limit);
}

}  // namespace kav::testing
