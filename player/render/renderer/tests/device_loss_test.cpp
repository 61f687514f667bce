/*
 * Drives TPlayD3DRender on a software device through lost-device rounds and checks what is logged,
 * rebuilt and presented. A test fills the play state under LockFrame, raises the loss on the
 * device and steps the renderer with RunFrames, so each step of the recovery can be checked
 * between rounds. Controllers write their callbacks into a shared list, and the log capture counts
 * the renderer's own lines. The cases cover a loss during play, one outside play with canvas
 * painters set, and one while the picture of the free state is shown.
 */
#include <gtest/gtest.h>

#include "platform/d3d/software_device.h"
#include "player/render/renderer/play_d3d_render.h"
#include "player/render/renderer/tests/renderer_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::render {
namespace {

using testing::Args;
using testing::CapturedLog;
using testing::FakeController;
using testing::RunFrames;

class DeviceLossTest : public ::testing::Test {
  protected:
    RendererEnvironment Env() {
        RendererEnvironment env;
        env.output = RendererOutput::Image;
        env.logger = log_.logger;
        // Turns on the border that blackens the outer ring of the frame; the pixel checks after a
        // rebuild rely on it.
        env.settings.ledbadborder = true;
        return env;
    }
    kav::testing::TempProgramFolder folder_;
    CapturedLog log_;
};

TEST_F(DeviceLossTest, EachLossLogsItsTwoLinesOnceAndRebuildsEverything) {
    TPlayD3DRender r(Args(0, 0, 0, 8, 4), Env());
    // The loss is raised on the software device itself, so the renderer's device is cast back to
    // that type; a null here would mean another kind of device was made.
    auto device = std::dynamic_pointer_cast<kav::d3d::SoftwareDevice>(r.getd3ddevice());
    ASSERT_NE(device, nullptr);
    auto calls = std::make_shared<std::vector<std::string>>();
    {
        auto lock = r.LockFrame();
        r.PlayState().FCommPlayCtrlList = {std::make_shared<FakeController>("6", 0xFFFF0000, device, calls)};
        // The controller is shown twice: it is released and rebuilt once per entry.
        r.PlayState().playelements = {{0, -1, 0, 0, 2, 2}, {0, 0, 4, 0, 2, 2}};
        r.PlayState().bstartplay = true;
    }
    r.set_fplaymode(1);
    RunFrames(r, 1);
    // Baseline for the counts below, taken after one good frame so that the loop measures only
    // what the losses add.
    const int presented = r.ImageOutput()->PresentCount();

    // The second pass shows that the state kept for a loss is cleared by the recovery: its log
    // lines must appear again, once per loss.
    for (int loss = 1; loss <= 2; ++loss) {
        const auto quad = r.g_final_image();
        const auto normal = r.g_final_normal_image();
        calls->clear();
        // With false the device stays lost until MakeResettable is called, which holds the
        // renderer in the lost state for the three rounds that follow.
        device->RaiseDeviceLost(false);
        RunFrames(r, 3);
        EXPECT_TRUE(r.g_devicelost());
        EXPECT_EQ(log_.Count("devicelost start....."), loss);
        // The three lost rounds present nothing. For loss 1 the count is still the baseline; for
        // loss 2 it is one higher, from the frame drawn at the end of the first pass.
        EXPECT_EQ(r.ImageOutput()->PresentCount(), presented + loss - 1);
        device->MakeResettable();
        RunFrames(r, 1);  // release, reset, rebuild
        EXPECT_FALSE(r.g_devicelost());
        EXPECT_EQ(log_.Count("devicelost reset ok ....."), loss);
        EXPECT_NE(r.g_final_image(), nullptr);
        EXPECT_NE(r.g_final_image(), quad);
        EXPECT_NE(r.g_final_normal_image(), normal);
        // One controller with two entries gets two calls of each kind, and both releases come
        // before the first rebuild.
        EXPECT_EQ(*calls, (std::vector<std::string>{"6:ondevicelost", "6:ondevicelost", "6:ondevicereset",
                                                    "6:ondevicereset"}));
        // Dropped so that the next pass of the loop starts from an empty list, whatever the
        // drawing below adds.
        calls->clear();
        RunFrames(r, 1);  // drawn again on the rebuilt objects
        // The screen-edge border is rebuilt too: the outer ring is black.
        EXPECT_EQ(r.ImageOutput()->LastFrame().pixel(0, 0), 0xFF000000u);
        // Only one present was added since the loss was raised, so the round that did the reset
        // presented nothing and this one did.
        EXPECT_EQ(r.ImageOutput()->PresentCount(), presented + loss);
        // The entries cover x 0 to 1 and 4 to 5 in rows 0 and 1. Row 0 and column 0 lie under the
        // border, so (1, 1) and (5, 1) are pixels where the red must still show.
        EXPECT_EQ(r.ImageOutput()->LastFrame().pixel(1, 1), 0xFFFF0000u);
        EXPECT_EQ(r.ImageOutput()->LastFrame().pixel(5, 1), 0xFFFF0000u);
    }
    EXPECT_EQ(log_.Count("devicelost need restart ....."), 0);
}

TEST_F(DeviceLossTest, EditCanvasLossDoesNotTouchControllers) {
    TPlayD3DRender r(Args(0, 0, 0, 8, 4), Env());
    auto device = std::dynamic_pointer_cast<kav::d3d::SoftwareDevice>(r.getd3ddevice());
    auto calls = std::make_shared<std::vector<std::string>>();
    int canvasLost = 0;
    int canvasReset = 0;
    CanvasPainters painters;
    painters.devicelost = [&] { ++canvasLost; };
    painters.devicereset = [&] { ++canvasReset; };
    r.SetCanvasPainters(painters);
    {
        auto lock = r.LockFrame();
        r.PlayState().FCommPlayCtrlList = {std::make_shared<FakeController>("6", 0xFFFF0000, device, calls)};
        r.PlayState().playelements = {{0, -1, 0, 0, 2, 2}};
    }
    // With true the device can be reset straight away, so a single round both finds the loss and
    // recovers from it.
    device->RaiseDeviceLost(true);
    RunFrames(r, 1);
    EXPECT_EQ(canvasLost, 1);
    EXPECT_EQ(canvasReset, 1);
    // The controller is in the list and has an entry, yet it gets no call: fplaymode was not set
    // to 1, so only the painters' two callbacks run, once each.
    EXPECT_TRUE(calls->empty());
    EXPECT_EQ(log_.Count("devicelost reset ok ....."), 1);
    // Answered "not reset" at once: the start was never seen.
    EXPECT_EQ(log_.Count("devicelost start....."), 0);
}

}  // namespace
}  // namespace kav::render

