/*
 * Checks the crop, time cut, speed and progress rules with fixed numbers, so a moved boundary
 * shows up as a failing value. The functions under test turn plain values into plain values, so no
 * test needs a video file or depends on another one. The Enter key and time cut tests run tables
 * of cases and stream the inputs of a failing case into the message.
 */
#include "player/editors/mediaframe/video_rules.h"

#include <gtest/gtest.h>

namespace kav::editors::mediaframe {
namespace {

TEST(VideoRules, CropOnFullHd) {
    EXPECT_EQ(CropOnSwitch(1920, 1080), (CropRect{0, 0, 960, 540}));
    const CropRanges ranges = CropRangesOf(1920, 1080);
    // 1904 is 1920 - 16 and 1064 is 1080 - 16: the furthest edge that still leaves room for the
    // smallest side.
    EXPECT_EQ(ranges.leftMax, 1904);
    EXPECT_EQ(ranges.topMax, 1064);
    EXPECT_EQ(ranges.widthMax, 1920);
    EXPECT_EQ(ranges.heightMax, 1080);
    // Stepping the left edge with the width at 960 stops at 960.
    const CropRect crop{0, 0, 960, 540};
    // 959 + 960 is 1919, still inside 1920, so the step stands; 961 + 960 would be 1921, so the
    // edge goes back to 1920 - 960.
    EXPECT_EQ(CropStep(CropEdge::Left, 959, crop, 1920, 1080), 959);
    EXPECT_EQ(CropStep(CropEdge::Left, 961, crop, 1920, 1080), 960);
    EXPECT_EQ(CropStep(CropEdge::Left, 1904, crop, 1920, 1080), 960);
}

TEST(VideoRules, CropEnterKey) {
    // crop is x, y, w, h, and expected is the value shown and then the store flag. Both matter:
    // two rows with the value 1820 differ in the flag from the third.
    struct Case {
        CropEdge edge;
        const char* text;
        CropRect crop;
        CropEntry expected;
    };
    const Case cases[] = {
        {CropEdge::Width, "10", {100, 0, 960, 540}, {1820, false}},  // 1920 - left, not stored
        {CropEdge::Width, "", {100, 0, 960, 540}, {1820, false}},    // empty is 16
        {CropEdge::Width, "1900", {100, 0, 960, 540}, {1820, true}},
        {CropEdge::Width, "500", {100, 0, 960, 540}, {500, true}},
        {CropEdge::Height, "10", {0, 0, 960, 540}, {10, true}},
        {CropEdge::Height, "", {0, 0, 960, 540}, {16, true}},
        {CropEdge::Height, "1080", {0, 100, 960, 540}, {980, true}},
        {CropEdge::Left, "", {0, 0, 960, 540}, {0, true}},
        {CropEdge::Left, "1000", {0, 0, 960, 540}, {960, true}},
        {CropEdge::Top, "600", {0, 0, 960, 540}, {540, true}},
        {CropEdge::Top, "20", {0, 0, 960, 540}, {20, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CropEnter(c.edge, c.text, c.crop, 1920, 1080), c.expected)
            << static_cast<int>(c.edge) << " '" << c.text << "'";
}

// Equal values tell the two rules apart: a start on the end is dropped to 0, while an end on the
// start is kept.
TEST(VideoRules, TimeCutReplacements) {
    // In seconds; the changed picker, the other picker and the total (a four minute video).
    struct Case {
        bool start;  // the start picker changed, else the end picker
        int64_t value, other, total, kept;
    };
    const Case cases[] = {
        {true, 300, 240, 240, 0},   // 00:05:00 on 00:04:00 returns to 0:00:00
        {true, 60, 240, 240, 60},   //
        {true, 120, 120, 240, 0},   // not at the end
        {true, 240, 300, 240, 0},   // not at the total
        {false, 300, 0, 240, 240},  // 00:05:00 becomes 00:04:00
        {false, 240, 0, 240, 240},  //
        {false, 30, 60, 240, 240},  // before the start
        {false, 60, 60, 240, 60},   // at the start
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.start ? TimeCutStart(c.value, c.other, c.total) : TimeCutEnd(c.value, c.other, c.total),
                  c.kept)
            << (c.start ? "start " : "end ") << c.value << " / " << c.other;
    EXPECT_EQ(SecondsText(240), "00:04:00");
    // 3725 = 1 * 3600 + 2 * 60 + 5, a different number in each field, so swapped fields would
    // fail.
    EXPECT_EQ(SecondsText(3725), "01:02:05");
}

TEST(VideoRules, SpeedLabels) {
    std::vector<std::string> labels;
    for (int percent = kMinSpeedPercent; percent <= kMaxSpeedPercent; percent += kSpeedStep)
        labels.push_back(SpeedLabel(percent));
    // (400 - 25) / 25 + 1 = 16 steps. ASSERT stops the test here, as the indexing below needs
    // these elements.
    ASSERT_EQ(labels.size(), 16U);
    EXPECT_EQ(labels.front(), "0.25x");
    EXPECT_EQ(labels[1], "0.50x");
    EXPECT_EQ(labels[2], "0.75x");
    EXPECT_EQ(labels[3], "1.00x");
    EXPECT_EQ(labels[8], "2.25x");
    EXPECT_EQ(labels.back(), "4.00x");
}

TEST(VideoRules, ProgressAndSeek) {
    EXPECT_EQ(PreviewTimeText(61'000'000, 240'000'000, true), "00:01:01");
    // 240 s - 61 s = 179 s, which is 2 minutes 59; the positions are in microseconds.
    EXPECT_EQ(PreviewTimeText(61'000'000, 240'000'000, false), "00:02:59");
    EXPECT_EQ(PositionBarValue(60'000'000, 240'000'000, 100), 25);
    EXPECT_EQ(PositionBarValue(5, 0, 100), 0);
    // 64-bit: a ten-hour video.
    EXPECT_EQ(SeekPosition(50, 36'000'000'000, 100), 18'000'000'000);
}

}  // namespace
}  // namespace kav::editors::mediaframe
