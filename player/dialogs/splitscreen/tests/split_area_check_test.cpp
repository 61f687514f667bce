/*
 * Tests the area check, its messages and the conversion between sizes and edges. The check is run
 * on rows at and just past each limit, against a picture of 192 x 108. The messages are compared
 * as whole sentences, and the conversion is taken there and back to show that nothing is lost.
 */
#include "player/dialogs/splitscreen/split_area_check.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace kav::dialogs {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(SplitAreaCheck, FindsTheFirstRowThatMayNotBeKept) {
    // Its destination starts at x -1920, so the row also shows that a place left of the desktop's
    // origin is accepted.
    const SplitAreaRow good{0, 0, 192, 108, -1920, 0, 1920, 1080};
    const struct {
        const char* name;
        SplitAreaRow row;
        std::optional<SplitAreaFault> fault;
    } cases[] = {
        {"whole picture", {0, 0, 192, 108, 0, 0, 192, 108}, std::nullopt},
        {"bottom right corner", {191, 107, 1, 1, 5000, 5000, 1, 1}, std::nullopt},
        {"zero source width", {0, 0, 0, 10, 0, 0, 10, 10}, SplitAreaFault::SourceEmpty},
        {"negative source height", {0, 10, 10, -1, 0, 0, 10, 10}, SplitAreaFault::SourceEmpty},
        {"source left of the picture", {-1, 0, 10, 10, 0, 0, 10, 10}, SplitAreaFault::SourceOutside},
        {"source above the picture", {0, -1, 10, 10, 0, 0, 10, 10}, SplitAreaFault::SourceOutside},
        {"source one pixel too wide", {100, 0, 93, 10, 0, 0, 10, 10}, SplitAreaFault::SourceOutside},
        {"source one pixel too tall", {0, 8, 10, 101, 0, 0, 10, 10}, SplitAreaFault::SourceOutside},
        {"source edge beyond 32 bits", {kMax, 0, kMax, 10, 0, 0, 10, 10}, SplitAreaFault::SourceOutside},
        {"zero destination height", {0, 0, 10, 10, 0, 0, 10, 0}, SplitAreaFault::DestinationEmpty},
        {"negative destination width", {0, 0, 10, 10, 0, 0, -10, 10}, SplitAreaFault::DestinationEmpty},
        {"destination edge beyond 32 bits",
         {0, 0, 10, 10, kMax - 5, 0, 6, 10},
         SplitAreaFault::DestinationTooLarge},
        {"destination bottom beyond 32 bits",
         {0, 0, 10, 10, 0, kMax, 0 + 1, 1},
         SplitAreaFault::DestinationTooLarge},
    };
    for (const auto& c : cases) {
        // The case stands between two good rows, so the expected index is 1: a check that reported
        // the first or the last row would fail.
        const std::vector<SplitAreaRow> rows{good, c.row, good};
        const auto problem = CheckSplitAreas(rows, 192, 108);
        if (!c.fault) {
            EXPECT_FALSE(problem.has_value()) << c.name;
        } else {
            ASSERT_TRUE(problem.has_value()) << c.name;
            // The extra parentheses keep the commas inside the braces from splitting the macro's
            // arguments.
            EXPECT_EQ(*problem, (SplitAreaProblem{1, *c.fault})) << c.name;
        }
    }
}

// With no rows there is nothing to refuse, even for a picture of 0 x 0. A single 1 x 1 area is
// then outside, since its right edge 1 exceeds the width 0; it is not reported as empty, because
// its own size is positive.
TEST(SplitAreaCheck, AnEmptyListAndAnEmptyPicture) {
    EXPECT_FALSE(CheckSplitAreas({}, 0, 0).has_value());
    const std::vector<SplitAreaRow> rows{{0, 0, 1, 1, 0, 0, 1, 1}};
    EXPECT_EQ(CheckSplitAreas(rows, 0, 0), (SplitAreaProblem{0, SplitAreaFault::SourceOutside}));
}

// Index 2 must read as area 3. Only the message for an outside source names the picture size, so
// 640 x 480 appears in that one alone.
TEST(SplitAreaCheck, TheMessageNamesTheRowAsTheListCountsIt) {
    const struct {
        SplitAreaFault fault;
        const char* expected;
    } cases[] = {
        {SplitAreaFault::SourceEmpty, "Split area 3: the source width and height must be greater than 0."},
        {SplitAreaFault::SourceOutside,
         "Split area 3: the source rectangle must lie inside the screen picture (640 x 480)."},
        {SplitAreaFault::DestinationEmpty,
         "Split area 3: the destination width and height must be greater than 0."},
        {SplitAreaFault::DestinationTooLarge,
         "Split area 3: the destination rectangle reaches beyond the desktop coordinates."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitAreaProblemText({2, c.fault}, 640, 480), QString::fromUtf8(c.expected));
}

// The source goes from 10 to 110 and 20 to 70, which gives 100 x 50. The destination begins at a
// negative x: -100 minus -300 is a width of 200, and 5 to 105 is a height of 100.
TEST(SplitAreaRow, ConvertsBetweenSizesAndEdges) {
    const foundation::TSplitsize area{{10, 20, 110, 70}, {-300, 5, -100, 105}};
    const SplitAreaRow row = RowFromSplitsize(area);
    EXPECT_EQ(row, (SplitAreaRow{10, 20, 100, 50, -300, 5, 200, 100}));
    EXPECT_EQ(SplitsizeFromRow(row), area);
}

}  // namespace
}  // namespace kav::dialogs
