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
    // The sink of that type, or null.
    template <typename T>
    T* Find() const {
        for (const auto& sink : sinks_) {
            if (auto* found = dynamic_cast<T*>(sink.get())) return found;
        }
        return nullptr;
    }

  private:
    std::vector<std::unique_ptr<FrameSink>> sinks_;
};

}  // namespace kav::output
