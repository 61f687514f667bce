/*
 * Checks what happens before a GIF is shown: telling it from other files by its first bytes,
 * reading its layout and frames in order, refusing one that would decode too large, and turning
 * its delays into hold times. GifFrameReader reports a refusal through Problem; without one, Next
 * yields a full picture a call until it returns false, and Restart goes back to the first.
 */
#include <gtest/gtest.h>

#include "player/layers/gif/gif_frames.h"
#include "player/layers/gif/tests/gif_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::layers {
namespace {

using kav::testing::TempDir;
using kav::testing::WriteFileText;

// The result has one value for each frame, whatever the number of delays. The cases show which
// rule wins: a single frame uses only interval / 30, otherwise a nonzero speed gives speed * 10
// for each frame, and only without a speed do the file's delays count.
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

TEST(GifFrames, ReadsEveryFrameWithItsDelayAndStartsOver) {
    GifFrameReader reader(testing::MakeGif(6, 4, {{0, 20}, {1, 5}, {2, 0}}));
    ASSERT_TRUE(reader.Layout());
    EXPECT_FALSE(reader.Problem());
    ASSERT_EQ(reader.FrameCount(), 3u);
    EXPECT_EQ(reader.Layout()->delays, (std::vector<uint32_t>{20, 5, 0}));
    for (int round = 0; round < 2; ++round) {
        QImage frame;
        for (size_t i = 0; i < 3; ++i) {
            ASSERT_EQ(reader.NextIndex(), i);
            ASSERT_TRUE(reader.Next(frame));
            EXPECT_EQ(frame.size(), QSize(6, 4));
            // The probe is the last of the 24 pixels, so a picture decoded only in part would not
            // pass.
            EXPECT_EQ(frame.pixel(5, 3), testing::kGifPalette[i]) << "frame " << i;
        }
        EXPECT_FALSE(reader.Next(frame));
        // The second round proves that both the index and the picture begin again at frame 0.
        reader.Restart();
    }
    EXPECT_EQ(testing::kGifPalette[0], FirstGifFrame(testing::MakeGif(6, 4, {{0, 20}, {1, 5}})).pixel(0, 0));
}

TEST(GifFrames, AnAnimationPastTheLimitsIsNotRead) {
    // 23 kilobytes that would decode to a thousand million pixels and more.
    const QByteArray bomb = testing::MakeSparseGif(1024, 1024, 1000);
    GifFrameReader reader(bomb);
    ASSERT_TRUE(reader.Problem());
    EXPECT_NE(reader.Problem()->find("too large"), std::string::npos) << *reader.Problem();
    EXPECT_TRUE(FirstGifFrame(bomb).isNull());
    EXPECT_TRUE(GifFrameReader(QByteArray("\x89PNG\r\n\x1a\n....", 12)).Problem());
}

struct SignatureCase {
    const char* content;  // nullptr: no file
    bool gif;
};

class GifSignature : public ::testing::TestWithParam<SignatureCase> {};

// Letter case does not matter, yet the three letters alone are not enough: the four bytes of GIF8
// are refused. Null content leaves the path without a file, which must give false.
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
