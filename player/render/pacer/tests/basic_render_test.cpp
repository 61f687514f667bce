/*
 * Checks the pacer in two ways: by calling Tick directly and counting the frames of two renderers,
 * and by running its thread on a manual clock and comparing the total sleep with the number of
 * ticks. Neither test depends on the length of a period in real time.
 */
#include "player/render/pacer/basic_render.h"

#include <gtest/gtest.h>

#include "platform/d3d/software_device.h"
#include "player/render/renderer/play_d3d_render.h"
#include "testing/temp_program_folder.h"

namespace kav::render {
namespace {

RendererCreateArgs Args(int id) {
    RendererCreateArgs a;
    a.id = id;
    a.showrect = {0, 0, 8, 4};
    return a;
}

RendererEnvironment Env() {
    RendererEnvironment env;
    env.output = RendererOutput::Image;
    return env;
}

// Passes an empty call through each renderer's play thread; the tests do this after a signalling
// tick and before they read frame counts.
void Settle(TPlayFormList& list) {
    list.ForEachForm([](TPlayD3DRender& r) { r.RunOnPlayThread([] {}); });
}

TEST(BasicRenderTest, EachTickReleasesOneFrameOfEveryRendererAndNoneWhileTheDeviceIsLost) {
    kav::testing::TempProgramFolder folder;
    TPlayFormList list;
    list.AddForm_d3d(std::make_unique<TPlayD3DRender>(Args(0), Env()));
    list.AddForm_d3d(std::make_unique<TPlayD3DRender>(Args(1), Env()));
    kav::win::ManualClock clock;
    TBasicRender pacer(list, {}, clock);
    // No device was passed in, so the pacer made its own software device, which the test can
    // switch to lost.
    auto device = std::dynamic_pointer_cast<kav::d3d::SoftwareDevice>(pacer.device());
    ASSERT_NE(device, nullptr);

    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pacer.Tick(), 2);
        Settle(list);
    }
    EXPECT_EQ(list.GetForm_d3d(0)->FrameCount(), 3);
    EXPECT_EQ(list.GetForm_d3d(1)->FrameCount(), 3);

    // The two ticks on the lost device add no frame, so the count goes from 3 to 4 with the tick
    // that resets it.
    device->RaiseDeviceLost(false);
    EXPECT_EQ(pacer.Tick(), 0);
    EXPECT_EQ(pacer.Tick(), 0);
    device->MakeResettable();
    EXPECT_EQ(pacer.Tick(), 2);  // reset, then signalled again
    Settle(list);
    EXPECT_EQ(list.GetForm_d3d(0)->FrameCount(), 4);
}

TEST(BasicRenderTest, ThreadTicksAtThePeriodOfItsClock) {
    TPlayFormList list;
    kav::win::ManualClock clock;
    TBasicRender pacer(list, {std::chrono::milliseconds(40), 0}, clock);
    pacer.Start();
    while (pacer.Ticks() < 10)
        std::this_thread::yield();
    pacer.Stop();
    const uint64_t ticks = pacer.Ticks();
    // Every tick but possibly the last was followed by one period of sleep.
    const auto slept = std::chrono::duration_cast<std::chrono::milliseconds>(clock.slept()).count();
    // With 10 ticks the sleep must total 360 to 400 ms. The count is read after Stop, when no
    // further tick can change it.
    EXPECT_GE(slept, static_cast<int64_t>((ticks - 1) * 40));
    EXPECT_LE(slept, static_cast<int64_t>(ticks * 40));
}

}  // namespace
}  // namespace kav::render
