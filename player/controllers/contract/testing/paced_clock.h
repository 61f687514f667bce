#pragma once
// A test clock that moves only when the test moves it. The test advances it (a frame period for every
// frame it draws); a sleep of a controller's worker thread ends when the clock reaches the sleep's end,
// never in real time. Advancing goes from one sleep's end to the next in order, and after each lets the
// woken threads run until they sleep again or end, so that the workers make exactly the passes the
// time allows before the test goes on, however busy the machine. Sleeps and waits on the test's own
// thread (the waits of a stop) advance the clock themselves.
//
// A worker is known from its first sleep on: what a new thread does before that is not waited for.
// Waits for the workers are bounded in real time by the test deadline: a worker that does not come back
// to a sleep makes Advance answer false, and from then on the clock moves without waiting for the
// workers, so that a failing test still comes to its end.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

#include "platform/win/clock.h"
#include "testing/wait_until.h"

namespace kav::controllers::testing {

class PacedClock final : public kav::win::Clock {
  public:
    // `limit`: how long (in real time) one advance waits for the workers at the most.
    explicit PacedClock(std::chrono::milliseconds limit = kav::testing::kWaitLimit,
                        WallTime start = WallTime{} + std::chrono::hours(24 * 365 * 50))
        : state_(std::make_shared<State>()), limit_(limit), start_(start) {}
    PacedClock(const PacedClock&) = delete;
    PacedClock& operator=(const PacedClock&) = delete;

    // What the test's thread runs while it waits for the workers: the calls they hand to it.
    void SetPump(std::function<void()> pump) { pump_ = std::move(pump); }

    WallTime Now() const override {
        return start_ + std::chrono::duration_cast<WallTime::duration>(Elapsed());
    }
    std::chrono::steady_clock::time_point Steady() const override {
        return std::chrono::steady_clock::time_point{} + Elapsed();
    }
    // Worker threads asleep on the clock at the moment.
    size_t Sleeping() const {
        std::lock_guard lock(state_->mutex);
        return static_cast<size_t>(std::count_if(state_->workers.begin(), state_->workers.end(),
                                                 [](const auto& entry) { return entry.second.parked; }));
    }
    // Time the clock has moved since it was made.
    Duration Elapsed() const {
        std::lock_guard lock(state_->mutex);
        return state_->now;
    }

    bool SleepFor(Duration d, std::stop_token stop) override {
        if (stop.stop_requested()) return false;
        if (std::this_thread::get_id() == owner_) {
            Advance(d);
            return !stop.stop_requested();
        }
        if (d <= Duration::zero()) return true;
        Enlist(state_);
        std::unique_lock lock(state_->mutex);
        Worker& w = Park(lock, d, stop, nullptr);
        const bool woken = state_->cv.wait(lock, stop, [&] { return w.released; });
        w.parked = false;
        return woken;
    }

    bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable_any& cv, Duration timeout,
                 const std::function<bool()>& ready, std::stop_token stop) override {
        if (ready()) return true;
        if (stop.stop_requested()) return false;
        if (std::this_thread::get_id() == owner_) {
            // Moves on sleep by sleep up to the time-out, ending early once ready; the caller's lock is
            // let go meanwhile so that the workers can make it ready.
            lock.unlock();
            Advance(timeout, [&] {
                std::lock_guard relock(*lock.mutex());
                return ready();
            });
            lock.lock();
            return ready();
        }
        Enlist(state_);
        Worker* w = nullptr;
        {
            std::unique_lock own(state_->mutex);
            w = &Park(own, timeout, stop, &cv);
        }
        // The clock wakes the wait through `cv` at the time-out; a notify of `cv` by the code that makes
        // it ready wakes it before. The short real step only guards against a notify that came between
        // the check and the wait.
        const auto released = [&] {
            std::lock_guard own(state_->mutex);
            return w->released;
        };
        while (!ready() && !released() && !stop.stop_requested())
            cv.wait_for(lock, stop, std::chrono::milliseconds(1), [&] { return ready() || released(); });
        std::lock_guard own(state_->mutex);
        w->parked = false;
        w->cv = nullptr;
        return ready();
    }

    // Moves the clock on by `d`: from each sleep's end on the way to the next, letting the threads whose
    // sleeps end there run until they sleep again or end. False when a worker did not come back within
    // the clock's bound, in this advance or an earlier one.
    bool Advance(Duration d) {
        return Advance(d, [] { return false; });
    }

