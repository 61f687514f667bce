/*
 * Drives the live preview channels end to end: each test hands a channel a picture source and a
 * callback, opens it, and waits for a worker to deliver pictures into a Received collector. The
 * worker and the test run at the same time, so the collector locks its lists and the draw counter
 * is atomic. A channel must be initialised before it is opened, and it is stopped before the final
 * results are read. The size, delay and scaling helpers are checked directly, without a worker.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "player/layers/gif/tests/gif_fixture.h"
#include "player/model/core/element.h"
#include "player/render/canvas/live_previews.h"
#include "testing/wait_until.h"

namespace kav::render::canvas {
namespace {

using namespace std::chrono_literals;
using kav::layers::testing::MakeGif;

// An element whose picture is one colour of a fixed size; counts its drawings.
class SolidElement : public kav::model::TElement {
  public:
    QImage GetBitmap(bool) override {
        ++draws;
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(0xFF00FF00u);
        return image;
    }
    std::atomic<int> draws{0};
};

// Add runs on the channel's side while Count runs in the test, so both take the lock. It is not
// recursive: calling Count while holding it would deadlock.
struct Received {
    void Add(int32_t id, QImage image) {
        std::lock_guard guard(lock);
        ids.push_back(id);
        pictures.push_back(std::move(image));
    }
    size_t Count() {
        std::lock_guard guard(lock);
        return pictures.size();
    }
    std::mutex lock;
    std::vector<int32_t> ids;
    std::vector<QImage> pictures;
};

template <typename F>
bool WaitFor(F done) {
    return kav::testing::WaitUntil(done, kav::testing::kWaitLimit, 2ms);
}

// The border comes off both ends of each side: 300 - 2*2 = 296 and 100 - 2*2 = 96. Rotate 2 swaps
// the two results, Rotate 1 leaves them.
TEST(DatetimePreview, ShowSizeLessBordersAndTurned) {
    sdatetimeInfo info;
    info.cx = 300;
    info.cy = 100;
    info.border = 2;
    info.Rotate = 2;
    EXPECT_EQ(DatetimeShowSize(info), QSize(96, 296));
    info.Rotate = 1;
    EXPECT_EQ(DatetimeShowSize(info), QSize(296, 96));
}

TEST(DatetimePreview, RedrawsInRoundsAndPausesWithoutDrawing) {
    Received got;
    SolidElement element;
    // Declared after the collector and the element it uses, so an early return from a failed
    // ASSERT destroys the channel first.
    TTextureDatetime channel([&](int32_t id, QImage image) { got.Add(id, std::move(image)); }, 5ms);
    sdatetimeInfo info;
    info.Areaid = 3;
    info.x = 10;
    info.cx = 70;
    info.cy = 30;
    channel.initdatetime(info, &element);
    channel.Open();
    ASSERT_TRUE(WaitFor([&] { return got.Count() >= 2; }));
    {
        // Held only in this block, because the worker needs the same lock to deliver further
        // pictures. The width of 60 is cx 70 less x 10.
        std::lock_guard guard(got.lock);
        EXPECT_EQ(got.ids.front(), 3);
        // Not scaled: the 40 x 20 picture sits at the top-left of the 60 x 30 show size.
        const QImage& shown = got.pictures.front();
        EXPECT_EQ(shown.size(), QSize(60, 30));
        EXPECT_EQ(shown.pixel(39, 19), 0xFF00FF00u);
        EXPECT_EQ(qAlpha(shown.pixel(50, 25)), 0);
    }
    channel.pause();
    const int rounds = channel.rounds();
    // A round already under way when pause was called may still draw; 20ms is four 5ms periods,
    // enough for it to end before the count is taken.
    std::this_thread::sleep_for(20ms);
    const int drawsPaused = element.draws;
    // Rounds go on counting during a pause, which shows that the worker still turns and merely
    // skips the drawing.
    ASSERT_TRUE(WaitFor([&] { return channel.rounds() >= rounds + 3; }));
    EXPECT_LE(element.draws - drawsPaused, 0);
    channel.resume();
    ASSERT_TRUE(WaitFor([&] { return element.draws > drawsPaused; }));
    channel.stop();
    EXPECT_FALSE(channel.running());
    channel.stop();  // idle: nothing
}

TEST(DatetimePreview, WeatherStyleDrawsNoPicture) {
    Received got;
    SolidElement element;
    TTextureDatetime channel([&](int32_t id, QImage image) { got.Add(id, std::move(image)); }, 2ms);
    sdatetimeInfo info;
    info.cx = 50;
    info.cy = 50;
    info.style = DatetimeStyle::Weather;
    channel.initdatetime(info, &element);
    channel.Open();
    // Rounds count even when nothing is delivered, so three of them give a wrong picture time to
    // appear before the zero is checked.
    ASSERT_TRUE(WaitFor([&] { return channel.rounds() >= 3; }));
    channel.stop();
    EXPECT_EQ(got.Count(), 0u);
}

struct GifFile {
    explicit GifFile(const QByteArray& bytes) {
        path = dir.filePath("a.gif").toStdString();
        QFile file(QString::fromStdString(path));
        // ASSERT cannot be used in a constructor. The QFile closes as the constructor ends, so the
        // bytes are on disk before a test reads the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QTemporaryDir dir;
    std::string path;
};

TEST(GifPreview, FrameDelayAndSpeed) {
    // GIF delays are in hundredths of a second, so 8 becomes 80ms. A single frame, zero delays and
    // an unreadable file all fall back to 30.
    GifFile animated(MakeGif(4, 4, {{0, 8}, {1, 8}}));
    EXPECT_EQ(getgifdelay(animated.path), 80);
    GifFile single(MakeGif(4, 4, {{0, 8}}));
    EXPECT_EQ(getgifdelay(single.path), 30);
    GifFile zero(MakeGif(4, 4, {{0, 0}, {1, 0}}));
    EXPECT_EQ(getgifdelay(zero.path), 30);
    EXPECT_EQ(getgifdelay("/nonexistent/x.gif"), 30);

    TTextureGif channel({});
    sgifInfo info;
    info.cx = 8;
    info.cy = 8;
    info.giffile = animated.path;
    channel.speed(3);  // without a worker: nothing
    channel.initgif(info);
    channel.Open();
    EXPECT_EQ(channel.period(), 80);
    // The speed multiplies the file's own delay, 80 * 3 = 240, not the current period: speed 1
    // brings back 80. Speed 0 does not reduce the period to zero.
    channel.speed(3);
    EXPECT_EQ(channel.period(), 240);
    channel.speed(1);
    EXPECT_EQ(channel.period(), 80);
    channel.speed(0);
    EXPECT_EQ(channel.period(), 80);
    channel.Stop();
}

// Mode 1 halves 200x100 to 100x50 and leaves (100 - 50) / 2 = 25 black rows above and below, so
// red covers rows 25 to 74. Mode 0 fills the height, so row 5 is red too.
TEST(GifPreview, AspectModeCentresOnBlack) {
    QImage frame(200, 100, QImage::Format_RGB32);
    frame.fill(0xFFFF0000u);
    const QImage fitted = GifShowPicture(frame, QSize(100, 100), 1);
    EXPECT_EQ(fitted.pixel(50, 24), 0xFF000000u);
    EXPECT_EQ(fitted.pixel(50, 25), 0xFFFF0000u);
    EXPECT_EQ(fitted.pixel(50, 74), 0xFFFF0000u);
    EXPECT_EQ(fitted.pixel(50, 75), 0xFF000000u);
    const QImage stretched = GifShowPicture(frame, QSize(100, 100), 0);
    EXPECT_EQ(stretched.pixel(50, 5), 0xFFFF0000u);
}

TEST(GifPreview, PlaysTheFramesInTurnAtTheShowSize) {
    GifFile animated(MakeGif(4, 4, {{0, 1}, {1, 1}}));
    Received got;
    TTextureGif channel([&](int32_t id, QImage image) { got.Add(id, std::move(image)); });
    sgifInfo info;
    info.Areaid = 1;
    info.cx = 30;
    info.cy = 10;
    info.Rotate = 2;
    info.giffile = animated.path;
    channel.initgif(info);
    channel.Open();
    // Three pictures from a two-frame file prove the wrap: red, green, then red again. Rotate 2
    // turns the 30x10 area into 10x30.
    ASSERT_TRUE(WaitFor([&] { return got.Count() >= 3; }));
    channel.Stop();
    EXPECT_FALSE(channel.getloadfinish());
    std::lock_guard guard(got.lock);
    EXPECT_EQ(got.pictures[0].size(), QSize(10, 30));
    EXPECT_EQ(got.pictures[0].pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(got.pictures[1].pixel(5, 5), 0xFF00FF00u);
    EXPECT_EQ(got.pictures[2].pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(got.ids[0], 1);
}

TEST(LivePreviewChannels, RunFlagsAndIds) {
    LivePreviews channels({});
    channels.datetimestop();  // idle: nothing
    channels.gifstop();
    EXPECT_FALSE(channels.g_datetimerun());
    SolidElement element;
    sdatetimeInfo info;
    info.Areaid = 2;
    info.cx = info.cy = 10;
    channels.datetimeplay(info, &element);
    EXPECT_TRUE(channels.g_datetimerun());
    EXPECT_EQ(channels.g_datetimerunid(), 2);
    TPreviewpicinfo pic;
    pic.FAreaid = 4;
    pic.frunstunt = 7;
    // picplay does not carry this width over: g_picinfor still reports 0, while the frunstunt
    // value of 7 arrives.
    pic.fareawidth = 99;
    channels.picplay(pic);
    EXPECT_TRUE(channels.g_picinfor().fchange);
    EXPECT_EQ(channels.g_picinfor().frunstunt, 7);
    EXPECT_EQ(channels.g_picinfor().fareawidth, 0);
    EXPECT_EQ(channels.g_picrunid(), 4);
    // Also ends the datetime worker, which must happen before the element goes out of scope, since
    // the element is destroyed ahead of the channels. Both run ids return to -1.
    channels.clearpreview_play();
    EXPECT_FALSE(channels.g_datetimerun());
    EXPECT_EQ(channels.g_datetimerunid(), -1);
    EXPECT_FALSE(channels.g_picrun());
    EXPECT_EQ(channels.g_picrunid(), -1);
    EXPECT_FALSE(channels.datetime().running());
}

}  // namespace
}  // namespace kav::render::canvas
