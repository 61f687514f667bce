// The connection preview window: its picture, and on a gigabit network card the picture sent again
// and again through the adapter.
#include "config/windows/previewscreen/preview_screen.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <atomic>
#include <mutex>

#include "testing/pump_until.h"

namespace kav::cfgwin {
namespace {

// What the sending thread delivered. That thread writes while the test thread reads, hence the
// mutex. Declare it before the window or sender, so that it outlives the thread that refers to it.
struct SentFrames {
    std::mutex mutex;
    std::vector<std::tuple<int, int, std::vector<std::uint8_t>>> frames;
    std::string adapter;
};

class RecordingOutput final : public TPreviewRowOutput {
  public:
    explicit RecordingOutput(SentFrames& sent) : sent_(sent) {}
    bool Send(int width, int height, std::span<const std::uint8_t> rgb) override {
        std::lock_guard lock(sent_.mutex);
        sent_.frames.emplace_back(width, height, std::vector<std::uint8_t>(rgb.begin(), rgb.end()));
        return true;
    }

  private:
    SentFrames& sent_;
};

TPreviewOutputOpener Recorder(SentFrames& sent) {
    return [&sent](const std::string& adapter) -> std::unique_ptr<TPreviewRowOutput> {
        std::lock_guard lock(sent.mutex);
        sent.adapter = adapter;
        return std::make_unique<RecordingOutput>(sent);
    };
}

// A 32-bit picture, so SetPicture has to convert it before sending.
QImage TwoPixels() {
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 0, 255));
    return picture;
}

TEST(PreviewScreenTest, GigabitWindowSendsWhatItShows) {
    SentFrames sent;
    Tfm_PreviewScreen window(cfg::Nic_Mode, "veth-led", Recorder(sent));
    window.ChangeCoordinate(10, 20, 2, 1);
    window.SetPicture(TwoPixels());
    ASSERT_TRUE(window.Sending());
    // Two sends after a single SetPicture show that the picture is repeated without a new offer.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return window.Sender()->SentCount() >= 2; }));
    // Declared after the window, so it is released before the window's destructor joins the
    // thread; the other order could leave Send waiting for this mutex for ever.
    std::lock_guard lock(sent.mutex);
    EXPECT_EQ(sent.adapter, "veth-led");
    const auto& [width, height, rgb] = sent.frames.front();
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
    // Red then blue, without the two padding bytes of the line.
    EXPECT_EQ(rgb, (std::vector<std::uint8_t>{255, 0, 0, 0, 0, 255}));
    EXPECT_EQ(window.geometry(), QRect(10, 20, 2, 1));
}

TEST(PreviewScreenTest, OtherDevicesOnlyShowThePicture) {
    SentFrames sent;
    // The adapter is named here as well, so the mode alone keeps the sender from being made.
    Tfm_PreviewScreen window(cfg::Sync_Mode, "veth-led", Recorder(sent));
    window.SetPicture(TwoPixels());
    EXPECT_FALSE(window.Sending());
    EXPECT_EQ(window.img_PreviewScreen->pixmap().size(), QSize(2, 1));
}

TEST(PreviewScreenTest, AnAdapterThatDoesNotOpenSendsNothing) {
    TPreviewFrameSender sender(
        "none", [](const std::string&) { return nullptr; }, 1);
    // The picture itself is valid, so only the null output keeps the count at 0.
    sender.Offer(1, 1, {1, 2, 3});
    EXPECT_EQ(sender.SentCount(), 0u);
}

}  // namespace
}  // namespace kav::cfgwin
