#pragma once
// The BMP capture as a frame output: a request (Ctrl+P, message 42775) takes the next composed frame of
// the screen, as the LED screen gets it, and saves it as "CapgibitCopyScreen<index>.bmp". Nothing is
// copied while no capture is asked for.
#include <atomic>
#include <cstdint>

#include "player/output/sink/frame_sink.h"

namespace kav::output {

class CaptureSink final : public FrameSink {
  public:
    explicit CaptureSink(int32_t screen) : screen_(screen) {}

    FrameOutputId Id() const override { return FrameOutputId::Capture; }
    bool Takes(FrameStage stage) const override { return stage == FrameStage::Composed; }
    bool Active() const override { return requested_; }
    // Play-window thread: copies the frame and has the GUI thread save it (saved here when there is
    // no application object).
    void Deliver(const FinishedFrame& frame) override;
    // Snapshot: the next composed frame is saved.
    bool Control(OutputCommand command, const OutputScreen& screen) override;

  private:
    const int32_t screen_;
    std::atomic<bool> requested_{false};
};

}  // namespace kav::output