#include <QImage>

#include "platform/d3d/d3dx.h"

namespace kav::render {
namespace {

TEST(NullProgramTest, PictureShowsInTheFreeStateAndAgainAfterALoss) {
    kav::testing::TempProgramFolder folder;
    RendererEnvironment env;
    env.output = RendererOutput::Image;
    env.settings.nullprobk = true;
    TPlayD3DRender r(testing::Args(0, 0, 0, 8, 4), env);
    auto device = std::dynamic_pointer_cast<kav::d3d::SoftwareDevice>(r.getd3ddevice());
    QImage picture(8, 4, QImage::Format_ARGB32_Premultiplied);
    picture.fill(0xFF00FF00u);
    std::shared_ptr<kav::d3d::Texture> texture;
    // In Direct3D 9 a managed texture survives a device reset, so the same texture can be shown
    // after the loss without being loaded again.
    ASSERT_EQ(kav::d3d::CreateTextureFromImage(*device, picture, kav::d3d::Pool::Managed, texture),
              kav::d3d::kOk);
    {
        auto lock = r.LockFrame();
        r.PlayState().bstartplay = true;
        r.PlayState().gshowfreepro = true;
        r.PlayState().g_nullpro_Texture = texture;
    }
    // Called once only. The check after the loss therefore also shows that the renderer brings
    // back whatever it needs to draw the picture.
    r.makenullproquad();
    r.set_fplaymode(1);
    testing::RunFrames(r, 1);
    EXPECT_EQ(r.ImageOutput()->LastFrame().pixel(3, 2), 0xFF00FF00u);

    device->RaiseDeviceLost(true);
    testing::RunFrames(r, 2);  // reset, then a frame
    EXPECT_EQ(r.ImageOutput()->LastFrame().pixel(3, 2), 0xFF00FF00u);

    // The setting turned off while playing: the next frame leaves the picture out.
    RendererSettings off = r.Settings();
    off.nullprobk = false;
    r.UpdateSettings(off);
    testing::RunFrames(r, 1);
    // There are no controllers in the play state, so without the picture the frame is plain black.
    EXPECT_EQ(r.ImageOutput()->LastFrame().pixel(3, 2), 0xFF000000u);
}

}  // namespace
}  // namespace kav::render
