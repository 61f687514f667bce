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
    EXPECT_EQ(setrenderareasize(c.screenW, c.screenH, 16, 8, c.area, got), c.tooSmall) << c.name;
    EXPECT_EQ(got, c.fitted) << c.name;
}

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
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return n;
    });

}  // namespace
}  // namespace kav::render
