#include "player/output/sink/frame_sink_list.h"

#include <algorithm>

namespace kav::output {

void FrameSinkList::Add(std::unique_ptr<FrameSink> sink) {
    if (sink) sinks_.push_back(std::move(sink));
}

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

bool FrameSinkList::AnyActiveWithout(FrameStage stage, FrameStage other) const {
    return std::any_of(sinks_.begin(), sinks_.end(), [stage, other](const auto& sink) {
        return sink->Takes(stage) && !sink->Takes(other) && sink->Active();
    });
}

}  // namespace kav::output
