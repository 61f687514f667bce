/*
 * Tests mouse handling on the edit canvas: hit-testing areas, dragging an area, dragging the whole
 * window, and the window procedure that decides which of these an event reaches. The Canvas
 * fixture wires a CanvasMouse to its own fields through lambdas, so a test sets positions and
 * areas directly and reads back the effects. Messages to the main window end in the sink. Since no
 * real main window answers, tests that drag an area set fCurSelTarget themselves between the press
 * and the move.
 */
#include <gtest/gtest.h>

#include <string>

#include "player/render/canvas/canvas_mouse.h"
#include "player/render/canvas/play_wnd_proc.h"
#include "player/render/canvas/tests/canvas_sink.h"

namespace kav::render::canvas {
namespace {

using testing::MainWindowSink;
using testing::RectOf;

constexpr kav::win::WindowHandle kRenderer = 55;

// The host's lambdas capture this, so a Canvas must stay where it was built and must not be copied
// or moved. The mouse is declared last and is therefore destroyed first, while the fields its
// lambdas refer to still exist.
struct Canvas {
    Canvas() {
        CanvasMouseHost host;
        host.mainhandle = sink.window.handle();
        host.renderhandle = kRenderer;
        host.areas = [this] { return areas; };
        host.programId = [] { return std::string("{PROGRAM-1}"); };
        host.windowPos = [this] { return windowPos; };
        host.setrenderlt = [this](int32_t x, int32_t y) { windowPos = QPoint(x, y); };
        host.storeWindowPos = [this](int32_t x, int32_t y) { stored = QPoint(x, y); };
        host.desktopTopLeft = [this] { return desktop; };
        host.captureMouse = [this](bool on) { captured = on; };
        mouse = std::make_unique<CanvasMouse>(std::move(host), selection);
        // No device is passed; these tests check geometry and messages and draw nothing.
        mouse->createframebtn(nullptr, 640, 480, true);
        selection.fnowselectlevel = 1;
    }
    MainWindowSink sink;
    kav::render::EditSelection selection;
    std::vector<EdgeRect> areas{{100, 50, 300, 200}, {200, 100, 400, 300}};
    QPoint windowPos{0, 0};
    // Starts at a position the tests never store, so an unchanged value shows that storeWindowPos
    // was not called.
    QPoint stored{-1, -1};
    QPoint desktop{0, 0};
    bool captured = false;
    std::unique_ptr<CanvasMouse> mouse;
};

// Reads the 16-bit text up to its first zero. The cast to char keeps just the low byte, which is
// enough for the ASCII program id used here.
std::string Text(const TAreaSelectMsg& m) {
    std::string s;
    for (char16_t c : m.SelText) {
        if (c == 0) break;
        s.push_back(static_cast<char>(c));
    }
    return s;
}

// The point (250, 150) lies in both areas: without a selection the later one in the list wins,
// with area 0 selected that one keeps the click. (350, 250) lies outside area 0, so its selection
// no longer counts and area 1 is hit.
TEST(CanvasHitTest, TopmostUnlessTheSelectedAreaContainsThePoint) {
    const std::vector<EdgeRect> areas{{100, 50, 300, 200}, {200, 100, 400, 300}};
    EdgeRect rect;
    EXPECT_EQ(getselectarea(areas, -1, 250, 150, rect), 1);
    EXPECT_EQ(rect, areas[1]);
    EXPECT_EQ(getselectarea(areas, 0, 250, 150, rect), 0);
    EXPECT_EQ(rect, areas[0]);
    EXPECT_EQ(getselectarea(areas, 0, 350, 250, rect), 1);
    EXPECT_EQ(getselectarea(areas, -1, 500, 400, rect), -1);
}

TEST(CanvasMouseArea, ClickInTheOverlapSelectsAndStartsADrag) {
    Canvas c;
    c.mouse->onareamousedown(250, 150);
    EXPECT_TRUE(c.captured);
    EXPECT_EQ(c.selection.fselareaid, 1);
    EXPECT_EQ(c.selection.fnowselectlevel, 2);
    EXPECT_EQ(c.mouse->fnowselectrect(), c.areas[1]);
    ASSERT_EQ(c.sink.selects.size(), 1u);
    EXPECT_EQ(c.sink.selects[0].SelLevel, 2);
    EXPECT_EQ(c.sink.selects[0].AreaIndex, 1);
    // The main window takes the area as its target (42769 handler).
    c.selection.fCurSelTarget = 1;
    // The pointer moves by (10, 20) from the press at (250, 150), so the area (200, 100, 400, 300)
    // must be reported as (210, 120, 410, 320), with its size unchanged.
    c.mouse->onareamousemove(260, 170);
    c.mouse->onareamouseup(260, 170);
    EXPECT_FALSE(c.captured);
    ASSERT_EQ(c.sink.rects.size(), 1u);
    EXPECT_EQ(RectOf(c.sink.rects[0]), (EdgeRect{210, 120, 410, 320}));
    EXPECT_EQ(c.sink.rects[0].AreaIndex, 1);
    EXPECT_EQ(c.sink.rects[0].SizeChanged, 0);
}

TEST(CanvasMouseArea, ClickOutsideOrWithoutAreasReportsTheProgram) {
    Canvas c;
    // Two ways to miss: a point outside both areas, then a point with no areas at all. Both must
    // report level 1, index -1 and the program's id as text.
    c.mouse->onareamousedown(600, 450);
    c.areas.clear();
    c.mouse->onareamousedown(10, 10);
    ASSERT_EQ(c.sink.selects.size(), 2u);
    for (const TAreaSelectMsg& m : c.sink.selects) {
        EXPECT_EQ(m.SelLevel, 1);
        EXPECT_EQ(m.AreaIndex, -1);
        EXPECT_EQ(Text(m), "{PROGRAM-1}");
    }
    EXPECT_TRUE(c.sink.rects.empty());
}

TEST(CanvasMouseScreen, DragMovesTheWindowWithinTheDesktop) {
    Canvas c;
    c.selection.fnowselectlevel = 0;
    c.windowPos = QPoint(100, 100);
    // The press is 400 pixels right of and below the window's corner, and the drag keeps that
    // distance: a pointer at (550, 480) puts the window at (150, 80).
    c.mouse->onformmousedown(500, 500, true);
    ASSERT_EQ(c.sink.selects.size(), 1u);
    EXPECT_EQ(c.sink.selects[0].SelLevel, 0);
    c.mouse->OnformMouseMove(550, 480);
    EXPECT_EQ(c.windowPos, QPoint(150, 80));
    // The same distance gives (-300, -300) here, which is held at the desktop's top-left corner.
    c.mouse->OnformMouseMove(100, 100);
    EXPECT_EQ(c.windowPos, QPoint(0, 0));  // a single display at the origin
    // With a desktop starting at x = -1280, the -300 is allowed; y is still held at 0.
    c.desktop = QPoint(-1280, 0);
    c.mouse->OnformMouseMove(100, 100);
    EXPECT_EQ(c.windowPos, QPoint(-300, 0));
    // The final position is stored at release, not during the moves.
    c.mouse->onfrommouseup(true);
    EXPECT_EQ(c.stored, QPoint(-300, 0));
    EXPECT_FALSE(c.mouse->screenDragging());
}

TEST(CanvasMouseScreen, WithoutDragTheClickOnlySelectsTheScreen) {
    Canvas c;
    c.selection.fnowselectlevel = 0;
    // A leftover area selection, which the click on the screen must reset to -1.
    c.selection.fselareaid = 1;
    c.mouse->onformmousedown(500, 500, false);
    c.mouse->OnformMouseMove(600, 600);
    c.mouse->onfrommouseup(false);
    EXPECT_EQ(c.windowPos, QPoint(0, 0));
    EXPECT_EQ(c.selection.fselareaid, -1);
    ASSERT_EQ(c.sink.selects.size(), 1u);
    EXPECT_EQ(c.sink.selects[0].SelLevel, 0);
    EXPECT_EQ(c.stored, QPoint(-1, -1));
}

// The window procedure: dialog flag, play mode and the level decide where events go.
TEST(PlayWindowProcedure, RoutesEventsByModeAndLevel) {
    Canvas c;
    int32_t mode = 0;
    bool dialog = false;
    std::vector<kav::win::WParam> pages;
    c.sink.window.Bind(kMsgShowScreenPage, [&](kav::win::WParam w, kav::win::LParam) {
        pages.push_back(w);
        return kav::win::LResult{0};
    });
    bool hidden = false;
    PlayWndHost host;
    host.mainhandle = c.sink.window.handle();
    host.renderhandle = kRenderer;
    host.playmode = [&] { return mode; };
    host.dialogOpen = [&] { return dialog; };
    host.setCursor = [&](FrameCursor, bool h) { hidden = h; };
    PlayWndProc proc(std::move(host), *c.mouse);
    using K = kav::output::PlayWindowInput::Kind;
    // Client and global coordinates are the same because the fixture's window sits at the origin.
    auto event = [&](K kind, int x, int y) {
        kav::output::PlayWindowInput in;
        in.kind = kind;
        in.client = in.global = QPoint(x, y);
        proc.Input(in);
    };
    dialog = true;
    event(K::LButtonDown, 150, 100);
    EXPECT_TRUE(c.sink.selects.empty());
    // Set by hand, since the press above was swallowed by the dialog and captured nothing.
    c.captured = true;
    event(K::LButtonUp, 150, 100);
    EXPECT_FALSE(c.captured);  // the capture is released even with a dialog open
    dialog = false;
    mode = 1;
    // In play mode a press selects nothing and instead asks the main window for the screen's page,
    // with the renderer's handle as WParam.
    event(K::LButtonDown, 150, 100);
    EXPECT_TRUE(c.sink.selects.empty());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], kRenderer);
    event(K::MouseMove, 150, 100);
    EXPECT_TRUE(hidden);
    mode = 0;
    event(K::LButtonDown, 150, 100);
    // Stands in for the main window's answer to 42769. (150, 100) lies in area 0 alone, so the
    // 20-pixel move turns (100, 50, 300, 200) into (120, 50, 320, 200).
    c.selection.fCurSelTarget = c.selection.fselareaid;
    event(K::MouseMove, 170, 100);
    event(K::LButtonUp, 170, 100);
    EXPECT_FALSE(hidden);
    ASSERT_EQ(c.sink.rects.size(), 1u);
    EXPECT_EQ(RectOf(c.sink.rects[0]), (EdgeRect{120, 50, 320, 200}));
}

TEST(PlayWindowProcedure, MessagesOfThePlayWindow) {
    Canvas c;
    int command = 0, area = -1;
    QSize bitmap;
    PlayWndHost host;
    host.onpopupmenucommand = [&](int32_t id) { command = id; };
    host.updateareabitmap = [&](int32_t index, QImage image) {
        area = index;
        bitmap = image.size();
    };
    PlayWndProc proc(std::move(host), *c.mouse);
    kav::win::SendMessage(proc.handle(), WM_COMMAND, 2004);
    // The image travels as a heap pointer in LParam. The test does not delete it: the pointer is
    // handed over with the message.
    kav::win::SendMessage(proc.handle(), kMsgAreaBitmap, 2,
                          reinterpret_cast<kav::win::LParam>(new QImage(8, 4, QImage::Format_ARGB32)));
    EXPECT_EQ(command, 2004);
    EXPECT_EQ(area, 2);
    EXPECT_EQ(bitmap, QSize(8, 4));
}

}  // namespace
}  // namespace kav::render::canvas
