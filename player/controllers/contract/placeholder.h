#pragma once
// The placeholder of an area without elements: a thread that counts 200 ms ticks and reports the
// area's play-over after the area's share of the page, except in timed play (mode 0), where only the
// renderer's play time ends the page.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

#include "player/controllers/contract/controller_environment.h"
#include "player/controllers/contract/thread_message_queue.h"
#include "player/controllers/contract/worker_thread.h"

namespace kav::controllers {

inline constexpr std::chrono::milliseconds kPlaceholderTick{200};

struct PlaceholderTiming {
    int32_t FPlaymode = 2;
    bool governing = false;  // the area's id is the page's governing area id
    int32_t FPlayTimeSet = 0;
    int32_t FZoneTimes = 1;
    int32_t FmainTimes = 1;
    int32_t areaNullTime = 5;
};

// Runs R by play mode: 0 the play time, 1 the governing or the main count, 2 the main count, else 0.
int32_t PlaceholderRunTimes(const PlaceholderTiming& t);
// Seconds per run U: "AreaNullTime" unless the play mode is 0, then 1.
int32_t PlaceholderSecondsPerRun(const PlaceholderTiming& t);
// Ticks per report: U x R x 5.
int32_t PlaceholderTicksPerRun(const PlaceholderTiming& t);

// The tick count of the placeholder loop. Tick answers what the tick does.
class PlaceholderCounter {
  public:
    enum class TickResult { Counted, PlayOver, Leave };
    explicit PlaceholderCounter(const PlaceholderTiming& t);
    // One tick: `takeLeave` takes a waiting leave message (asked only when the tick looks at the
    // queue); `paused` keeps the count.
    TickResult Tick(const std::function<bool()>& takeLeave, bool paused);
    int32_t count() const { return count_; }

  private:
    bool timed_;
    int32_t ticksPerRun_;
    int32_t count_ = 0;
};

// threadnullshow: ticks every 200 ms on the environment's clock; `onPlayOver` runs at each report;
// the leave message ends it, and so does a stop request. `onEnd` runs as it ends (the owner's
// fnullshowthread is cleared there).
class threadnullshow {
  public:
    threadnullshow(const ControllerEnvironment& env, const PlaceholderTiming& timing,
                   std::function<void()> onPlayOver, std::function<void()> onEnd);
    ~threadnullshow();
    threadnullshow(const threadnullshow&) = delete;
    threadnullshow& operator=(const threadnullshow&) = delete;

    void Start();
    // The thread's own queue (message kMsgLeavePlaceholder leaves the loop).
    ThreadMessageQueue& Queue() { return queue_; }
    bool pause() const { return f_pause.load(); }
    void set_pause(bool v) { f_pause = v; }
    bool Finished() const { return worker_.Finished(); }
    int32_t ticks() const { return ticks_.load(); }
    TWorkerThread& Worker() { return worker_; }

  private:
    void Execute(std::stop_token stop);

    const ControllerEnvironment& env_;
    PlaceholderTiming timing_;
    std::function<void()> onPlayOver_;
    std::function<void()> onEnd_;
    ThreadMessageQueue queue_;
    std::atomic<bool> f_pause{false};
    std::atomic<int32_t> ticks_{0};
    TWorkerThread worker_;
};

}  // namespace kav::controllers
