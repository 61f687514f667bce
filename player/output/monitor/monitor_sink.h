#pragma once
// The monitor window as a frame output: while it is open it shows every frame as the play window
// shows it, scaled to the window. Open makes the window (once), Close closes it.
#include <atomic>
#include <memory>

#include "player/output/monitor/monitor_screen.h"
#include "player/output/sink/frame_sink.h"

namespace kav::output {

class MonitorSink final : public FrameSink {
  public:
    FrameOutputId Id() const override { return FrameOutputId::Monitor; }
    bool Takes(FrameStage stage) const override { return stage == FrameStage::Shown; }
    bool Active() const override { return monitor_ != nullptr; }
    void Deliver(const FinishedFrame& frame) override;
    // Open: false when the window is open already. Close: false when it was not open.
    bool Control(OutputCommand command, const OutputScreen& screen) override;
    bool IsOpen() const override { return open_; }

  private:
    // Under the frame lock; the window is made and closed by the main thread outside it.
    void Install(std::unique_ptr<TMonitorScreen> monitor);
    std::unique_ptr<TMonitorScreen> Take();

    // The frame lock's holder.
    std::unique_ptr<TMonitorScreen> monitor_;
    // Written under the frame lock, read by any thread.
    std::atomic<bool> open_{false};
};

}  // namespace kav::output
