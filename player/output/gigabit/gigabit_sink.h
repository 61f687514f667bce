#pragma once
// The gigabit sender as a frame output: each composed frame of the screen is packed from the back
// buffer straight into the screen's row packets; a round that composed no frame sends the last one
// again, unless the sender no longer holds it (it asks for composed frames then).
#include <cstdint>

#include "player/output/gigabit/gigabit_feed.h"
#include "player/output/sink/frame_sink.h"

namespace kav::output {

class GigabitSink final : public FrameSink {
  public:
    GigabitSink(int32_t screen, GigabitFeed& feed) : screen_(screen), feed_(feed) {}

    FrameOutputId Id() const override { return FrameOutputId::Gigabit; }
    bool Takes(FrameStage stage) const override {
        return stage == FrameStage::Composed ||
               (stage == FrameStage::Unchanged && !feed_.NeedsComposedFrame(screen_));
    }
    bool Active() const override { return feed_.Active(); }
    void Deliver(const FinishedFrame& frame) override;

  private:
    const int32_t screen_;
    GigabitFeed& feed_;
};

}  // namespace kav::output
