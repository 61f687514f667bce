/*
 * Builds a screen's list of outputs by running each maker of a table in turn. Table order becomes
 * registration order, which is the order in which the list delivers a frame. A maker may return
 * null for an output the screen does not have, and the list leaves it out.
 */
#include "player/output/registry/frame_sinks.h"

#include <memory>

#include "player/output/capture/capture_sink.h"
#include "player/output/gigabit/gigabit_sink.h"
#include "player/output/monitor/monitor_sink.h"
#include "player/output/split/split_sink.h"
#include "player/output/window/play_window_sink.h"

namespace kav::output {

namespace {

using MakeSink = std::unique_ptr<FrameSink> (*)(const FrameSinkContext&);

// One line per frame output; each sink names its output by its id, which the renderer's commands for
// it address.
constexpr MakeSink kFrameOutputs[] = {
    [](const FrameSinkContext&) -> std::unique_ptr<FrameSink> { return std::make_unique<PlayWindowSink>(); },
    [](const FrameSinkContext&) -> std::unique_ptr<FrameSink> { return std::make_unique<MonitorSink>(); },
    [](const FrameSinkContext& c) -> std::unique_ptr<FrameSink> {
        // The reader is only handed on here; the sink calls it at each Open, so settings changed
        // between two plays are picked up.
        return std::make_unique<SplitSink>(c.readSplit);
    },
    [](const FrameSinkContext& c) -> std::unique_ptr<FrameSink> {
        return std::make_unique<CaptureSink>(c.screen);
    },
    [](const FrameSinkContext& c) -> std::unique_ptr<FrameSink> {
        // Tested before the feed is dereferenced below. Without a feed the list has no Gigabit
        // sink, and commands for that id return false.
        if (c.gigabit == nullptr) return nullptr;
        return std::make_unique<GigabitSink>(c.screen, *c.gigabit);
    },
};

}  // namespace

FrameSinkList MakeFrameSinks(const FrameSinkContext& context) {
    FrameSinkList sinks;
    for (MakeSink make : kFrameOutputs)
        sinks.Add(make(context));
    return sinks;
}

}  // namespace kav::output
