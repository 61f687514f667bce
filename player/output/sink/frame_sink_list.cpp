/*
 * Routes frames and commands to a screen's sinks. Frames go by stage to each sink that takes that
 * stage and is active, while commands and window queries go by id to a single sink. An id with no
 * sink gives null or false, so callers need not know which outputs were made.
 */
#include "player/output/sink/frame_sink_list.h"

#include <algorithm>

namespace kav::output {

void FrameSinkList::Add(std::unique_ptr<FrameSink> sink) {
    // Dropping null here is what lets the loops below dereference every entry unchecked.
    if (sink) sinks_.push_back(std::move(sink));
}

// The frame is taken by value, so the stage is set on a copy and whatever stage the caller had
// filled in is overwritten.
int FrameSinkList::Deliver(FrameStage stage, FinishedFrame frame) const {
    frame.stage = stage;
    int taken = 0;
    for (const auto& sink : sinks_) {
        if (!sink->Takes(stage) || !sink->Active()) continue;
        sink->Deliver(frame);
        ++taken;
    }
    return taken;
}

bool FrameSinkList::AnyActive(FrameStage stage) const {
    return std::any_of(sinks_.begin(), sinks_.end(),
                       [stage](const auto& sink) { return sink->Takes(stage) && sink->Active(); });
}

// With Composed and Unchanged, a sink taking both does not count, but an active one taking only
// Composed does.
bool FrameSinkList::AnyActiveWithout(FrameStage stage, FrameStage other) const {
    return std::any_of(sinks_.begin(), sinks_.end(), [stage, other](const auto& sink) {
        return sink->Takes(stage) && !sink->Takes(other) && sink->Active();
    });
}

// With two sinks of the same id, the first one registered would be found.
FrameSink* FrameSinkList::Of(FrameOutputId output) const {
    const auto found = std::find_if(sinks_.begin(), sinks_.end(),
                                    [output](const auto& sink) { return sink->Id() == output; });
    return found == sinks_.end() ? nullptr : found->get();
}

const FrameSink* FrameSinkList::Sink(FrameOutputId output) const {
    return Of(output);
}

bool FrameSinkList::Control(FrameOutputId output, OutputCommand command, const OutputScreen& screen) const {
    FrameSink* sink = Of(output);
    return sink != nullptr && sink->Control(command, screen);
}

bool FrameSinkList::IsOpen(FrameOutputId output) const {
    const FrameSink* sink = Sink(output);
    return sink != nullptr && sink->IsOpen();
}

}  // namespace kav::output
