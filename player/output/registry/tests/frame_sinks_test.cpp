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

TEST(FrameSinksTest, EveryOutputIsMadeAndTheGigabitOneOnlyWithAFeed) {
    const FrameSinkList without = MakeFrameSinks({2, nullptr});
    EXPECT_NE(without.Find<PlayWindowSink>(), nullptr);
    EXPECT_NE(without.Find<MonitorSink>(), nullptr);
    EXPECT_NE(without.Find<SplitSink>(), nullptr);
    EXPECT_NE(without.Find<CaptureSink>(), nullptr);
    EXPECT_EQ(without.Find<GigabitSink>(), nullptr);

    IdleFeed feed;
    const FrameSinkList with = MakeFrameSinks({2, &feed});
    EXPECT_NE(with.Find<GigabitSink>(), nullptr);
    // Only the play window takes frames before anything is opened, asked for or started.
    const FinishedFrame frame;
    EXPECT_EQ(with.Deliver(FrameStage::Presented, frame), 1);
    for (FrameStage stage :
         {FrameStage::Program, FrameStage::Composed, FrameStage::Unchanged, FrameStage::Shown})
        EXPECT_EQ(with.Deliver(stage, frame), 0);
}

}  // namespace
}  // namespace kav::output
