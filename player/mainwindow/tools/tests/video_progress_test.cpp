/*
 * Checks how a video preview report turns into a time text and a bar position. A table of cases
 * feeds the pure calculation with current screen 3 and a bar maximum of 1000, and a recording
 * frame then checks that results reach the view's setters. Reports are written as screen id,
 * position and duration, the times in microseconds, so 15000000 reads as 00:00:15.
 */
#include <gtest/gtest.h>

#include <string>

#include "player/mainwindow/tools/video_progress.h"

namespace kav::mainwindow {
namespace {

struct ProgressCase {
    const char* label;
    VideoPreviewProgress report;
    bool progressuse;
    std::optional<int64_t> rangeEnd;
    bool dragging;
    // An empty value means the whole report is dropped; a value with an empty track means only the
    // time text changes.
    std::optional<VideoProgressUpdate> expected;
};

class VideoProgressCases : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(VideoProgressCases, TimeTextAndBar) {
    const ProgressCase& c = GetParam();
    EXPECT_EQ(VideoProgressFor(c.report, 3, c.progressuse, c.rangeEnd, c.dragging, 1000), c.expected)
        << c.label;
}

// At 15 s of 75 s the bar stands at 1000 * 15 / 75 = 200. A cut ending at 45 s shortens the
// remaining time to 30 s but leaves the bar at 200, because the bar is measured against the full
// duration.
INSTANTIATE_TEST_SUITE_P(
    Reports, VideoProgressCases,
    ::testing::Values(
        ProgressCase{"remaining to the duration",
                     {3, 15000000, 75000000},
                     false,
                     {},
                     false,
                     VideoProgressUpdate{"00:01:00", 200}},
        ProgressCase{
            "elapsed", {3, 15000000, 75000000}, true, {}, false, VideoProgressUpdate{"00:00:15", 200}},
        ProgressCase{"remaining to the cut's end",
                     {3, 15000000, 75000000},
                     false,
                     45000000,
                     false,
                     VideoProgressUpdate{"00:00:30", 200}},
        ProgressCase{"bar held while dragged",
                     {3, 15000000, 75000000},
                     true,
                     {},
                     true,
                     VideoProgressUpdate{"00:00:15", std::nullopt}},
        ProgressCase{"past the end keeps the bar at its maximum",
                     {3, 80000000, 75000000},
                     true,
                     {},
                     false,
                     VideoProgressUpdate{"00:01:20", 1000}},
        ProgressCase{"another screen", {4, 15000000, 75000000}, false, {}, false, std::nullopt},
        ProgressCase{"duration 0", {3, 15000000, 0}, false, {}, false, std::nullopt},
        ProgressCase{"negative position", {3, -1, 75000000}, false, {}, false, std::nullopt}));

class FakeFrame : public VideoProgressView {
  public:
    bool progressuse() const override { return false; }
    std::optional<int64_t> timeRangeEnd() const override { return std::nullopt; }
    bool trackChanging() const override { return false; }
    int32_t trackMaximum() const override { return 100; }
    void showTime(const std::string& text) override { time = text; }
    void showTrackPosition(int32_t position) override { track = position; }
    std::string time;
    // No applied report yields -1, so the test can tell an untouched bar from one moved to 0.
    int32_t track = -1;
};

TEST(VideoProgress, AppliedToTheFrameOnlyWhenThereIsOne) {
    EXPECT_FALSE(ApplyVideoProgress({0, 1000000, 4000000}, 0, nullptr));
    FakeFrame frame;
    EXPECT_FALSE(ApplyVideoProgress({1, 1000000, 4000000}, 0, &frame));
    EXPECT_EQ(frame.track, -1);
    EXPECT_TRUE(ApplyVideoProgress({0, 1000000, 4000000}, 0, &frame));
    // One second of four leaves 3 s, and the bar goes to 100 * 1 / 4 = 25.
    EXPECT_EQ(frame.time, "00:00:03");
    EXPECT_EQ(frame.track, 25);
}

}  // namespace
}  // namespace kav::mainwindow
