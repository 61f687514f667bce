// The capture frame image over recorded clips: YUYV rows and MJPEG pictures of the same scene give the
// same texture, a 4:3 frame in a 16:9 area lies between bars of the background colour, and the ideal
// rectangle for the sizes the image meets.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/d3d/software_device.h"
#include "platform/win/clock.h"
#include "player/controllers/capture/tests/clip_backend.h"
#include "player/controllers/capture/video_image.h"
#include "testing/temp_program_folder.h"
#include "testing/wait_until.h"

namespace kav::controllers {
namespace {

using namespace std::chrono_literals;

TEST(ComputeIdealRect, FitsTheFrameAndCentresIt) {
    const struct {
        int boxW, boxH, frameW, frameH;
        IdealRect rect;
    } cases[] = {
        {320, 120, 640, 480, {80, 0, 240, 120}},   // bars left and right
        {320, 480, 640, 480, {0, 120, 320, 360}},  // bars above and below
        {320, 240, 640, 480, {0, 0, 320, 240}},    // the same shape: no bars
        {320, 180, 640, 480, {40, 0, 280, 180}},   // 4:3 in 16:9
    };
    for (const auto& c : cases) {
        const IdealRect r = ComputeIdealRect(c.boxW, c.boxH, c.frameW, c.frameH);
        EXPECT_FLOAT_EQ(r.left, c.rect.left) << c.boxW << "x" << c.boxH;
        EXPECT_FLOAT_EQ(r.top, c.rect.top) << c.boxW << "x" << c.boxH;
        EXPECT_FLOAT_EQ(r.right, c.rect.right) << c.boxW << "x" << c.boxH;
        EXPECT_FLOAT_EQ(r.bottom, c.rect.bottom) << c.boxW << "x" << c.boxH;
    }
}

class ImageOverClip : public ::testing::Test {
  protected:
    // Starts an image of boxW x boxH over `clip` and answers the texture once frames have reached it.
    QImage Capture(const std::filesystem::path& clip, int boxW, int boxH, int32_t barColour = 0) {
        auto device = kav::d3d::SoftwareDevice::Create({400, 400, kav::d3d::Format::A8R8G8B8, nullptr});
        auto backend = std::make_shared<testing::ClipBackend>("Clip Camera", clip);
        TVideoImage image(backend, kav::win::SystemClock(), {});
        image.showleft = 10;
        image.showtop = 20;
        image.showright = 10 + boxW;
        image.showbottom = 20 + boxH;
        image.showbackcolor = barColour;
        if (image.VideoStart("Clip Camera", "", false, device) != 0) return {};
        kav::testing::WaitUntil([&] { return image.FramesShown() >= 3; }, kav::testing::kWaitLimit, 5ms);
        EXPECT_GE(image.FramesShown(), 3);
        EXPECT_EQ(image.FramesSkipped(), 0);
        const auto texture = image.getcurtexture();
        if (!texture) return {};
        EXPECT_EQ(texture->width(), boxW);
        EXPECT_EQ(texture->height(), boxH);
        image.VideoStop();
        QImage picture(boxW, boxH, QImage::Format_RGB32);
        auto locked = texture->Lock();
        for (int y = 0; y < boxH; ++y)
            for (int x = 0; x < boxW; ++x)
                picture.setPixel(x, y, locked.Row(y)[x] | 0xFF000000u);
        return picture;
    }

