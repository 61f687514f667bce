/*
 * Drives TVD3D_Framebtn, the frame around a selected area, with mouse calls and checks its
 * rectangle, its messages and its pixels. A press picks a handle and sends a select message, moves
 * change the rectangle within the screen and a minimum size, and the release sends the final
 * rectangle. MainWindowSink stands at the receiving end and records both kinds of message. The
 * drag cases use no drawing device; the drawing case supplies one and reads back the frame.
 */
#include <gtest/gtest.h>

#include "player/layers/core/tests/layer_scene.h"
#include "player/render/canvas/selection_frame.h"
#include "player/render/canvas/tests/canvas_sink.h"

namespace kav::render::canvas {
namespace {

using testing::MainWindowSink;
using testing::RectOf;

// Left, top, right, bottom, with right and bottom exclusive: 200 wide and 150 high. The expected
// values below are worked out from these numbers.
constexpr EdgeRect kArea{100, 50, 300, 200};
constexpr kav::win::WindowHandle kRenderer = 77;

struct Frame {
    explicit Frame(bool squares = true) {
        sAreaFrameInfo info;
        info.mainhwnd = sink.window.handle();
        info.rect = kArea;
        info.playWidth = 640;
        info.playHeight = 480;
        frame = std::make_unique<TVD3D_Framebtn>(info);
        frame->set_showframebtn(squares);
        frame->Initialize();
        frame->updateposition(kArea, false, true);
    }
    // Declared before the frame so that the window receiving its messages is destroyed after it.
    MainWindowSink sink;
    std::unique_ptr<TVD3D_Framebtn> frame;
};

TEST(FrameHandles, RectanglesWithAndWithoutSquares) {
    const auto squares = calcbtnrect(kArea, true);
    // Handles are 7 pixels across and a middle one is centred with the half dropped: (200 - 7) / 2
    // = 96, so left is 196; down the side (150 - 7) / 2 = 71 gives top 121.
    EXPECT_EQ(squares[1], (EdgeRect{196, 50, 203, 57}));
    EXPECT_EQ(squares[3], (EdgeRect{100, 121, 107, 128}));
    EXPECT_EQ(squares[6], (EdgeRect{196, 193, 203, 200}));
    EXPECT_EQ(squares[7], (EdgeRect{293, 193, 300, 200}));
    const auto bars = calcbtnrect(kArea, false);
    // Without squares an edge handle fills the gap between the two corners: 100 + 7 = 107 to 300 -
    // 7 = 293.
    EXPECT_EQ(bars[1], (EdgeRect{107, 50, 293, 57}));
    EXPECT_EQ(bars[3], (EdgeRect{100, 57, 107, 193}));
}

TEST(FrameHandles, HitTestAndCursors) {
    Frame f;
    EXPECT_EQ(f.frame->getcursorid(100, 50), FrameHandle::TopLeft);
    EXPECT_EQ(f.frame->getcursorid(299, 199), FrameHandle::BottomRight);
    EXPECT_EQ(f.frame->getcursorid(300, 199), FrameHandle::Body);  // right edge is exclusive
    EXPECT_EQ(f.frame->getcursorid(150, 100), FrameHandle::Body);
    EXPECT_EQ(f.frame->CursorControl(297, 52), FrameCursor::SizeNESW);
    EXPECT_EQ(f.frame->CursorControl(197, 52), FrameCursor::SizeNS);
    EXPECT_EQ(f.frame->CursorControl(102, 125), FrameCursor::SizeWE);
    // Without squares the whole 7-pixel band along an edge resizes.
    Frame bars(false);
    EXPECT_EQ(bars.frame->getcursorid(150, 52), FrameHandle::Top);
    EXPECT_EQ(f.frame->getcursorid(150, 52), FrameHandle::Body);
}

struct DragCase {
    const char* label;
    QPoint down;  // where the button goes down (picks the handle)
    // Not the real end point: the test moves the mouse by the difference between this and (150,
    // 100), starting at the press.
    QPoint to;
    EdgeRect expected;
};

class FrameDrag : public ::testing::TestWithParam<DragCase> {};

// Deltas of the cases are those of a press at (150, 100); the press is on the handle itself.
TEST_P(FrameDrag, ClampsAndReports) {
    const DragCase c = GetParam();
    Frame f;
    f.frame->set_selrect(kArea);
    f.frame->OnOwnerMouseDown(c.down.x(), c.down.y(), 3, kRenderer);
    ASSERT_EQ(f.sink.selects.size(), 1u);
    EXPECT_EQ(f.sink.selects[0].SelLevel, 2);
    EXPECT_EQ(f.sink.selects[0].AreaIndex, 3);
    EXPECT_EQ(f.sink.selects[0].PlayWnd, kRenderer);
    EXPECT_TRUE(f.frame->showline());
    EXPECT_FALSE(f.frame->showbtn());
    // For "top-left" the mouse goes from (101, 51) to (151, 131), a step of (50, 80), and the
    // corner moves from (100, 50) to (150, 130).
    f.frame->OnOwnerMouseMove(c.down.x() + c.to.x() - 150, c.down.y() + c.to.y() - 100);
    EXPECT_EQ(f.frame->selrect(), c.expected) << c.label;
    // Position (0, 0) and area 9 are deliberately unlike the drag: the release must neither move
    // the rectangle nor change the area being reported.
    f.frame->OnOwnerMouseUp(0, 0, 9, kRenderer);
    ASSERT_EQ(f.sink.rects.size(), 1u);
    const TAreaRectMsg& m = f.sink.rects[0];
    EXPECT_EQ(RectOf(m), c.expected) << c.label;
    EXPECT_EQ(m.AreaIndex, 3);  // the area of the mouse-down
    EXPECT_EQ(m.PlayWnd, kRenderer);
    const bool sized = c.expected.width() != kArea.width() || c.expected.height() != kArea.height();
    EXPECT_EQ(m.SizeChanged, sized ? 1 : 0) << c.label;
    EXPECT_FALSE(f.frame->dragging());
    EXPECT_TRUE(f.frame->showbtn());
    EXPECT_FALSE(f.frame->showline());
    // The handles stand at the new place.
    EXPECT_EQ(f.frame->btnrects()[7].right, c.expected.right);
}

// A move keeps the size and stops at the 640 x 480 screen: "move right edge" would put left at 100
// + 750 = 850, so it stops at 640 - 200 = 440. A resize keeps the opposite edge and at least 16
// pixels: "top-left minimum" would cross the far corner, so it ends at 300 - 16 = 284 and 200 - 16
// = 184.
INSTANTIATE_TEST_SUITE_P(
    Handles, FrameDrag,
    ::testing::Values(DragCase{"move", {150, 100}, {120, 80}, {70, 30, 270, 180}},
                      DragCase{"move left edge", {150, 100}, {0, 100}, {0, 50, 200, 200}},
                      DragCase{"move right edge", {150, 100}, {900, 100}, {440, 50, 640, 200}},
                      DragCase{"move bottom edge", {150, 100}, {150, 900}, {100, 330, 300, 480}},
                      DragCase{"top-left", {101, 51}, {200, 180}, {150, 130, 300, 200}},
                      DragCase{"top-left minimum", {101, 51}, {400, 300}, {284, 184, 300, 200}},
                      DragCase{"top", {197, 51}, {150, -100}, {100, 0, 300, 200}},
                      DragCase{"top-right", {298, 51}, {170, 60}, {100, 10, 320, 200}},
                      DragCase{"left", {101, 124}, {100, 100}, {50, 50, 300, 200}},
                      DragCase{"right screen", {298, 124}, {900, 100}, {100, 50, 640, 200}},
                      DragCase{"bottom-left", {101, 198}, {140, 130}, {90, 50, 300, 230}},
                      DragCase{"bottom minimum", {197, 198}, {150, -100}, {100, 50, 300, 66}},
                      DragCase{"bottom-right screen", {298, 198}, {800, 700}, {100, 50, 640, 480}}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in the names of parameterised
        // tests, so spaces and hyphens are replaced.
        std::string s = info.param.label;
        for (char& ch : s)
            if (ch == ' ' || ch == '-') ch = '_';
        return s;
    });

TEST(FrameDragSequence, CorrectedOriginStaysAfterAnEdge) {
    Frame f;
    f.frame->OnOwnerMouseDown(150, 100, 0, kRenderer);
    f.frame->OnOwnerMouseMove(0, 100);
    EXPECT_EQ(f.frame->selrect(), (EdgeRect{0, 50, 200, 200}));
    // The first move wanted left at -50 and was held at 0. This one counts 10 pixels on from the
    // held rectangle; measured from the press it would be 100 - 140 = -40 and stay at 0.
    f.frame->OnOwnerMouseMove(10, 100);
    EXPECT_EQ(f.frame->selrect(), (EdgeRect{10, 50, 210, 200}));
}

TEST(FrameDragSequence, ResizeFromTheLeftNearTheEdgeStaysBelowTheMinimum) {
    MainWindowSink sink;
    // Only 10 wide, already under the 16-pixel minimum. Keeping the minimum from the right edge
    // would need left at 10 - 16 = -6, off the screen, so left ends at 0 and the width stays 10.
    const EdgeRect narrow{0, 50, 10, 200};
    sAreaFrameInfo info{nullptr, sink.window.handle(), 0, narrow, 640, 480};
    TVD3D_Framebtn frame(info);
    frame.set_showframebtn(false);
    frame.Initialize();
    frame.updateposition(narrow, false, true);
    frame.OnOwnerMouseDown(1, 51, 0, kRenderer);  // top-left corner
    frame.OnOwnerMouseMove(5, 51);
    EXPECT_EQ(frame.selrect(), (EdgeRect{0, 50, 10, 200}));
}

TEST(FrameDragSequence, ClickWithoutMovingReportsTheSameRectangle) {
    Frame f;
    f.frame->OnOwnerMouseDown(150, 100, 1, kRenderer);
    f.frame->OnOwnerMouseUp(150, 100, 1, kRenderer);
    ASSERT_EQ(f.sink.rects.size(), 1u);
    EXPECT_EQ(RectOf(f.sink.rects[0]), kArea);
    // The rectangle is sent even when nothing moved, so a receiver must look at the values to tell
    // a click from a drag.
    EXPECT_EQ(f.sink.rects[0].SizeChanged, 0);
    // A second release without a drag reports nothing.
    f.frame->OnOwnerMouseUp(150, 100, 1, kRenderer);
    EXPECT_EQ(f.sink.rects.size(), 1u);
}

TEST(FrameDrawing, OutlineDuringADragHandlesAfter) {
    auto device = kav::layers::testing::PlayerDevice(640, 480);
    MainWindowSink sink;
    sAreaFrameInfo info{device, sink.window.handle(), 0, kArea, 640, 480};
    TVD3D_Framebtn frame(info);
    frame.Initialize();
    frame.updateposition(kArea, false, true);
    // Both render calls are made every time, so it is the frame's own drag state that decides
    // whether outline or handles appear.
    auto draw = [&] {
        device->Clear({}, 0xFF000000u);
        device->BeginScene();
        frame.d3dframerender();
        frame.d3dbtnrender();
        device->EndScene();
        return kav::layers::testing::Frame(*device);
    };
    QImage idle = draw();
    EXPECT_EQ(idle.pixel(103, 53), 0xFFFFFFFFu);  // top-left handle
    EXPECT_EQ(idle.pixel(150, 50), 0xFF000000u);  // no outline when idle
    frame.OnOwnerMouseDown(150, 100, 0, kRenderer);
    frame.OnOwnerMouseMove(160, 100);
    QImage dragging = draw();
    // The 10-pixel move puts the area at 110 to 310 with its top still at 50, so (160, 50) lies on
    // the upper edge.
    EXPECT_EQ(dragging.pixel(160, 50), 0xFFFF00FFu);  // magenta outline at the new place
    EXPECT_EQ(dragging.pixel(103, 53), 0xFF000000u);  // handles hidden
    // No release has come yet, so after the device is lost and reset the drag must still be
    // running and its outline must draw again.
    frame.ondevicelost();
    frame.ondevicereset();
    EXPECT_EQ(draw().pixel(160, 50), 0xFFFF00FFu);
}

}  // namespace
}  // namespace kav::render::canvas
