#pragma once
// The play window as a frame output: the finished frame is presented through the screen's swap chain,
// whose presenter hands it to the play window; a still frame (the one presented before) is not.
#include "player/output/sink/frame_sink.h"

namespace kav::output {

class PlayWindowSink final : public FrameSink {
  public:
    FrameOutputId Id() const override { return FrameOutputId::PlayWindow; }
    bool Takes(FrameStage stage) const override { return stage == FrameStage::Presented; }
    bool Active() const override { return true; }
    void Deliver(const FinishedFrame& frame) override;
};

}  // namespace kav::output
