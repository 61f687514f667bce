#include "player/output/gigabit/gigabit_sink.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/d3d/surface.h"
#include "player/output/sink/frame_sink_list.h"

namespace kav::output {
namespace {

// Packs what it is given, as the sender would, and counts the repeats.
class RecordingFeed final : public GigabitFeed {
  public:
    bool active = true;
    bool needsComposed = false;
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> frames;
    std::vector<int32_t> repeats;

    bool Active() const override { return active; }
    void PutScreenFrame(int32_t screen, const BgraFrame& frame) override {
        std::vector<uint8_t> rgb(frame.RgbBytes());
        ASSERT_TRUE(PackRgb(frame, rgb));
        frames.push_back({screen, std::move(rgb)});
    }
    void RepeatScreenFrame(int32_t screen) override { repeats.push_back(screen); }
    bool NeedsComposedFrame(int32_t) const override { return needsComposed; }
};

TEST(GigabitSinkTest, ComposedFrameGoesOverWithItsPendingFillAndUnchangedRoundsRepeat) {
    RecordingFeed feed;
    FrameSinkList sinks;
    sinks.Add(std::make_unique<GigabitSink>(3, feed));
    auto surface = std::make_shared<kav::d3d::Surface>(
        2, 1, kav::d3d::Format::X8R8G8B8, kav::d3d::Pool::Default, kav::d3d::kUsageRenderTarget, 0);
    {
        std::lock_guard lock(surface->mutex());
        surface->Row(0)[0] = 0xFF102030u;
        surface->Row(0)[1] = 0xFF405060u;
        // The device has not yet written this fill of the second pixel: the sender must see it.
        surface->DeferFill({{1, 0, 2, 1}, 0x00A0B0C0u});
    }
    FinishedFrame frame;
    frame.screen = 3;
    frame.backBuffer = surface;

    EXPECT_EQ(sinks.Deliver(FrameStage::Shown, frame), 0);
    EXPECT_EQ(sinks.Deliver(FrameStage::Composed, frame), 1);
    ASSERT_EQ(feed.frames.size(), 1u);
    EXPECT_EQ(feed.frames[0].first, 3);
    EXPECT_EQ(feed.frames[0].second, (std::vector<uint8_t>{0x10, 0x20, 0x30, 0xA0, 0xB0, 0xC0}));

    EXPECT_EQ(sinks.Deliver(FrameStage::Unchanged, FinishedFrame{}), 1);
    EXPECT_EQ(feed.repeats, std::vector<int32_t>{3});

    feed.active = false;
    EXPECT_FALSE(sinks.AnyActive(FrameStage::Composed));
    EXPECT_EQ(sinks.Deliver(FrameStage::Composed, frame), 0);
    EXPECT_EQ(feed.frames.size(), 1u);
}

// When the sender no longer holds the screen's last frame (it was delivered while the adapter had no
// link), the sink takes no round without a composed frame: the renderer, which composes a still frame
// only for outputs that take such rounds, draws the next frame in full.
TEST(GigabitSinkTest, ASenderWithoutTheLastFrameTakesOnlyComposedFrames) {
    RecordingFeed feed;
    FrameSinkList sinks;
    sinks.Add(std::make_unique<GigabitSink>(0, feed));
    EXPECT_FALSE(sinks.AnyActiveWithout(FrameStage::Composed, FrameStage::Unchanged));
    feed.needsComposed = true;
    EXPECT_TRUE(sinks.AnyActiveWithout(FrameStage::Composed, FrameStage::Unchanged));
    EXPECT_EQ(sinks.Deliver(FrameStage::Unchanged, FinishedFrame{}), 0);
    EXPECT_TRUE(feed.repeats.empty());
}

}  // namespace
}  // namespace kav::output