    static int Distance(QRgb a, QRgb b) {
        return std::max(
            {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    }

    kav::testing::TempDir dir_;
};

TEST_F(ImageOverClip, YuyvAndMjpegGiveTheSamePicture) {
    ASSERT_TRUE(testing::MakeClip(dir_ / "yuyv.nut", "yuyv"));
    ASSERT_TRUE(testing::MakeClip(dir_ / "mjpeg.avi", "mjpeg"));
    const QImage yuyv = Capture(dir_ / "yuyv.nut", 320, 240);
    const QImage mjpeg = Capture(dir_ / "mjpeg.avi", 320, 240);
    ASSERT_FALSE(yuyv.isNull());
    ASSERT_FALSE(mjpeg.isNull());
    // Points inside each quadrant, away from its edges.
    const QPoint points[] = {{40, 40},  {120, 100}, {200, 40},  {280, 100},
                             {40, 140}, {120, 200}, {200, 140}, {280, 200}};
    for (const QPoint p : points) {
        const int quadrant = (p.x() >= 160 ? 1 : 0) + (p.y() >= 120 ? 2 : 0);
        EXPECT_LE(Distance(yuyv.pixel(p), mjpeg.pixel(p)), 2) << p.x() << "," << p.y();
        // And both show the scene's colour (within the YUV round trip).
        EXPECT_LE(Distance(yuyv.pixel(p), testing::kQuadrants[quadrant] | 0xFF000000u), 6)
            << p.x() << "," << p.y();
    }
}

TEST_F(ImageOverClip, AFourThreeFrameInASixteenNineAreaHasBarsOfTheBackgroundColour) {
    ASSERT_TRUE(testing::MakeClip(dir_ / "yuyv.nut", "yuyv"));
    const int32_t barColour = 0x00336699;  // 0x00BBGGRR: red 0x99, green 0x66, blue 0x33
    const QImage picture = Capture(dir_ / "yuyv.nut", 320, 180, barColour);
    ASSERT_FALSE(picture.isNull());
    const QRgb bar = qRgb(0x99, 0x66, 0x33);
    for (const QPoint p : {QPoint(0, 0), QPoint(39, 90), QPoint(280, 0), QPoint(319, 179)})
        EXPECT_EQ(picture.pixel(p), bar) << p.x() << "," << p.y();
    // The frame fills (40, 0)-(280, 180): its quadrants meet at (160, 90).
    const struct {
        QPoint p;
        int quadrant;
    } inside[] = {{{60, 20}, 0}, {{260, 20}, 1}, {{60, 160}, 2}, {{260, 160}, 3}};
    for (const auto& c : inside)
        EXPECT_LE(Distance(picture.pixel(c.p), testing::kQuadrants[c.quadrant] | 0xFF000000u), 6)
            << c.p.x() << "," << c.p.y();
}

TEST_F(ImageOverClip, FramesPerSecondComesFromEveryThirtiethFrame) {
    ASSERT_TRUE(testing::MakeClip(dir_ / "yuyv.nut", "yuyv"));
    auto device = kav::d3d::SoftwareDevice::Create({100, 100, kav::d3d::Format::A8R8G8B8, nullptr});
    auto backend = std::make_shared<testing::ClipBackend>("Clip Camera", dir_ / "yuyv.nut");
    // Only the stream sleeps on this clock: 40 ms per frame of the 25-per-second clip.
    kav::win::ManualClock clock;
    TVideoImage image(backend, clock, {});
    image.showright = 64;
    image.showbottom = 48;
    ASSERT_EQ(image.VideoStart("Clip Camera", "", false, device), 0);
    kav::testing::WaitUntil([&] { return image.FrameCount() >= 61; }, kav::testing::kWaitLimit, 1ms);
    ASSERT_GE(image.FrameCount(), 61);
    // The first 30-frame mark only stores its time; the second gives 30 frames in 1.2 s.
    EXPECT_DOUBLE_EQ(image.FramesPerSecond(), 25.0);
    image.VideoStop();
    EXPECT_DOUBLE_EQ(image.FramesPerSecond(), 0.0);
}

// A manual clock whose sleeps also run a hook on the sleeping thread: the stream sleeps one frame
// period after each frame, so the hook runs between two frames.
class HookedClock final : public kav::win::Clock {
  public:
    WallTime Now() const override { return inner_.Now(); }
    std::chrono::steady_clock::time_point Steady() const override { return inner_.Steady(); }
    bool SleepFor(Duration d, std::stop_token stop = {}) override {
        const bool slept = inner_.SleepFor(d, stop);
        if (afterSleep) afterSleep();
        return slept;
    }
    bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable_any& cv, Duration timeout,
                 const std::function<bool()>& ready, std::stop_token stop = {}) override {
        return inner_.WaitFor(lock, cv, timeout, ready, stop);
    }
    void Advance(Duration d) { inner_.Advance(d); }
    std::function<void()> afterSleep;  // set before the stream starts

  private:
    kav::win::ManualClock inner_;
};

// Frames are dropped and counted while the user interface has not been idle for over a second. The
// stream paces itself on the clock (40 ms a frame); the interface was idle 1.5 s before the start, and
// then, when `idleFrames` is not 0, at the start and after each of the first `idleFrames` frames.
TEST_F(ImageOverClip, FramesAreDroppedWhileTheUserInterfaceIsBusy) {
    ASSERT_TRUE(testing::MakeClip(dir_ / "yuyv.nut", "yuyv"));
    const struct {
        const char* label;
        int idleFrames;
        int shown;
    } cases[] = {
        // Idle 1.5 s before the start and never again: no frame reaches the texture.
        {"busy from the start", 0, 0},
        // Last idle right after frame 20, when frame 21 is 40 ms away: frames up to 1000 ms after
        // that, 21 to 45, are shown too, and every later one is dropped.
        {"busy after twenty frames", 20, 45},
    };
    for (const auto& c : cases) {
        auto device = kav::d3d::SoftwareDevice::Create({100, 100, kav::d3d::Format::A8R8G8B8, nullptr});
        auto backend = std::make_shared<testing::ClipBackend>("Clip Camera", dir_ / "yuyv.nut");
        HookedClock clock;
        auto idle = std::make_shared<UiIdleTick>(clock);
        clock.Advance(1500ms);
        TVideoImage image(backend, clock, {}, idle);
        if (c.idleFrames > 0) idle->Stamp();
        clock.afterSleep = [&] {
            if (image.FrameCount() < c.idleFrames) idle->Stamp();
        };
        image.showright = 64;
        image.showbottom = 48;
        ASSERT_EQ(image.VideoStart("Clip Camera", "", false, device), 0) << c.label;
        kav::testing::WaitUntil([&] { return image.FrameCount() >= 60; }, kav::testing::kWaitLimit, 1ms);
        image.VideoStop();
        ASSERT_GE(image.FrameCount(), 60) << c.label;
        EXPECT_EQ(image.FramesShown(), c.shown) << c.label;
        EXPECT_EQ(image.FramesSkipped(), image.FrameCount() - c.shown) << c.label;
    }
}

TEST_F(ImageOverClip, AMissingDeviceFailsTheStart) {
    auto device = kav::d3d::SoftwareDevice::Create({100, 100, kav::d3d::Format::A8R8G8B8, nullptr});
    auto backend = std::make_shared<testing::ClipBackend>("Clip Camera", dir_ / "absent.nut");
    TVideoImage image(backend, kav::win::SystemClock(), {});
    image.showright = 64;
    image.showbottom = 48;
    EXPECT_EQ(image.VideoStart("Clip Camera", "", false, device), 1);
    EXPECT_FALSE(image.VideoRunning());
    EXPECT_EQ(image.getcurtexture(), nullptr);
    EXPECT_EQ(image.VideoStart("Other Camera", "", false, device), 1);
}

}  // namespace
}  // namespace kav::controllers
