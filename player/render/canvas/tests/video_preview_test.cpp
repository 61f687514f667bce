#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <functional>

#include "platform/win/clock.h"
#include "player/foundation/messages/main_window_messages.h"
#include "player/render/canvas/preview_clock.h"
#include "player/render/canvas/video_preview.h"
#include "player/video/video/fx_player.h"
#include "testing/pump_until.h"
#include "testing/stereo_clip.h"

namespace kav::render::canvas {
namespace {

TEST(VideoPreviewValues, TimeStrings) {
    EXPECT_EQ(ffmpegstrtotime("00:00:10"), 10250000);
    EXPECT_EQ(ffmpegstrtotime("01:02:03:99"), (3723 * 1000000LL) + 250000);
    EXPECT_EQ(ffmpegstrtotime("00:00:20") - ffmpegstrtotime("00:00:10"), 10000000);
    EXPECT_THROW(ffmpegstrtotime("00:10"), std::invalid_argument);
    EXPECT_THROW(ffmpegstrtotime("00:xx:10"), std::invalid_argument);
}

TEST(VideoPreviewValues, VolumeSizesAndDisplayRectangle) {
    EXPECT_EQ(PlayerVolume(50), 64);
    EXPECT_EQ(PlayerVolume(100), 128);
    EXPECT_EQ(PlayerVolume(1), 1);
    EXPECT_EQ(VideoSurfaceWidth(1366), 1376);
    EXPECT_EQ(VideoSurfaceWidth(1920), 1920);
    EXPECT_EQ(PowerOfTwo(300), 512);
    EXPECT_EQ(PowerOfTwo(200), 256);
    EXPECT_EQ(PowerOfTwo(256), 256);
    EXPECT_EQ(PowerOfTwo(0), 1);
    const QRect letterbox = DisplayRect(QSize(400, 301), 1280.0 / 720.0, true);
    EXPECT_EQ(letterbox, QRect(QPoint(0, 38), QPoint(399, 262)));
    EXPECT_EQ(DisplayRect(QSize(300, 200), 1.0, false), QRect(0, 0, 512, 256));
    // One eye of a side-by-side stereo picture decides the aspect.
    const QRect eye = DisplayRect(QSize(400, 400), 960.0 / 1080.0, true);
    EXPECT_EQ(eye.height(), 400);
    EXPECT_EQ(eye.width(), 356);
}

TEST(VideoPreviewValues, AreaPictureCropsAndFits) {
    // A 4 x 2 picture: left half dark, right half bright (luma only, neutral chroma).
    uint8_t luma[8] = {16, 16, 235, 235, 16, 16, 235, 235};
    uint8_t chroma[2] = {128, 128};
    kav::playcontrol::TFXPicture picture;
    picture.data[0] = luma;
    picture.data[1] = picture.data[2] = chroma;
    picture.linesize[0] = 4;
    picture.linesize[1] = picture.linesize[2] = 2;
    const QImage stretched = AreaPicture(picture, 4, 2, QSize(8, 8), QRect(0, 0, 4, 2), QRect(), false);
    EXPECT_EQ(stretched.pixel(1, 4), 0xFF000000u);
    EXPECT_EQ(stretched.pixel(6, 4), 0xFFFFFFFFu);
    const QImage cropped = AreaPicture(picture, 4, 2, QSize(8, 8), QRect(2, 0, 2, 2), QRect(), false);
    EXPECT_EQ(cropped.pixel(1, 4), 0xFFFFFFFFu);
    // Aspect mode: 2:1 into 8 x 8 fills rows 2 to 5.
    const QImage fitted =
        AreaPicture(picture, 4, 2, QSize(8, 8), QRect(0, 0, 4, 2), DisplayRect(QSize(8, 8), 2.0, true), true);
    EXPECT_EQ(fitted.pixel(6, 1), 0xFF000000u);
    EXPECT_EQ(fitted.pixel(6, 2), 0xFFFFFFFFu);
    EXPECT_EQ(fitted.pixel(6, 6), 0xFF000000u);
}

TEST(VideoPreviewValues, RequestCopyTurnsTheAreaForQuarterTurns) {
    TVideoPreview preview({});
    preview.ffmpegupdate_areawh(200, 100, 2);
    EXPECT_EQ(preview.g_ffplayinfor().fareawidth, 100);
    EXPECT_EQ(preview.g_ffplayinfor().fareaheight, 200);
    T3DinforMsg stereo{true, true, 0, 5};
    preview.ffmpeg3Dupdate(stereo);
    EXPECT_TRUE(preview.g_ffplayinfor().fstereo3dswap);
    // Controls of a preview that does not run change nothing and do not fail.
    preview.ffmpegseek(5);
    preview.ffmpegvolume(50);
    preview.ffmpegstop();
    EXPECT_FALSE(preview.g_ffplayxrun());
}

// A 1080p clip, red on the left and blue on the right, 2.5 s at 10 frames a second.
class VideoPreviewClip : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists("/usr/bin/ffmpeg")) GTEST_SKIP() << "no ffmpeg command";
        clip_ = dir_.filePath("clip.mp4").toStdString();
        ASSERT_EQ(kav::testing::MakeRedBlueStereoClip(QString::fromStdString(clip_), 960, 1080, "2.5"), "");
        main_.Bind(kav::foundation::kMsgPreviewPosition, [this](kav::win::WParam, kav::win::LParam l) {
            const auto& m = *reinterpret_cast<const TPreviewPositionMsg*>(l);
            std::lock_guard guard(lock_);
            positions_.push_back(m.position);
            tag_ = m.tag;
            duration_ = m.duration;
            return kav::win::LResult{0};
        });
    }

    VideoPreviewHost Host() {
        VideoPreviewHost host;
        host.mainhandle = main_.handle();
        host.ftagid = 3;
        host.sink = [this](int32_t id, QImage picture) {
            std::lock_guard guard(lock_);
            ids_.push_back(id);
            last_ = std::move(picture);
            ++pictures_;
        };
        host.pump = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); };
        return host;
    }
    int64_t LastPosition() {
        std::lock_guard guard(lock_);
        return positions_.empty() ? -1 : positions_.back();
    }

    QTemporaryDir dir_;
    std::string clip_;
    kav::win::MessageWindow main_;
    std::mutex lock_;
    std::vector<int64_t> positions_;
    std::vector<int32_t> ids_;
    int32_t tag_ = -1;
    int64_t duration_ = 0;
    QImage last_;
    int pictures_ = 0;
};

