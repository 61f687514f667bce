// Edges and corners of the frame, and keeping it on the display.
#include "capture-sender/core/frame_geometry.h"

#include <gtest/gtest.h>

namespace kav::fencel {
namespace {

TEST(FrameGeometryTest, ZonesOfA100By80Frame) {
    struct Case {
        int x, y;
        FrameZone zone;
    };
    // The points sit on both sides of the borders. On the left and top, 10 is still border and 11
    // is inside; on the right, 89 is inside and 90 is border; at the bottom, 69 and 70 divide
    // likewise. A corner needs both coordinates in a border, so (10,10) is TopLeft but (10,11) is
    // Left.
    const Case cases[] = {
        {0, 40, FrameZone::Left},         {10, 11, FrameZone::Left},   {90, 40, FrameZone::Right},
        {50, 10, FrameZone::Top},         {5, 5, FrameZone::TopLeft},  {10, 10, FrameZone::TopLeft},
        {95, 0, FrameZone::TopRight},     {50, 70, FrameZone::Bottom}, {0, 79, FrameZone::BottomLeft},
        {99, 79, FrameZone::BottomRight}, {11, 11, FrameZone::Move},   {89, 69, FrameZone::Move},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZoneAt(c.x, c.y, 100, 80), c.zone) << c.x << "," << c.y;
}

TEST(FrameGeometryTest, FrameIsPushedBackOntoTheDisplay) {
    struct Case {
        FrameRect in, out;
    };
    // The far edge decides the position: 1920 - 400 = 1520 and 1080 - 300 = 780. For the wide
    // frame the right edge wins over the left one, giving 1920 - 2000 = -80 and not 0. The size is
    // never changed.
    const Case cases[] = {
        {{-20, -5, 400, 300}, {0, 0, 400, 300}},
        {{1700, 900, 400, 300}, {1520, 780, 400, 300}},
        {{100, 100, 400, 300}, {100, 100, 400, 300}},
        {{-10, 50, 2000, 300}, {-80, 50, 2000, 300}},  // wider than the display
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeepOnDisplay(c.in, 1920, 1080), c.out) << c.in.left << "," << c.in.top;
}

TEST(FrameGeometryTest, PositionText) {
    EXPECT_EQ(PositionText({12, 34, 400, 300}), "X:12/Y:34/W:400/H:300");
}

}  // namespace
}  // namespace kav::fencel
