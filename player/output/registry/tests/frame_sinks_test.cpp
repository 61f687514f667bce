#include "player/output/registry/frame_sinks.h"

#include <gtest/gtest.h>

#include "player/output/capture/capture_sink.h"
#include "player/output/gigabit/gigabit_sink.h"
#include "player/output/monitor/monitor_sink.h"
#include "player/output/split/split_sink.h"
#include "player/output/window/play_window_sink.h"

namespace kav::output {
namespace {

class IdleFeed final : public GigabitFeed {
  public:
    bool Active() const override { return false; }
    void PutScreenFrame(int32_t, const BgraFrame&) override {
        ADD_FAILURE() << "an inactive output took a frame";
    }
    void RepeatScreenFrame(int32_t) override { ADD_FAILURE() << "an inactive output repeated a frame"; }
};

// The list's sink of that output, when it is of type T.
template <typename T>
const T* Made(const FrameSinkList& sinks, FrameOutputId output) {
    return dynamic_cast<const T*>(sinks.Sink(output));
}

TEST(FrameSinksTest, EveryOutputIsMadeAndTheGigabitOneOnlyWithAFeed) {
    const FrameSinkList without = MakeFrameSinks({2, nullptr});
    EXPECT_NE(Made<PlayWindowSink>(without, FrameOutputId::PlayWindow), nullptr);
    EXPECT_NE(Made<MonitorSink>(without, FrameOutputId::Monitor), nullptr);
    EXPECT_NE(Made<SplitSink>(without, FrameOutputId::Split), nullptr);
    EXPECT_NE(Made<CaptureSink>(without, FrameOutputId::Capture), nullptr);
    EXPECT_EQ(without.Sink(FrameOutputId::Gigabit), nullptr);

    IdleFeed feed;
    const FrameSinkList with = MakeFrameSinks({2, &feed});
    EXPECT_NE(Made<GigabitSink>(with, FrameOutputId::Gigabit), nullptr);
    // Only the play window takes frames before anything is opened, asked for or started.
    const FinishedFrame frame;
    EXPECT_EQ(with.Deliver(FrameStage::Presented, frame), 1);
    for (FrameStage stage :
         {FrameStage::Program, FrameStage::Composed, FrameStage::Unchanged, FrameStage::Shown})
        EXPECT_EQ(with.Deliver(stage, frame), 0);
}

// A command goes to the output of its id alone, and an output carries out only its own commands.
TEST(FrameSinksTest, CommandsReachTheOutputOfTheirIdOnly) {
    IdleFeed feed;
    bool playWindowHidden = false;
    FrameSinkContext context{2, &feed};
    context.readSplit = [] {
        kav::foundation::TScreenSplitShow split;
        split.splitcount = 2;
        split.splitactive = false;
        return split;
    };
    const FrameSinkList sinks = MakeFrameSinks(context);
    OutputScreen screen;
    screen.screen = 2;
    screen.underFrameLock = [](const std::function<void()>& change) { change(); };
    screen.hidePlayWindow = [&] { playWindowHidden = true; };

    struct Case {
        FrameOutputId output;
        OutputCommand command;
    };
    // Nothing to do: commands an output does not know, a monitor that is not open, split settings
    // that are not active.
    for (const Case& c :
         {Case{FrameOutputId::PlayWindow, OutputCommand::Open},
          Case{FrameOutputId::Gigabit, OutputCommand::Snapshot},
          Case{FrameOutputId::Capture, OutputCommand::Open},
          Case{FrameOutputId::Monitor, OutputCommand::Snapshot},
          Case{FrameOutputId::Monitor, OutputCommand::Close}, Case{FrameOutputId::Split, OutputCommand::Open},
          Case{FrameOutputId::Split, OutputCommand::Hide}, Case{FrameOutputId::Split, OutputCommand::Close}})
        EXPECT_FALSE(sinks.Control(c.output, c.command, screen))
            << static_cast<int>(c.output) << " " << static_cast<int>(c.command);
    EXPECT_FALSE(playWindowHidden);
    EXPECT_FALSE(sinks.IsOpen(FrameOutputId::Monitor));
    EXPECT_EQ(sinks.Deliver(FrameStage::Composed, FinishedFrame{}), 0);

    // A snapshot: the capture takes the next composed frame, and only that output does.
    EXPECT_TRUE(sinks.Control(FrameOutputId::Capture, OutputCommand::Snapshot, screen));
    EXPECT_EQ(sinks.Deliver(FrameStage::Composed, FinishedFrame{}), 1);
    EXPECT_EQ(sinks.Deliver(FrameStage::Shown, FinishedFrame{}), 0);
}

}  // namespace
}  // namespace kav::output
