/*
 * Checks how a pointer position picks a sizing border and a pointer shape, and how a drag turns
 * successive pointer positions into a new area rectangle. The drag tests build a TDragState from a
 * start rectangle and an anchor at (100, 100), take the limits from Bounds, and feed both to
 * DragStep, which changes the state in place. Pointer positions are in canvas pixels while
 * rectangles are in screen pixels, so the scale in the bounds decides how far one pointer pixel
 * moves an edge.
 */
#include "config/videoproc/ui/canvas/canvas_drag.h"

#include <gtest/gtest.h>

namespace kav::vp {
namespace {

// The squares are 6 x 6 pixels. For this area of 100 x 60 at (10, 20) the left middle one starts 3
// pixels above the centre row, 20 + 30 - 3 = 47, and the bottom-right one starts 7 pixels before
// the far edges, 110 - 7 = 103 and 80 - 7 = 73.
TEST(CanvasGrabPointsTest, HitTestsOfTheEightSquares) {
    const auto squares = GrabPointRects({10, 20, 110, 80});
    EXPECT_EQ(squares[1], (TCanvasRect{10, 47, 16, 53}));
    EXPECT_EQ(squares[4], (TCanvasRect{103, 73, 109, 79}));
    struct Case {
        int32_t x, y;
        TSizingBorder border;
        TCanvasPointer pointer;
    };
    // Opposite corners share a diagonal pointer and opposite sides a straight one; a point that
    // hits no square gives the plain arrow.
    const Case cases[] = {
        {10, 20, TSizingBorder::sbTopLeft, TCanvasPointer::SizeNWSE},
        {15, 25, TSizingBorder::sbTopLeft, TCanvasPointer::SizeNWSE},
        {16, 20, TSizingBorder::sbNone, TCanvasPointer::Arrow},  // right edge of a square is exclusive
        {12, 50, TSizingBorder::sbLeft, TCanvasPointer::SizeWE},
        {10, 78, TSizingBorder::sbBottomLeft, TCanvasPointer::SizeNESW},
        {58, 75, TSizingBorder::sbBottom, TCanvasPointer::SizeNS},
        {108, 78, TSizingBorder::sbBottomRight, TCanvasPointer::SizeNWSE},
        {105, 49, TSizingBorder::sbRight, TCanvasPointer::SizeWE},
        {103, 20, TSizingBorder::sbTopRight, TCanvasPointer::SizeNESW},
        {60, 22, TSizingBorder::sbTop, TCanvasPointer::SizeNS},
        {60, 50, TSizingBorder::sbNone, TCanvasPointer::Arrow},
    };
    for (const Case& c : cases) {
        const TSizingBorder border = HitTestGrabPoints(squares, c.x, c.y);
        EXPECT_EQ(border, c.border) << c.x << "," << c.y;
        EXPECT_EQ(PointerOf(border), c.pointer) << c.x << "," << c.y;
    }
}

// A screen of 1920 x 1080 split into two outputs side by side.
TDragBounds Bounds(int32_t scale, TCanvasRect area) {
    TDragBounds b;
    b.width = 1920;
    b.height = 1080;
    b.scale = scale;
    b.minw = 64;
    b.minh = 48;
    // The size comes from the rectangle passed in, so a caller has to pass the one the drag starts
    // with, not the current one.
    b.orgwidth = area.Width();
    b.orgheight = area.Height();
    b.outputs = {TCanvasRect{0, 0, 960, 1080}, {960, 0, 1920, 1080}, {}, {}};
    return b;
}

struct DragCase {
    const char* name;
    int32_t scale;
    TCanvasRect start;
    TSizingBorder border;
    int32_t toX;  // from an anchor at (100, 100)
    int32_t toY;
    TCanvasRect expected;
};

TEST(CanvasDragTest, MovingAndResizingSnapToOutputEdges) {
    constexpr auto kMove = TSizingBorder::sbNone;
    // At 100 % a pointer going from 100 to 161 takes a left edge from 900 to 961, which snaps to
    // 960; at 163 the edge reaches 963 and stays free, so the snap reaches two screen pixels. At
    // 50 % one pointer pixel is worth two: 101 asks for 962 and falls back to 960, while 103 asks
    // for 966 and leaves the edge.
    const DragCase cases[] = {
        {"left edge 1 right of OUT2", 100, {900, 100, 1100, 300}, kMove, 161, 100, {960, 100, 1160, 300}},
        {"left edge 2 right of OUT2", 100, {900, 100, 1100, 300}, kMove, 162, 100, {960, 100, 1160, 300}},
        {"left edge 3 right of OUT2", 100, {900, 100, 1100, 300}, kMove, 163, 100, {963, 100, 1163, 300}},
        {"right edge 2 short of OUT1", 100, {500, 100, 700, 300}, kMove, 358, 100, {760, 100, 960, 300}},
        {"moving left onto OUT2", 100, {1000, 100, 1200, 300}, kMove, 58, 100, {960, 100, 1160, 300}},
        {"down off OUT1's top edge", 100, {500, 0, 700, 200}, kMove, 100, 101, {500, 0, 700, 200}},
        {"snapped edge at 50 % keeps", 50, {960, 100, 1160, 300}, kMove, 101, 100, {960, 100, 1160, 300}},
        {"fast step at 50 % leaves", 50, {960, 100, 1160, 300}, kMove, 103, 100, {966, 100, 1166, 300}},
        {"past the right border", 100, {1800, 100, 1900, 300}, kMove, 300, 100, {1820, 100, 1920, 300}},
        {"resize left past minimum",
         100,
         {100, 100, 500, 400},
         TSizingBorder::sbLeft,
         600,
         100,
         {436, 100, 500, 400}},
        {"resize right past screen",
         100,
         {100, 100, 500, 400},
         TSizingBorder::sbRight,
         2100,
         100,
         {100, 100, 1920, 400}},
        {"resize right onto OUT1",
         100,
         {100, 100, 957, 400},
         TSizingBorder::sbRight,
         102,
         100,
         {100, 100, 960, 400}},
        {"resize left back onto OUT2",
         100,
         {900, 100, 1500, 400},
         TSizingBorder::sbLeft,
         161,
         100,
         {960, 100, 1500, 400}},
        {"resize top above screen",
         100,
         {100, 100, 500, 400},
         TSizingBorder::sbTop,
         100,
         -200,
         {100, 0, 500, 400}},
        {"resize bottom-right corner",
         100,
         {100, 100, 500, 400},
         TSizingBorder::sbBottomRight,
         200,
         900,
         {100, 100, 600, 1080}},
        {"resize top-left to minimum",
         100,
         {100, 100, 500, 400},
         TSizingBorder::sbTopLeft,
         1000,
         1000,
         {436, 352, 500, 400}},
    };
    for (const DragCase& c : cases) {
        TDragState state{c.start, 100, 100};
        // When resizing, the opposite edge holds still. Pulling the left edge to 600, past a right
        // edge at 500, stops at 500 - 64 = 436, and the top-left corner case also stops its top at
        // 400 - 48 = 352.
        DragStep(state, c.border, c.toX, c.toY, Bounds(c.scale, c.start));
        EXPECT_EQ(state.rect, c.expected) << c.name;
        // Snapping or clamping a move has to shift both sides together, so the size must come out
        // unchanged.
        if (c.border == kMove) {
            EXPECT_EQ(state.rect.Width(), c.start.Width()) << c.name;
            EXPECT_EQ(state.rect.Height(), c.start.Height()) << c.name;
        }
    }
}

// The anchor has to follow the pointer even when the snap undoes the movement. Going from 101 to
// 104 one pixel at a time asks for 962 on each step and gets 960; with an anchor left at 101, the
// step to 104 would ask for 966 and break free.
TEST(CanvasDragTest, SlowStepsKeepAnEdgeOnItsOutputEdge) {
    const TCanvasRect start{958, 100, 1158, 300};
    TDragState state{start, 100, 100};
    const TDragBounds b = Bounds(50, start);
    DragStep(state, TSizingBorder::sbNone, 101, 100, b);  // 960: onto OUT2
    EXPECT_EQ(state.rect.left, 960);
    for (int32_t x = 102; x <= 104; ++x) {
        DragStep(state, TSizingBorder::sbNone, x, 100, b);
        EXPECT_EQ(state.rect.left, 960) << x;
    }
    // Counted from an anchor at 104 this is 960 + 3 * 2 = 966; counted from 101 it would be 972.
    DragStep(state, TSizingBorder::sbNone, 107, 100, b);  // three canvas pixels: off the edge
    EXPECT_EQ(state.rect.left, 966);
}

// At a screen border the anchor waits, unlike at a snapped edge. Pointer 80 asks for 10 - 20 = -10
// and is held at 0; 95 is still left of the anchor and asks for -5; 110 asks for 0 + 10, and now
// the anchor moves on.
TEST(CanvasDragTest, AnAreaHeldAtTheLeftBorderWaitsForThePointerToComeBack) {
    const TCanvasRect start{10, 100, 210, 300};
    TDragState state{start, 100, 100};
    const TDragBounds b = Bounds(100, start);
    DragStep(state, TSizingBorder::sbNone, 80, 100, b);
    EXPECT_EQ(state.rect, (TCanvasRect{0, 100, 200, 300}));
    EXPECT_EQ(state.ileft, 100);  // the anchor stays where the clamp began
    DragStep(state, TSizingBorder::sbNone, 95, 100, b);
    EXPECT_EQ(state.rect.left, 0);
    DragStep(state, TSizingBorder::sbNone, 110, 100, b);
    EXPECT_EQ(state.rect, (TCanvasRect{10, 100, 210, 300}));
    EXPECT_EQ(state.ileft, 110);
}

}  // namespace
}  // namespace kav::vp
