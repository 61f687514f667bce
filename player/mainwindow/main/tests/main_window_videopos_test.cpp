// Message 4032 reaches the media file frame through the main window: the current screen's reports
// move its time box and position bar, another screen's do not.
#include <gtest/gtest.h>

#include <string>

#include "platform/win/messages.h"
#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/mainwindow/tools/video_progress.h"
#include "player/render/canvas/video_preview.h"
#include "player/render/renderer/play_d3d_render.h"

namespace kav::mainwindow {
namespace {

class FileFrame : public VideoProgressView {
  public:
    bool progressuse() const override { return false; }
    std::optional<int64_t> timeRangeEnd() const override { return std::nullopt; }
    bool trackChanging() const override { return false; }
    int32_t trackMaximum() const override { return 1000; }
    void showTime(const std::string& text) override { time = text; }
    void showTrackPosition(int32_t position) override { track = position; }
    std::string time;
    int32_t track = -1;
};

TEST(MainWindowVideoPositionTest, CurrentScreensReportsMoveTheFileFrame) {
    testing::MainWindowHarness h(2);
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    const int32_t tag = w.playWindows().gscreenrender(0)->ftagid();
    kav::render::canvas::TPreviewPositionMsg record{tag + 1, 5000000, 20000000};
    const auto send = [&] {
        kav::win::SendMessage(w.Handle(), kav::render::kMsgPreviewPosition, 0,
                              reinterpret_cast<kav::win::LParam>(&record));
    };
    // No media file frame yet: nothing to show, nothing fails.
    send();
    FileFrame frame;
    w.SetVideoProgressView(&frame);
    send();  // another screen's preview
    EXPECT_EQ(frame.track, -1);
    record.tag = tag;
    send();
    EXPECT_EQ(frame.time, "00:00:15");
    EXPECT_EQ(frame.track, 250);
    w.SetVideoProgressView(nullptr);
}

}  // namespace
}  // namespace kav::mainwindow