TEST_F(VideoPreviewClip, PlaysIntoTheAreaWithPositionsSeekAndPause) {
    TVideoPreview preview(Host());
    TPreviewvideoinfo info;
    info.FAreaid = 2;
    info.FFileName = clip_;
    info.fareawidth = 160;
    info.fareaheight = 120;
    info.FEffection = 1;
    info.Fvloumn = 50;
    ASSERT_TRUE(preview.ffmpegplay(info));
    EXPECT_TRUE(preview.g_ffplayxrun());
    EXPECT_EQ(preview.g_ffplayxrunid(), 2);
    EXPECT_EQ(preview.g_ffplayinfor().fvideowidth, 1920);
    EXPECT_EQ(preview.nrIdeal(), QRect(QPoint(0, 15), QPoint(159, 104)));  // 16:9 in 4:3
    EXPECT_EQ(preview.playerVolume(), 64);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return LastPosition() > 300000; }));
    {
        std::lock_guard guard(lock_);
        EXPECT_EQ(tag_, 3);
        EXPECT_GT(duration_, 2000000);
        EXPECT_EQ(ids_.front(), 2);
        ASSERT_EQ(last_.size(), QSize(160, 120));
        EXPECT_EQ(last_.pixel(80, 5), 0xFF000000u);  // letter-box bar
        EXPECT_GT(qRed(last_.pixel(30, 60)), 200);
        EXPECT_GT(qBlue(last_.pixel(130, 60)), 200);
    }
    // Seek forward, then pause: the position stops moving.
    preview.ffmpegseek(1500000);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return LastPosition() >= 1400000; }));
    preview.ffmpegpause();
    // A picture already on its way may still report; then the position holds.
    kav::testing::PumpPending(std::chrono::milliseconds(500));
    const int64_t paused = LastPosition();
    kav::testing::PumpPending(std::chrono::milliseconds(400));
    EXPECT_EQ(LastPosition(), paused);
    preview.ffmpegpause();
    preview.ffmpegstop();
    EXPECT_FALSE(preview.g_ffplayxrun());
}

