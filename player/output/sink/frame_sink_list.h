#pragma once
// The sinks of one screen, in registration order. Made before the play-window thread starts and not
// changed afterwards; each sink guards its own state.
#include <memory>
#include <vector>

#include "player/output/sink/frame_sink.h"

namespace kav::output {

class FrameSinkList {
  public:
    void Add(std::unique_ptr<FrameSink> sink);
    // Hands `frame` to every active sink of `stage`; returns how many took it.
    int Deliver(FrameStage stage, FinishedFrame frame) const;
    // Some sink of `stage` is active.
    bool AnyActive(FrameStage stage) const;
    // Some active sink takes `stage` but not `other` (a sink that needs the frame composed when it
    // would otherwise be told it is unchanged).
    bool AnyActiveWithout(FrameStage stage, FrameStage other) const;
    // The sink of that output, or null.
    const FrameSink* Sink(FrameOutputId output) const;
    // Main thread: passes the command to the sink of that output; false when there is none or it had
    // nothing to do.
    bool Control(FrameOutputId output, OutputCommand command, const OutputScreen& screen) const;
    // The sink of that output has its windows open.
    bool IsOpen(FrameOutputId output) const;

  private:
    FrameSink* Of(FrameOutputId output) const;

    std::vector<std::unique_ptr<FrameSink>> sinks_;
};

}  // namespace kav::output
