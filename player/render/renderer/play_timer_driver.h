#pragma once
// A timer of the main thread that follows a playback timer record: running while the record is
// enabled with an interval, restarted for a full interval whenever the record was started again.
// It is held while its handler runs; the caller follows the record again afterwards.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "player/render/playback/playback_hooks.h"

class QTimer;

namespace kav::render {

class PlayTimerDriver {
  public:
    explicit PlayTimerDriver(std::function<void()> onTimer);
    ~PlayTimerDriver();
    PlayTimerDriver(const PlayTimerDriver&) = delete;
    PlayTimerDriver& operator=(const PlayTimerDriver&) = delete;

    // Starts, restarts or stops the timer as the record says.
    void Follow(const kav::render::playback::PlayTimer& record);
    void Stop();
    bool Active() const;
    std::chrono::milliseconds Interval() const;
    // Runs the timer's handler as a time-out does (nothing while the timer is stopped).
    void Fire();

  private:
    std::function<void()> onTimer_;
    std::unique_ptr<QTimer> timer_;
    uint32_t seenStarts_ = 0;
};

}  // namespace kav::render