// The clip as a side-by-side stereo video: each eye fitted on its own with one eye's aspect.
TEST_F(VideoPreviewClip, StereoClipHandsOverBothEyes) {
    VideoPreviewHost host = Host();
    QImage left, right;
    int32_t mode = -1;
    host.stereoSink = [&](int32_t, QImage l, QImage r, int32_t m) {
        std::lock_guard guard(lock_);
        left = std::move(l);
        right = std::move(r);
        mode = m;
    };
    TVideoPreview preview(std::move(host));
    TPreviewvideoinfo info;
    info.FAreaid = 1;
    info.FFileName = clip_;
    info.fareawidth = 160;
    info.fareaheight = 120;
    info.FEffection = 1;
    info.fstereo3d = true;
    info.fstereo3dinput = 0;
    info.fstereo3doutput = 13;
    ASSERT_TRUE(preview.ffmpegplay(info));
    // One eye is 960 x 1080: 106.7 x 120 centred.
    EXPECT_EQ(preview.nrIdeal(), QRect(QPoint(27, 0), QPoint(132, 119)));
    ASSERT_TRUE(kav::testing::PumpUntil([&] {
        std::lock_guard guard(lock_);
        return !left.isNull();
    }));
    {
        std::lock_guard guard(lock_);
        EXPECT_EQ(mode, 13);
        EXPECT_GT(qRed(left.pixel(80, 60)), 200);
        EXPECT_LT(qBlue(left.pixel(80, 60)), 60);
        EXPECT_GT(qBlue(right.pixel(80, 60)), 200);
        EXPECT_LT(qRed(right.pixel(80, 60)), 60);
        EXPECT_EQ(left.pixel(5, 60), 0xFF000000u);  // pillar-box bar
    }
    // Top and bottom input: each eye is the whole width, half the height.
    preview.ffmpeg3Dupdate(T3DinforMsg{true, false, 1, 2});
    EXPECT_EQ(preview.nrIdeal(), QRect(QPoint(0, 38), QPoint(159, 81)));  // 45 high, halves to even
    preview.ffmpegstop();
}

// A test clock for the player: time moves only by the player's own sleeps, and those wait until the
// test opens the gate, so the speed is set before any picture after the first is paced.
class GatedClock final : public kav::win::Clock {
  public:
    WallTime Now() const override { return manual_.Now(); }
    std::chrono::steady_clock::time_point Steady() const override { return manual_.Steady(); }
    bool SleepFor(Duration d, std::stop_token stop) override {
        {
            std::unique_lock lock(gate_);
            opened_.wait(lock, stop, [&] { return open_; });
            if (stop.stop_requested()) return false;
        }
        // Once the mark is reached time stands still, so a loaded machine cannot let the player run
        // on before the test reads the clock (bounded, in case the player is never stopped).
        if (reached_ && reached_()) {
            std::unique_lock lock(gate_);
            opened_.wait_for(lock, stop, std::chrono::seconds(10), [] { return false; });
            return !stop.stop_requested();
        }
        return manual_.SleepFor(d, stop);
    }
    // Time stops moving once `reached` holds (set before Open).
    void HoldWhen(std::function<bool()> reached) { reached_ = std::move(reached); }
    bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable_any& cv, Duration timeout,
                 const std::function<bool()>& ready, std::stop_token stop) override {
        return manual_.WaitFor(lock, cv, timeout, ready, stop);
    }
    void Open() {
        std::lock_guard lock(gate_);
        open_ = true;
        opened_.notify_all();
    }

  private:
    kav::win::ManualClock manual_;
    std::mutex gate_;
    std::condition_variable_any opened_;
    bool open_ = false;
    std::function<bool()> reached_;
};

