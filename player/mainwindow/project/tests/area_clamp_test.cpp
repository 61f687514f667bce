/*
 * Checks how setrenderareasize fits a rectangle into a 128 x 64 screen. Each case gives the
 * rectangle by its edges and expects a position, a size and the "too small" result, which is
 * independent of whether anything was moved.
 */
#include "player/mainwindow/project/area_clamp.h"

#include <gtest/gtest.h>

namespace kav::mainwindow {
namespace {

struct ClampCase {
    const char* name;
    AreaClampRect rect;
    int32_t x, y, w, h;
    bool tooSmall;
};

// Screen 128 x 64, minimum 16 x 8.
TEST(AreaClampTest, MovesOrShrinksIntoTheScreen) {
    // The rectangles are left, top, right, bottom. {100, 0, 140, 20} is 40 wide, so x becomes 128
    // - 40 = 88.
    const ClampCase cases[] = {
        {"inside stays", {10, 5, 50, 25}, 10, 5, 40, 20, false},
        {"inside but tiny stays and is reported", {0, 0, 10, 4}, 0, 0, 10, 4, true},
        {"past the right edge moves left", {100, 0, 140, 20}, 88, 0, 40, 20, false},
        {"past the bottom moves up", {0, 60, 30, 80}, 0, 44, 30, 20, false},
        {"wider than the screen takes its width", {20, 0, 300, 20}, 0, 0, 128, 20, false},
        {"higher than the screen takes its height", {0, 10, 20, 90}, 0, 0, 20, 64, false},
        {"exactly the screen", {0, 0, 128, 64}, 0, 0, 128, 64, false},
        {"moved but narrower than 16", {125, 0, 135, 20}, 118, 0, 10, 20, true},
        {"moved but lower than 8", {0, 70, 30, 75}, 0, 59, 30, 5, true},
    };
    for (const auto& c : cases) {
        // Starting at -1, which no case expects, shows up an output that was left unwritten.
        int32_t x = -1, y = -1, w = -1, h = -1;
        const bool small = setrenderareasize("text", 128, 64, 16, 8, c.rect, x, y, w, h);
        EXPECT_EQ(small, c.tooSmall) << c.name;
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
        EXPECT_EQ(w, c.w) << c.name;
        EXPECT_EQ(h, c.h) << c.name;
    }
}

}  // namespace
}  // namespace kav::mainwindow
