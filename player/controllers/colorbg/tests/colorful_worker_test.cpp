// The colourful background worker on a software device and a test clock: the random choice, frames
// copied into the owner's texture at the speed table's interval, pause, and the screen's stop flag.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/d3d/software_device.h"
#include "platform/win/clock.h"
#include "player/controllers/colorbg/threadcolorfulbk.h"
#include "testing/wait_until.h"

namespace kav::controllers {
namespace {

using namespace std::chrono_literals;

class FixedRandom final : public kav::foundation::RandomSource {
  public:
    explicit FixedRandom(bool highest) : highest_(highest) {}
    int RandomRange(int from, int to) override {
        from_ = from;
        to_ = to;
        return highest_ ? to - 1 : from;
    }
    int from_ = 0, to_ = 0;

  private:
    bool highest_;
};

bool Eventually(const std::function<bool()>& ready) {
    return kav::testing::WaitUntil(ready, kav::testing::kWaitLimit, 1ms);
}

TEST(ColorfulRandom, NeverPicksTheLastEffect) {
    FixedRandom highest(true), lowest(false);
    EXPECT_EQ(ChooseColorfulEffect(1, 0, highest), 20);
    EXPECT_EQ(highest.from_, 2);
    EXPECT_EQ(ChooseColorfulEffect(1, 0, lowest), 2);
    EXPECT_EQ(ChooseColorfulEffect(4, 2, lowest), 7);
}

struct WorkerRig {
    WorkerRig() {
        env.clock = &clock;
        env.stopFlags = &flags;
        device = kav::d3d::SoftwareDevice::Create({64, 64, kav::d3d::Format::A8R8G8B8, nullptr});
        target = std::make_shared<ColorfulTarget>();
        target->Create(*device, 40, 20);
    }
    kav::win::ManualClock clock;
    PlayStopFlags flags{1};
    ControllerEnvironment env;
    std::shared_ptr<kav::d3d::SoftwareDevice> device;
    std::shared_ptr<ColorfulTarget> target;
};

TEST(ColorfulWorker, CopiesFramesAtTheSpeedTablesInterval) {
    WorkerRig rig;
    threadcolorfulbk worker(rig.env, 0, rig.device, rig.target, {40, 20, 0, 0, 2, 1});
    worker.Start();
    ASSERT_TRUE(Eventually([&] { return worker.framesDrawn() >= 20; }));
    // The stop flag ends drawing without touching the test clock; stopping the thread first would
    // advance the shared clock while a frame is in flight.
    rig.flags.Set(0, true);
    ASSERT_TRUE(Eventually([&] { return worker.over(); }));
    const int frames = worker.framesDrawn();
    EXPECT_EQ(worker.FGradientSpeed(), 24);
    // Speed index 1: a frame every 24 ms of the clock.
    EXPECT_LE(worker.maxTickDeviationMs(), 2);
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(rig.clock.slept()).count(),
              static_cast<int64_t>(frames - 1) * 24);
    // The texture holds the last frame drawn.
    ColorfulAnimation reference(2, 0, 40, 20);
    for (int i = 1; i < frames; ++i)
        reference.Step();
    const QImage last = reference.Draw();
    auto locked = rig.target->texture()->Lock();
    for (const QPoint p : {QPoint(0, 0), QPoint(20, 10), QPoint(39, 19)})
        EXPECT_EQ(locked.Row(p.y())[p.x()] & 0xFFFFFFu, last.pixel(p) & 0xFFFFFFu) << p.x() << "," << p.y();
    worker.Stop();
}

TEST(ColorfulWorker, PausedDrawsNothingAndTheStopFlagEndsDrawingForGood) {
    WorkerRig rig;
    threadcolorfulbk worker(rig.env, 0, rig.device, rig.target, {40, 20, 0, 0, 4, 0});
    worker.set_pause(true);
    worker.Start();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(worker.framesDrawn(), 0);
    worker.set_pause(false);
    ASSERT_TRUE(Eventually([&] { return worker.framesDrawn() > 3; }));
    EXPECT_EQ(worker.fradominEffection(), 4);
    rig.flags.Set(0, true);
    ASSERT_TRUE(Eventually([&] { return worker.over(); }));
    const int frames = worker.framesDrawn();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(worker.framesDrawn(), frames);
    // The owner may release its texture at any time; the worker then copies nothing.
    rig.target->Release();
    worker.Stop();
}

}  // namespace
}  // namespace kav::controllers
