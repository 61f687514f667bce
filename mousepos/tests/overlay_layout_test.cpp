/*
 * Checks the overlay arithmetic on plain values, with no window or X server. One helper builds a
 * layout of three displays of different sizes, and the tests compare its records, index lookups
 * and pictures with fixed numbers. Desktop coordinates go into Picture, and coordinates relative
 * to the overlay's own display are expected back. Pointer steps have their own table, as they need
 * no layout.
 */
#include "mousepos/overlay_layout.h"

#include <gtest/gtest.h>

namespace kav::mousepos {
namespace {

OverlayLayout ThreeDisplays() {
    const DisplayMode modes[] = {{1920, 1080}, {1280, 1024}, {1024, 768}};
    OverlayLayout layout;
    layout.SetDisplays(modes);
    return layout;
}

TEST(OverlayLayout, DisplaysStandSideBySide) {
    const OverlayLayout layout = ThreeDisplays();
    EXPECT_EQ(layout.displays(),
              (std::vector<DisplayRecord>{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}, {3200, 0, 1024, 768}}));
    // Only an exact left edge selects its display: 100 lies inside the first one but matches no
    // edge, so like -1920 it gives 0.
    const std::pair<int32_t, int> lefts[] = {{0, 0}, {1920, 1}, {3200, 2}, {100, 0}, {-1920, 0}};
    for (const auto& [left, index] : lefts)
        EXPECT_EQ(layout.DisplayIndexAt(left), index) << left;
}

TEST(OverlayLayout, CrosshairAndLabelInTheOverlaysPixels) {
    const OverlayLayout layout = ThreeDisplays();
    struct Case {
        int32_t overlayLeft, x, y;
        OverlayRect label;
        OverlayLine horizontal, vertical;
    };
    // Lines end at the display's full size, so 1024 and not 1023. In the last case both sides
    // flip: local x is 3100 - 1920 = 1180, so the label goes to 1180 - 135 = 1045 and 1000 - 37 =
    // 963.
    const Case cases[] = {
        // The third display: desktop x 3300 is its x 100.
        {3200, 3300, 5, {115, 20, 120, 22}, {0, 5, 1024, 5}, {100, 768, 100, 0}},
        // Right edge of the first display at 1920: x + 135 = 1920 keeps the label right, 1921 flips it.
        {0, 1785, 100, {1800, 115, 120, 22}, {0, 100, 1920, 100}, {1785, 1080, 1785, 0}},
        {0, 1786, 100, {1651, 115, 120, 22}, {0, 100, 1920, 100}, {1786, 1080, 1786, 0}},
        // Bottom: y + 37 = 1080 keeps the label below, 1081 puts it above.
        {0, 10, 1043, {25, 1058, 120, 22}, {0, 1043, 1920, 1043}, {10, 1080, 10, 0}},
        {0, 10, 1044, {25, 1007, 120, 22}, {0, 1044, 1920, 1044}, {10, 1080, 10, 0}},
        // The second display's right edge is at 3200 and its height 1024.
        {1920, 3100, 1000, {1045, 963, 120, 22}, {0, 1000, 1280, 1000}, {1180, 1024, 1180, 0}},
    };
    for (const Case& c : cases) {
        const OverlayPicture p = layout.Picture(c.overlayLeft, PositionText(c.x, c.y), true, c.x, c.y);
        EXPECT_TRUE(p.crosshair);
        EXPECT_EQ(p.label, c.label) << c.x << "," << c.y;
        EXPECT_EQ(p.horizontal, c.horizontal) << c.x << "," << c.y;
        EXPECT_EQ(p.vertical, c.vertical) << c.x << "," << c.y;
    }
    // The text names another position than the pointer's, which shows that Picture passes it
    // through and does not build it from x and y.
    const OverlayPicture third = layout.Picture(3200, PositionText(100, 5), true, 3300, 5);
    EXPECT_EQ(third.text, "X:100  Y:5");
    EXPECT_EQ(third.fill, (OverlayRect{0, 0, 1024, 768}));

    const OverlayPicture plain = layout.Picture(1920, "", false, 0, 0);
    EXPECT_FALSE(plain.crosshair);
    EXPECT_EQ(plain.fill, (OverlayRect{0, 0, 1280, 1024}));
}

TEST(OverlayLayout, ArrowKeysMoveOnePixelNeverBelowZero) {
    struct Case {
        ArrowKey key;
        int32_t x, y, toX, toY;
    };
    // Zero is the only bound here: Down goes from 767 to 768, as StepPointer is given no display
    // size.
    const Case cases[] = {
        {ArrowKey::Left, 10, 10, 9, 10},   {ArrowKey::Left, 0, 10, 0, 10}, {ArrowKey::Right, 10, 10, 11, 10},
        {ArrowKey::Up, 10, 10, 10, 9},     {ArrowKey::Up, 10, 0, 10, 0},   {ArrowKey::Down, 10, 767, 10, 768},
        {ArrowKey::Other, 10, 10, 10, 10},
    };
    for (const Case& c : cases) {
        int32_t x = c.x;
        int32_t y = c.y;
        StepPointer(c.key, x, y);
        EXPECT_EQ(x, c.toX);
        EXPECT_EQ(y, c.toY);
    }
    EXPECT_EQ(PositionText(0, 1079), "X:0  Y:1079");
}

}  // namespace
}  // namespace kav::mousepos