TEST(VideoPreviewSpeed, ClockRunsAtTheChosenSpeedWithoutJumps) {
    kav::win::ManualClock base;
    TPreviewClock pace(base);
    const auto start = pace.Steady();
    base.Advance(std::chrono::milliseconds(100));
    pace.SetSpeed(200);
    EXPECT_EQ(pace.Steady() - start, std::chrono::milliseconds(100));  // no jump at the change
    base.Advance(std::chrono::milliseconds(100));
    EXPECT_EQ(pace.Steady() - start, std::chrono::milliseconds(300));
    pace.SleepFor(std::chrono::milliseconds(40));
    EXPECT_EQ(base.slept(), std::chrono::milliseconds(20));
    pace.SetSpeed(1000);
    EXPECT_EQ(pace.Speed(), kPreviewMaxSpeed);
    pace.SetSpeed(0);
    EXPECT_EQ(pace.Speed(), kPreviewMinSpeed);
}

// How far the clip's test clock moves while the preview plays from its first picture to 2 s.
std::chrono::microseconds ClockToReach(VideoPreviewHost host, const std::string& clip, int64_t percent) {
    GatedClock clock;
    host.clock = &clock;
    TVideoPreview preview(std::move(host));
    TPreviewvideoinfo info;
    info.FAreaid = 0;
    info.FFileName = clip;
    info.fareawidth = 16;
    info.fareaheight = 12;
    EXPECT_TRUE(preview.ffmpegplay(info));
    preview.ffmpegspeed(percent);
    const auto start = clock.Steady();
    clock.HoldWhen([&] { return preview.player()->CurrentPTS() >= 2000000; });
    clock.Open();
    EXPECT_TRUE(kav::testing::PumpUntil([&] { return preview.player()->CurrentPTS() >= 2000000; }));
    const auto taken = std::chrono::duration_cast<std::chrono::microseconds>(clock.Steady() - start);
    preview.ffmpegstop();
    return taken;
}

TEST_F(VideoPreviewClip, DoubleSpeedReachesAPositionInHalfTheClockTime) {
    const auto normal = ClockToReach(Host(), clip_, 100);
    const auto twice = ClockToReach(Host(), clip_, 200);
    // From the first picture to 2 s is about 1.9 s of pictures at normal speed.
    EXPECT_GT(normal.count(), 1700000);
    EXPECT_NEAR(static_cast<double>(twice.count()) / normal.count(), 0.5, 0.08);
    const auto quarter = ClockToReach(Host(), clip_, 25);
    EXPECT_NEAR(static_cast<double>(quarter.count()) / normal.count(), 4.0, 0.4);
}

TEST_F(VideoPreviewClip, SpeedLeavesTheSoundAndNormalSpeedReturnsToIt) {
    TVideoPreview preview(Host());
    preview.ffmpegspeed(150);  // not running: nothing changes
    EXPECT_EQ(preview.speed(), kPreviewNormalSpeed);
    TPreviewvideoinfo info;
    info.FFileName = clip_;
    info.fareawidth = 16;
    info.fareaheight = 12;
    ASSERT_TRUE(preview.ffmpegplay(info));
    preview.ffmpegspeed(150);
    EXPECT_EQ(preview.speed(), 150);
    EXPECT_EQ(preview.player()->SyncType, kav::playcontrol::stVideo);
    preview.ffmpegspeed(100);
    EXPECT_EQ(preview.speed(), kPreviewNormalSpeed);
    EXPECT_EQ(preview.player()->SyncType, kav::playcontrol::stAudio);
    preview.ffmpegstop();
}

TEST_F(VideoPreviewClip, MissingFileDoesNotRun) {
    TVideoPreview preview(Host());
    TPreviewvideoinfo info;
    info.FAreaid = 0;
    info.FFileName = dir_.filePath("missing.mp4").toStdString();
    info.fareawidth = info.fareaheight = 10;
    EXPECT_FALSE(preview.ffmpegplay(info));
    EXPECT_FALSE(preview.g_ffplayxrun());
}

}  // namespace
}  // namespace kav::render::canvas
