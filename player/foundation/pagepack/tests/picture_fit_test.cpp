/*
 * Tests the integer arithmetic that places a picture on a canvas as a list of draws, each with a
 * source and a target rectangle. Mode 0 stretches, mode 1 scales with the proportions kept, mode 2
 * centres at natural size and cuts what sticks out, and mode 3 repeats the picture from a border.
 * The first three give one draw, while an unknown mode or an empty size gives none.
 */
#include "player/foundation/pagepack/picture_fit.h"

#include <gtest/gtest.h>

namespace kav::foundation {
namespace {

struct FitCase {
    const char* name;
    int32_t mode;
    QSize canvas;
    QSize picture;
    QRect source;
    QRect target;
};

class SingleDrawFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(SingleDrawFitTest, PlacesThePicture) {
    const FitCase& c = GetParam();
    const auto draws = FitPicture(c.mode, c.canvas, c.picture, 0);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].source, c.source);
    EXPECT_EQ(draws[0].target, c.target);
}

// In FitOddRemainderTruncates the height is the limit: 10 x 9 / 2 = 45 wide, and the 55 columns
// left over halve to 27. CentreCutsTheMiddleRows has 101 rows too many and starts at row 50.
INSTANTIATE_TEST_SUITE_P(
    Modes, SingleDrawFitTest,
    ::testing::Values(
        FitCase{"StretchCoversTheCanvas", 0, {200, 100}, {30, 70}, {0, 0, 30, 70}, {0, 0, 200, 100}},
        FitCase{"FitWideInSquare", 1, {200, 200}, {100, 50}, {0, 0, 100, 50}, {0, 50, 200, 100}},
        FitCase{"FitTallInWide", 1, {200, 100}, {50, 100}, {0, 0, 50, 100}, {75, 0, 50, 100}},
        FitCase{"FitSameShape", 1, {200, 100}, {20, 10}, {0, 0, 20, 10}, {0, 0, 200, 100}},
        // 5 x 1 / 2 = 2.5 rounds to 2; 7 x 1 / 2 = 3.5 rounds to 4 (halves to even).
        FitCase{"FitHalfRoundsDownToEven", 1, {5, 100}, {2, 1}, {0, 0, 2, 1}, {0, 49, 5, 2}},
        FitCase{"FitHalfRoundsUpToEven", 1, {7, 100}, {2, 1}, {0, 0, 2, 1}, {0, 48, 7, 4}},
        FitCase{"FitOddRemainderTruncates", 1, {100, 9}, {10, 2}, {0, 0, 10, 2}, {27, 0, 45, 9}},
        FitCase{
            "CentreCutsTheMiddleColumns", 2, {200, 200}, {300, 100}, {50, 0, 200, 100}, {0, 50, 200, 100}},
        FitCase{"CentreCutsTheMiddleRows", 2, {200, 200}, {100, 301}, {0, 50, 100, 200}, {50, 0, 100, 200}},
        FitCase{"CentreSmallerOddDifference", 2, {200, 200}, {101, 51}, {0, 0, 101, 51}, {49, 74, 101, 51}},
        FitCase{"CentreExactSize", 2, {64, 32}, {64, 32}, {0, 0, 64, 32}, {0, 0, 64, 32}}),
    [](const auto& info) { return info.param.name; });

TEST(PictureFit, TilesStartAtTheBorderAndStopBeforeTwiceIt) {
    // Columns while 2 + i x 30 < 100 - 4; rows while 2 + j x 20 < 50 - 4.
    const auto tiles = FitPicture(3, {100, 50}, {30, 20}, 2);
    // Columns start at 2, 32, 62 and 92 (limit 96), rows at 2, 22 and 42 (limit 46).
    ASSERT_EQ(tiles.size(), 4u * 3u);
    EXPECT_EQ(tiles.front().target, QRect(2, 2, 30, 20));
    // Index 2 is the third row of the first column, so the tiles are listed column by column.
    EXPECT_EQ(tiles[2].target, QRect(2, 42, 30, 20));
    // The last tile reaches to 122 x 62; targets are not clipped to the canvas.
    EXPECT_EQ(tiles.back().target, QRect(92, 42, 30, 20));
    for (const auto& tile : tiles)
        EXPECT_EQ(tile.source, QRect(0, 0, 30, 20));
    EXPECT_EQ(FitPicture(3, {10, 10}, {30, 20}, 0).size(), 1u);
}

TEST(PictureFit, UnknownModeOrEmptySizesDrawNothing) {
    EXPECT_TRUE(FitPicture(4, {100, 100}, {10, 10}, 0).empty());
    EXPECT_TRUE(FitPicture(-1, {100, 100}, {10, 10}, 0).empty());
    EXPECT_TRUE(FitPicture(1, {100, 100}, {0, 10}, 0).empty());
    EXPECT_TRUE(FitPicture(0, {0, 100}, {10, 10}, 0).empty());
}

TEST(PictureFit, MulDivRoundsHalvesToEven) {
    struct Case {
        int64_t a, b, c, result;
    };
    // Only exact halves go to the even side: 10 / 4 = 2.5 gives 2, while 11 / 4 = 2.75 gives the
    // nearer 3.
    const Case cases[] = {{5, 1, 2, 2}, {7, 1, 2, 4}, {10, 1, 4, 2},       {11, 1, 4, 3},
                          {9, 1, 4, 2}, {0, 5, 3, 0}, {200, 50, 100, 100}, {3, 1, 3, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(MulDivRoundHalfEven(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

}  // namespace
}  // namespace kav::foundation
