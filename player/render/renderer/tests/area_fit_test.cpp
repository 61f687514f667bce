/*
 * Checks how areas are fitted into a screen, in two table-driven suites. The first gives
 * setrenderareasize single rectangles and compares both the fitted rectangle and the too-small
 * result. The second runs fitareastoscreen over a whole program and checks which areas survive,
 * where they end up and how they are numbered. An area that sticks out is moved back first and cut
 * only when it is larger than the screen.
 */
#include "player/render/renderer/area_fit.h"

#include <gtest/gtest.h>

namespace kav::render {
namespace {

struct FitCase {
    const char* name;
    int screenW;
    int screenH;
    AreaRect area;
    AreaRect fitted;
    bool tooSmall;
};

class AreaFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(AreaFitTest, FitsIntoTheScreen) {
    const FitCase& c = GetParam();
    AreaRect got;
    // 16 and 8 are the smallest width and height an area may have. The return value is true when
    // the result is below either, and the rectangle is still filled in then.
    EXPECT_EQ(setrenderareasize(c.screenW, c.screenH, 16, 8, c.area, got), c.tooSmall) << c.name;
    EXPECT_EQ(got, c.fitted) << c.name;
}

// In "both axes" the width 300 is cut to 200 and left becomes 0; 95 + 20 = 115 passes the height
// of 100, so top becomes 80. The last case is too small by its width of 15 alone, since a height
// of 8 is just enough.
INSTANTIATE_TEST_SUITE_P(
    Areas, AreaFitTest,
    ::testing::Values(
        FitCase{"inside stays", 200, 100, {10, 10, 50, 40}, {10, 10, 50, 40}, false},
        FitCase{"ends exactly at the edge", 200, 100, {150, 60, 50, 40}, {150, 60, 50, 40}, false},
        FitCase{"moved left", 200, 100, {180, 10, 50, 40}, {150, 10, 50, 40}, false},
        FitCase{"moved up", 200, 100, {10, 90, 50, 40}, {10, 60, 50, 40}, false},
        FitCase{"wider than the screen", 200, 100, {30, 0, 250, 40}, {0, 0, 200, 40}, false},
        FitCase{"as wide as the screen", 200, 100, {30, 0, 200, 40}, {0, 0, 200, 40}, false},
        FitCase{"both axes", 200, 100, {190, 95, 300, 20}, {0, 80, 200, 20}, false},
        FitCase{"screen narrower than the minimum", 10, 100, {5, 0, 20, 20}, {0, 0, 10, 20}, true},
        FitCase{"screen lower than the minimum", 200, 6, {0, 3, 20, 20}, {0, 0, 20, 6}, true},
        FitCase{"small area inside is kept small", 200, 100, {0, 0, 15, 8}, {0, 0, 15, 8}, true}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n) {
            // Test names may hold only letters, digits and underscores, so "moved left" becomes
            // "moved_left". The cast is needed because isalnum is undefined for negative char
            // values.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return n;
    });

}  // namespace
}  // namespace kav::render

#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"

namespace kav::render {
namespace {

struct AreaSpec {
    std::string name;
    std::array<int, 4> rect;  // left, top, width, height
    int index;
    int childIndex;
};

// The after list holds only the surviving areas, in their old order.
struct FitAllCase {
    const char* name;
    int screenW;
    int screenH;
    std::vector<AreaSpec> before;
    std::vector<AreaSpec> after;
};

class FitAreasToScreenTest : public ::testing::TestWithParam<FitAllCase> {};

TEST_P(FitAreasToScreenTest, ProgramAreasFollowTheNewScreenSize) {
    const FitAllCase& c = GetParam();
    std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>> programs;
    programs.push_back(std::make_unique<kav::model::TPlayD3DBillList>("Program 1", 0));
    auto& areas = programs[0]->fPlayAreaList;
    for (const AreaSpec& a : c.before) {
        areas.push_back(std::make_unique<kav::model::TElementContainer>("picture", a.index, a.childIndex,
                                                                        "Program 1", "{P}", a.name, a.rect[0],
                                                                        a.rect[1], a.rect[2], a.rect[3]));
    }
    fitareastoscreen(programs, c.screenW, c.screenH);
    EXPECT_EQ(programs[0]->Width(), c.screenW);
    EXPECT_EQ(programs[0]->Height(), c.screenH);
    // This has to be an ASSERT: the loop below reads c.after by the index of the real list and
    // would run past its end if too many areas survived.
    ASSERT_EQ(areas.size(), c.after.size()) << c.name;
    for (size_t i = 0; i < areas.size(); ++i) {
        const AreaSpec& want = c.after[i];
        const auto& got = *areas[i];
        EXPECT_EQ(got.PName(), want.name) << c.name;
        EXPECT_EQ((std::array<int, 4>{got.StartX(), got.StartY(), got.Width(), got.Height()}), want.rect)
            << c.name;
        EXPECT_EQ(got.iIndex(), want.index) << c.name;
        EXPECT_EQ(got.ChildIndex(), want.childIndex) << c.name;
    }
}

// In the removal case C is cut to 100 wide but is only 5 high, so it goes, and D moves from
// numbers 4 and 3 to 3 and 2. In the last case A stays although 10 is below 16, because it already
// fits; B is cut from 40 to 12 and removed. The minimum thus applies only to areas that had to be
// changed, unlike the plain result of setrenderareasize.
INSTANTIATE_TEST_SUITE_P(
    Programs, FitAreasToScreenTest,
    ::testing::Values(
        FitAllCase{"growing keeps every area",
                   400,
                   300,
                   {{"A", {0, 0, 50, 40}, 1, 0}, {"B", {150, 60, 50, 40}, 2, 1}},
                   {{"A", {0, 0, 50, 40}, 1, 0}, {"B", {150, 60, 50, 40}, 2, 1}}},
        FitAllCase{"shrinking moves and widens; numbers stay when none is removed",
                   200,
                   100,
                   {{"A", {0, 0, 50, 40}, 1, 0},
                    {"B", {180, 10, 50, 40}, 2, 1},
                    {"C", {30, 0, 250, 40}, 3, 2},
                    {"D", {0, 95, 20, 10}, 4, 3}},
                   {{"A", {0, 0, 50, 40}, 1, 0},
                    {"B", {150, 10, 50, 40}, 2, 1},
                    {"C", {0, 0, 200, 40}, 3, 2},
                    {"D", {0, 90, 20, 10}, 4, 3}}},
        FitAllCase{"areas that end up too small are removed and the rest renumbered",
                   100,
                   60,
                   {{"A", {0, 0, 50, 40}, 1, 0},
                    {"B", {0, 50, 30, 80}, 2, 1},  // full height 60: kept
                    {"C", {90, 0, 200, 5}, 3, 2},  // 5 high after fitting: removed
                    {"D", {10, 10, 20, 20}, 4, 3}},
                   {{"A", {0, 0, 50, 40}, 1, 0}, {"B", {0, 0, 30, 60}, 2, 1}, {"D", {10, 10, 20, 20}, 3, 2}}},
        FitAllCase{"a screen narrower than 16 removes every area sticking out",
                   12,
                   100,
                   {{"A", {0, 0, 10, 10}, 1, 0}, {"B", {0, 0, 40, 10}, 2, 1}},
                   {{"A", {0, 0, 10, 10}, 1, 0}}}));

}  // namespace
}  // namespace kav::render
