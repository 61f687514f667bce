/*
 * Pins down how TimeStrToPTS turns hours:minutes:seconds text into microseconds and how
 * PlayerVolumeOf maps a volume onto 0..128.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "player/video/video/time_string.h"

namespace kav::playcontrol {
namespace {

// Every text but the empty one gets 5000 on top of its time. Fields have no upper limit of 59:
// "0:0:90" is simply 90 seconds.
TEST(TimeStrToPTSTest, Vectors) {
    const std::pair<const char*, int64_t> cases[] = {
        {"", 0},
        {"00:00:00", 5000},
        {"00:01:00", 60000000 + 5000},
        {"00:03:00", 180000000 + 5000},
        {"01:00:00", 3600LL * 1000000 + 5000},
        {"12:34:56", (12LL * 3600 + 34 * 60 + 56) * 1000000 + 5000},
        {"100:00:00", 360000LL * 1000000 + 5000},
        {"0:0:90", 90LL * 1000000 + 5000},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TimeStrToPTS(text), expected) << text;
}

TEST(TimeStrToPTSTest, RangeLengthAndPreloadPoint) {
    // The added 5000 cancels in a difference: 180005000 - 60005000 is exactly two minutes.
    const int64_t length = TimeStrToPTS("00:03:00") - TimeStrToPTS("00:01:00");
    EXPECT_EQ(length, 120000000);
    EXPECT_EQ(length / 2, 60000000);
}

TEST(TimeStrToPTSTest, RejectsTextsThatAreNotThreeIntegers) {
    for (const char* text : {"12:30", "1:2:3:4", "aa:bb:cc", "01:00:x", "::", "01:00:", "1.5:00:00"}) {
        EXPECT_THROW(TimeStrToPTS(text), std::invalid_argument) << text;
    }
}

TEST(PlayerVolumeTest, ScalesToTheMixerRange) {
    // Expected values are volume x 128 / 100 cut to a whole number, 99 giving 126.72 and so 126,
    // with volumes outside 0..100 clamped.
    const std::pair<int32_t, int32_t> cases[] = {{100, 128}, {50, 64},   {1, 1}, {0, 0},
                                                 {99, 126},  {150, 128}, {-5, 0}};
    for (const auto& [volume, expected] : cases)
        EXPECT_EQ(PlayerVolumeOf(volume), expected) << volume;
}

}  // namespace
}  // namespace kav::playcontrol