  private:
    struct Worker {
        bool parked = false;
        bool released = false;
        Duration end{};
        std::stop_token stop;
        std::condition_variable_any* cv = nullptr;  // the condition a timed wait waits on
    };
    // Shared with the record each worker thread keeps of the clocks it slept on: a thread may end after
    // its clock is gone.
    struct State {
        std::mutex mutex;  // every field
        std::condition_variable_any cv;
        Duration now{};
        std::map<std::thread::id, Worker> workers;
    };

    // Records this thread's sleep until `now + d`. Under the state's lock.
    Worker& Park(std::unique_lock<std::mutex>&, Duration d, std::stop_token stop,
                 std::condition_variable_any* cv) {
        Worker& w = state_->workers[std::this_thread::get_id()];
        w.parked = true;
        w.released = false;
        w.end = state_->now + d;
        w.stop = std::move(stop);
        w.cv = cv;
        state_->cv.notify_all();
        return w;
    }

    // Every known worker sleeps, and none is being stopped (a stop wakes it to end). Under the lock.
    bool Quiet() const {
        return std::all_of(state_->workers.begin(), state_->workers.end(), [](const auto& entry) {
            const Worker& w = entry.second;
            return w.parked && !w.released && !w.stop.stop_requested();
        });
    }

    // Waits until the workers are quiet, serving the calls they hand to this thread; false when they
    // were not by the deadline, or a worker had not come back before.
    bool Settle(const kav::testing::Deadline& deadline) {
        for (;;) {
            {
                std::unique_lock lock(state_->mutex);
                if (Quiet()) return true;
                if (stalled_ || deadline.expired()) {
                    stalled_ = true;
                    return false;
                }
                state_->cv.wait_for(lock, std::chrono::milliseconds(1), [this] { return Quiet(); });
                if (Quiet()) return true;
            }
            if (pump_) pump_();
        }
    }

    bool Advance(Duration d, const std::function<bool()>& enough) {
        // A call the workers hand to this thread while it advances may sleep on the clock itself: that
        // sleep only moves the time, the outer advance wakes the sleeps it passes.
        if (advancing_) {
            std::lock_guard lock(state_->mutex);
            state_->now += std::max(d, Duration::zero());
            return true;
        }
        advancing_ = true;
        const kav::testing::Deadline deadline(limit_);
        Settle(deadline);
        Duration target{};
        {
            std::lock_guard lock(state_->mutex);
            target = state_->now + std::max(d, Duration::zero());
        }
        while (!enough()) {
            {
                std::lock_guard lock(state_->mutex);
                if (!WakeNext(target)) break;
            }
            Settle(deadline);
        }
        advancing_ = false;
        return !stalled_;
    }

    // Moves the time to the earliest end of a sleep not after `target` and wakes the sleeps that end
    // there; moves it to `target` and answers false when no sleep ends on the way. Under the lock.
    bool WakeNext(Duration target) {
        Duration next = target;
        for (const auto& [id, w] : state_->workers)
            if (w.parked && !w.released) next = std::min(next, w.end);
        state_->now = std::max(state_->now, next);
        bool woke = false;
        for (auto& [id, w] : state_->workers) {
            if (!w.parked || w.released || w.end > state_->now) continue;
            w.released = true;
            woke = true;
            if (w.cv) w.cv->notify_all();
        }
        if (woke) state_->cv.notify_all();
        return woke;
    }

    // Keeps this worker thread known to the clocks it slept on until it ends.
    static void Enlist(const std::shared_ptr<State>& state) {
        struct Enlistment {
            std::vector<std::weak_ptr<State>> states;
            ~Enlistment() {
                for (const auto& weak : states) {
                    if (auto s = weak.lock()) {
                        std::lock_guard lock(s->mutex);
                        s->workers.erase(std::this_thread::get_id());
                        s->cv.notify_all();
                    }
                }
            }
        };
        thread_local Enlistment enlistment;
        for (const auto& weak : enlistment.states)
            if (weak.lock() == state) return;
        enlistment.states.push_back(state);
    }

    std::shared_ptr<State> state_;
    const std::chrono::milliseconds limit_;
    const WallTime start_;
    const std::thread::id owner_ = std::this_thread::get_id();
    // The test's thread only.
    std::function<void()> pump_;
    bool advancing_ = false;
    bool stalled_ = false;  // a worker did not come back in time
};

}  // namespace kav::controllers::testing
