#include <gtest/gtest.h>

#include "player/layers/gif/gif_frames.h"
#include "player/layers/gif/tests/gif_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::layers {
namespace {

using kav::testing::TempDir;
using kav::testing::WriteFileText;

struct HoldCase {
    std::vector<uint32_t> delays;
    size_t frames;
    int32_t interval;
    int32_t speed;
    std::vector<uint32_t> expected;
};

class HoldValues : public ::testing::TestWithParam<HoldCase> {};

TEST_P(HoldValues, FollowTheDelayRules) {
    const HoldCase& c = GetParam();
    EXPECT_EQ(FrameHoldValues(c.delays, c.frames, c.interval, c.speed), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, HoldValues,
    ::testing::Values(HoldCase{{7}, 1, 3000, 0, {100}},                 // one frame: interval div 30
                      HoldCase{{7}, 1, 3000, 5, {100}},                 // one frame ignores the speed
                      HoldCase{{0, 30, 40}, 3, 3000, 0, {10, 10, 10}},  // first delay 0: all 10
                      HoldCase{{20, 0, 5}, 3, 3000, 0, {20, 0, 5}},     // taken as they are
                      HoldCase{{20, 5}, 2, 0, 5, {50, 50}},             // speed overrides
                      HoldCase{{0, 5}, 2, 0, 3, {30, 30}},
                      HoldCase{{20}, 3, 0, 0, {20, 10, 10}},  // fewer delays than frames
                      HoldCase{{}, 0, 3000, 0, {}}));

TEST(GifFrames, DecodesEveryFrameWithItsDelay) {
    const auto frames = DecodeFrames(testing::MakeGif(6, 4, {{0, 20}, {1, 5}, {2, 0}}));
    ASSERT_EQ(frames.frames.size(), 3u);
    EXPECT_EQ(frames.delays, (std::vector<uint32_t>{20, 5, 0}));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(frames.frames[i].size(), QSize(6, 4));
        EXPECT_EQ(frames.frames[i].pixel(5, 3), testing::kGifPalette[i]) << "frame " << i;
    }
}

struct SignatureCase {
    const char* content;  // nullptr: no file
    bool gif;
};

class GifSignature : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(GifSignature, FirstThreeLettersDecide) {
    TempDir dir;
    const auto file = dir.path() / "a.gif";
    if (GetParam().content) WriteFileText(file, GetParam().content);
    EXPECT_EQ(IsGifFile(file), GetParam().gif);
}

INSTANTIATE_TEST_SUITE_P(Files, GifSignature,
                         ::testing::Values(SignatureCase{nullptr, false}, SignatureCase{"GIF89a...", true},
                                           SignatureCase{"gif89a", true}, SignatureCase{"GiF87a", true},
                                           SignatureCase{"GIF8", false},
                                           SignatureCase{"\x89PNG\r\n", false}));

}  // namespace
}  // namespace kav::layers
