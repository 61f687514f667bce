#pragma once
// The monitor window as a frame output: while it is open it shows every frame as the play window
// shows it, scaled to the window.
#include <atomic>
#include <memory>

#include "player/output/monitor/monitor_screen.h"
#include "player/output/sink/frame_sink.h"

namespace kav::output {

class MonitorSink final : public FrameSink {
  public:
    bool Takes(FrameStage stage) const override { return stage == FrameStage::Shown; }
    bool Active() const override { return monitor_ != nullptr; }
    void Deliver(const FinishedFrame& frame) override;

    // Install and Take under the frame lock; the window is made and closed by the main thread outside
    // it.
    void Install(std::unique_ptr<TMonitorScreen> monitor);
    std::unique_ptr<TMonitorScreen> Take();
    bool Has() const { return monitor_ != nullptr; }
    // Any thread.
    bool Open() const { return open_; }

  private:
    // The frame lock's holder.
    std::unique_ptr<TMonitorScreen> monitor_;
    // Written under the frame lock, read by any thread.
    std::atomic<bool> open_{false};
};

}  // namespace kav::output
