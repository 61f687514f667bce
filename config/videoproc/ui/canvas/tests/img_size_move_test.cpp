/*
 * Drives a TImgSizeMove canvas through its public calls and checks the results at fakes: the
 * picture holds the placement, the drawn image and the pointer, the console collects moves and
 * selections, and the commands object logs menu calls as strings. Areas are given in screen
 * pixels, such as 1920x1080, but mouse positions in canvas pixels; LpToDp converts the first into
 * the second, and a zoom of 100 makes them equal. Moves can be checked right after the release,
 * while selections are checked after pumping messages. The fakes are declared before the canvas
 * and so outlive it.
 */
#include "config/videoproc/ui/canvas/img_size_move.h"

#include <gtest/gtest.h>

#include "config/videoproc/ui/canvas/canvas_drawing.h"
#include "config/videoproc/ui/canvas/canvas_geometry.h"
#include "config/videoproc/ui/canvas/canvas_scheme.h"
#include "config/videoproc/ui/canvas/tests/canvas_fakes.h"
#include "testing/pump_until.h"

namespace kav::vp {
namespace {

using testing::FakeCommands;
using testing::FakeConsole;
using testing::FakePicture;

// Leaves manualrect at its default, with which the canvas computes the output rectangles itself.
// The console handle is where the canvas reports moves and selections.
tinputinfo Input(win::WindowHandle console, int32_t w = 1920, int32_t h = 1080) {
    tinputinfo in;
    in.parenthandle = console;
    in.basicwidth = w;
    in.basicheight = h;
    in.inputmode = 3;  // horizontal splicing over two outputs
    in.outcount = 2;
    in.protocolNum = 1;
    // The smallest area is 64x48; the expected rectangles of areas pushed over the screen edge
    // depend on these two values.
    in.areaminw = 64;
    in.areaminh = 48;
    in.backcolor = Rgb(10, 20, 30);
    in.framecolor = Rgb(200, 200, 200);
    in.fareaframecolor = Rgb(255, 0, 0);
    in.fareafontcolor = Rgb(255, 255, 255);
    in.fareafontnosignalcolor = Rgb(128, 128, 128);
    return in;
}

class ImgSizeMoveTest : public ::testing::Test {
  protected:
    FakePicture picture;
    FakeCommands commands;
    FakeConsole console;

    // Needs at least one recorded move, because an empty list is not checked for.
    TCanvasMoveRecord LastMove() const { return console.moves.back(); }
    void Pump() { kav::testing::PumpPending(std::chrono::milliseconds(20)); }
};

// The parent is 800x600. At 41 percent, 1920x1080 becomes 787.2x442.8, rounded to 787x443, and
// half of the space left over gives the position: (800 - 787) / 2 = 6 and (600 - 443) / 2 = 78,
// both rounded down.
TEST_F(ImgSizeMoveTest, CreationFitsThePictureIntoTheParentAndComputesTheOutputs) {
    TImgSizeMove canvas(Input(console.window.handle()), picture, &commands);
    EXPECT_EQ(canvas.Scale(), 41);
    EXPECT_EQ(picture.placed, (TCanvasXYWH{6, 78, 787, 443}));
    EXPECT_EQ(picture.shown.size(), QSize(787, 443));
    EXPECT_EQ(canvas.Input().inputrect[0], (TCanvasRect{0, 0, 960, 1080}));
    EXPECT_EQ(canvas.Input().inputrect[1], (TCanvasRect{960, 0, 1920, 1080}));
    EXPECT_EQ(canvas.SelectedIndex(), -1);
}

// The first output is 700 wide here, where an even split would make it 960, so a recomputed
// rectangle would show up at once.
TEST_F(ImgSizeMoveTest, UnequalSplicingKeepsTheGivenOutputs) {
    tinputinfo in = Input(console.window.handle());
    in.manualrect = 1;
    in.inputrect = {TCanvasRect{0, 0, 700, 1080}, {700, 0, 1920, 1080}, {}, {}};
    TImgSizeMove canvas(in, picture, &commands);
    EXPECT_EQ(canvas.Input().inputrect[0], (TCanvasRect{0, 0, 700, 1080}));
}

TEST_F(ImgSizeMoveTest, AddingAnExistingIdUpdatesItAndIgnoresTheColour) {
    TImgSizeMove canvas(Input(console.window.handle()), picture, &commands);
    canvas.addarea(0, 0, 0, 800, 600, 0, "one", true, Rgb(0x2D, 0x7B, 0xB8));
    canvas.addarea(0, 100, 50, 400, 300, 1, "two", false, Rgb(0xF0, 0x87, 0x20));
    ASSERT_EQ(canvas.Areas().size(), 1u);
    EXPECT_EQ(canvas.Areas()[0].backcolor, Rgb(0x2D, 0x7B, 0xB8));
    EXPECT_EQ(canvas.Areas()[0].msg, "two");
    EXPECT_EQ(canvas.getarearect(0), (TCanvasRect{100, 50, 500, 350}));
    // The shown rectangle is the area at 41 percent with halves rounded up: 50 gives 20.5 and
    // becomes 21, 350 gives 143.5 and becomes 144.
    EXPECT_EQ(canvas.Areas()[0].showrect, (TCanvasRect{41, 21, 205, 144}));
    // An unknown id yields an empty rectangle, and an index out of range yields id 0. As 0 is also
    // a valid id, a caller can't tell the two apart by the result.
    EXPECT_EQ(canvas.getarearect(7), TCanvasRect{});
    EXPECT_EQ(canvas.getareaid(-1), 0);
    EXPECT_EQ(canvas.getareaid(1), 0);
    // An area beyond the screen is fitted into it.
    canvas.addarea(1, 1910, 0, 200, 100, 0, "", true, 0);
    // Cut at the screen edge, the area would be 10 pixels wide. It gets the minimum width of 64
    // instead, and its left edge moves to 1920 - 64 = 1856.
    EXPECT_EQ(canvas.getarearect(1), (TCanvasRect{1856, 0, 1920, 100}));
}

// The index in the list is the layer: 0 is at the back and the last is on top. Commands take an
// area id, while SelectedIndex gives a position, so the same area can change its index when the
// order changes.
TEST_F(ImgSizeMoveTest, LayerOrderCommands) {
    TImgSizeMove canvas(Input(console.window.handle()), picture, &commands);
    for (int32_t id = 0; id < 3; ++id)
        canvas.addarea(id, id * 100, 0, 300, 300, 0, "", true, 0);
    const int before = picture.repaints;
    canvas.seteareafront(2);  // already topmost: nothing
    EXPECT_EQ(picture.repaints, before);
    EXPECT_EQ(canvas.SelectedIndex(), -1);
    // The order 0, 1, 2 becomes 1, 2, 0, and the moved area is selected at its new index 2.
    canvas.seteareafront(0);
    EXPECT_EQ(canvas.getareaid(0), 1);
    EXPECT_EQ(canvas.getareaid(1), 2);
    EXPECT_EQ(canvas.getareaid(2), 0);
    EXPECT_EQ(canvas.SelectedIndex(), 2);
    canvas.seteareaback(2);
    EXPECT_EQ(canvas.getareaid(0), 2);
    EXPECT_EQ(canvas.getareaid(1), 1);
    EXPECT_EQ(canvas.SelectedIndex(), 0);
    // Deleting an area drops the selection even though the selected area, id 2, is still in the
    // list.
    canvas.deletearea(1);
    ASSERT_EQ(canvas.Areas().size(), 2u);
    EXPECT_EQ(canvas.getareaid(0), 2);
    EXPECT_EQ(canvas.getareaid(1), 0);
    EXPECT_EQ(canvas.SelectedIndex(), -1);
    canvas.activearea(0);
    EXPECT_EQ(canvas.SelectedIndex(), 1);
    EXPECT_EQ(canvas.getareaid(1), 0);  // selected without reordering
}

// The ids 2, 3, 1 differ from the indexes 0, 1, 2, so mixing up id and index would fail here.
TEST_F(ImgSizeMoveTest, PressesSelectTheTopmostAreaAndTellTheConsole) {
    TImgSizeMove canvas(Input(console.window.handle()), picture, &commands);
    canvas.addarea(2, 0, 0, 1000, 1000, 0, "", true, 0);
    canvas.addarea(3, 500, 500, 1000, 500, 0, "", true, 0);
    canvas.addarea(1, 1500, 0, 400, 400, 0, "", true, 0);
    // Where 2 and 3 overlap, 3 is drawn later and wins, and comes to the front.
    canvas.imgmousedown(LpToDp(700, 41), LpToDp(700, 41));
    EXPECT_TRUE(canvas.Dragging());
    EXPECT_EQ(canvas.getareaid(canvas.SelectedIndex()), 3);
    EXPECT_EQ(canvas.getareaid(2), 3);
    canvas.imgmouseup(LpToDp(700, 41), LpToDp(700, 41));
    // A press on no area clears the selection and reports 0.
    canvas.imgmousedown(LpToDp(1700, 41), LpToDp(900, 41));
    // The point (1700, 900) is within the columns of area 1 but below its bottom edge at 400.
    EXPECT_EQ(canvas.SelectedIndex(), -1);
    EXPECT_FALSE(canvas.Dragging());
    // Selections arrive through the message queue, so they have to be pumped before the list is
    // compared.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return console.selects.size() == 2; }));
    EXPECT_EQ(console.selects, (std::vector<int32_t>{3, 0}));
}

// The rectangle must come back exactly, not by way of canvas pixels: the right edge 740 shows at
// 303, which would convert back to 739.
TEST_F(ImgSizeMoveTest, AClickWithoutMovementSendsTheUnchangedRectangle) {
    TImgSizeMove canvas(Input(console.window.handle()), picture, &commands);
    canvas.addarea(1, 100, 200, 640, 480, 0, "", true, 0);
    canvas.imgmousedown(100, 100);
    canvas.imgmouseup(100, 100);
    ASSERT_EQ(console.moves.size(), 1u);
    const TCanvasMoveRecord m = LastMove();
    EXPECT_EQ(m.id, 1);
    EXPECT_EQ(m.left, 100);
    EXPECT_EQ(m.top, 200);
    EXPECT_EQ(m.width, 640);
    EXPECT_EQ(m.height, 480);
    EXPECT_FALSE(canvas.Dragging());
}

TEST_F(ImgSizeMoveTest, DraggingMovesTheAreaAndSnapsItToTheOutputEdge) {
    // The parent has to be larger than 1920x1080 before the zoom to 100, so that the whole screen
    // fits and mouse positions equal screen positions.
    picture.parentWidth = 2000;
    picture.parentHeight = 1200;
    TImgSizeMove canvas(Input(console.window.handle()), picture, &commands);
    canvas.zoom(100);
    canvas.addarea(0, 900, 100, 200, 200, 0, "", true, 0);
    canvas.imgmousedown(1000, 200);
    EXPECT_EQ(canvas.SizingBorder(), TSizingBorder::sbNone);
    // The pointer moves by 61, which would put the left edge at 961. Snapping pulls it to the
    // output border at 960 and keeps the width of 200.
    canvas.imgmousemove(1061, 200);  // left edge 1 pixel right of OUT2
    EXPECT_EQ(canvas.getarearect(0), (TCanvasRect{960, 100, 1160, 300}));
    canvas.imgmouseup(1061, 200);
    EXPECT_EQ(LastMove().left, 960);
    EXPECT_EQ(LastMove().width, 200);
    // The area is painted at its new place after the release.
    const QColor inside = picture.shown.pixelColor(1000, 150);
    EXPECT_NE(inside, CanvasColor(Rgb(10, 20, 30)));
}

TEST_F(ImgSizeMoveTest, DraggingAGrabPointResizes) {
    picture.parentWidth = 2000;
    picture.parentHeight = 1200;
    TImgSizeMove canvas(Input(console.window.handle()), picture, &commands);
    canvas.zoom(100);
    canvas.addarea(0, 100, 100, 400, 300, 0, "", true, 0);
    // Bottom-right grab point: (500 - 7, 400 - 7).
    canvas.imgmousedown(494, 394);
    EXPECT_EQ(canvas.SizingBorder(), TSizingBorder::sbBottomRight);
    EXPECT_EQ(picture.pointer, TCanvasPointer::SizeNWSE);
    canvas.imgmousemove(594, 444);
    canvas.imgmouseup(594, 444);
    EXPECT_EQ(canvas.getarearect(0), (TCanvasRect{100, 100, 600, 450}));
    EXPECT_EQ(LastMove().width, 500);
    EXPECT_EQ(LastMove().height, 350);
    // Hovering after the release tests the new grab points.
    canvas.imgmousemove(105, 105);
    EXPECT_EQ(canvas.SizingBorder(), TSizingBorder::sbTopLeft);
    canvas.imgmousemove(300, 300);
    EXPECT_EQ(picture.pointer, TCanvasPointer::Arrow);
}

// Covers both values of the second argument: false keeps the areas and fits them into the new
// screen, true removes them.
TEST_F(ImgSizeMoveTest, RecreateClearsOrRefitsTheAreasAndDropsTheZoom) {
    TImgSizeMove canvas(Input(console.window.handle()), picture, &commands);
    canvas.addarea(0, 1500, 800, 400, 200, 0, "", true, 0);
    canvas.zoom(20);
    EXPECT_EQ(canvas.Scale(), 20);
    canvas.recreate(Input(console.window.handle(), 1024, 768), false);
    EXPECT_EQ(canvas.Scale(), FittedScale(1024, 768, 800, 600).imgscale);
    ASSERT_EQ(canvas.Areas().size(), 1u);
    // The area began at (1500, 800), outside the 1024x768 screen, so it shrinks to the 64x48
    // minimum in the bottom-right corner: 1024 - 64 = 960 and 768 - 48 = 720.
    EXPECT_EQ(canvas.getarearect(0), (TCanvasRect{960, 720, 1024, 768}));
    canvas.recreate(Input(console.window.handle()), true);
    EXPECT_TRUE(canvas.Areas().empty());
}

TEST_F(ImgSizeMoveTest, ZoomCentresThePictureAndUpdateResizeFitsAgain) {
    TImgSizeMove canvas(Input(console.window.handle()), picture, &commands);
    canvas.zoom(20);
    // At 20 percent the picture is 384x216, and centring gives (800 - 384) / 2 = 208 and (600 -
    // 216) / 2 = 192.
    EXPECT_EQ(picture.placed, (TCanvasXYWH{208, 192, 384, 216}));
    EXPECT_EQ(picture.shown.size(), QSize(384, 216));
    canvas.zoom(100);  // larger than the parent: placed at 0
    EXPECT_EQ(picture.placed, (TCanvasXYWH{0, 0, 1920, 1080}));
    picture.parentWidth = 400;
    picture.parentHeight = 300;
    canvas.updateresize();
    EXPECT_EQ(canvas.Scale(), FittedScale(1920, 1080, 400, 300).imgscale);
}

TEST_F(ImgSizeMoveTest, MenuFollowsTheSelectionAndReachesTheConsole) {
    TImgSizeMove canvas(Input(console.window.handle()), picture, &commands);
    canvas.addarea(0, 0, 0, 400, 400, 0, "", true, 0);
    // Id 2 sits at index 1, so the logged commands show that the id is passed on and not the
    // index.
    canvas.addarea(2, 1000, 0, 400, 400, 0, "", true, 0);
    canvas.popumenupopup();
    EXPECT_FALSE(canvas.Menu()[7].visible);
    canvas.popumenuclick(12);  // nothing selected: nothing happens
    EXPECT_TRUE(commands.calls.empty());

    // A press and release selects the area, and popumenupopup then updates the visibility of the
    // menu entries from that selection.
    canvas.imgmousedown(LpToDp(1100, 41), 10);
    canvas.imgmouseup(LpToDp(1100, 41), 10);
    canvas.popumenupopup();
    EXPECT_TRUE(canvas.Menu()[7].visible);
    // For the pattern entries tried here the pattern number is the tag minus 3: tag 9 sends
    // pattern 6.
    for (int32_t tag : {2, 3, 9, 11, 12, 13})
        canvas.popumenuclick(tag);
    EXPECT_EQ(commands.calls, (std::vector<std::string>{"select 2", "pattern 2 0", "pattern 2 6",
                                                        "pattern 2 8", "close 2", "full 2"}));
    // Tag 1 changes the layer order in the canvas itself, and the selection follows the area to
    // index 0.
    canvas.popumenuclick(1);  // send to back
    EXPECT_EQ(canvas.getareaid(0), 2);
    EXPECT_EQ(canvas.SelectedIndex(), 0);
}

}  // namespace
}  // namespace kav::vp

namespace kav::vp {
namespace {

// The scheme overwrites colours that Input has set, for example the red fareaframecolor, before
// the canvas is built. Without areas, the pixel at (300, 200) shows the bare screen.
TEST(CanvasSchemeTest, TheDarkSchemeDrawsTheScreenInItsCanvasColour) {
    testing::FakePicture picture;
    tinputinfo in = Input(0);
    ApplySchemeToCanvasInput(in, QIVSchemeRoles(0));
    EXPECT_EQ(in.fareafontcolor, Rgb(255, 255, 255));
    EXPECT_EQ(in.fareaframecolor, Rgb(200, 200, 200));
    EXPECT_EQ(in.fareafontnosignalcolor, Rgb(60, 58, 61));
    TImgSizeMove canvas(in, picture, nullptr);
    EXPECT_EQ(picture.shown.pixelColor(300, 200), CanvasColor(Rgb(82, 82, 86)));
    // The Classical frame colour is a fixed grey; its canvas colour a resolved system colour.
    ApplySchemeToCanvasInput(in, QIVSchemeRoles(2));
    // Recreating the canvas from the changed input brings the new colours into the picture. The
    // pixel at (0, 200) lies on the left edge, where the frame is drawn.
    canvas.recreate(in, true);
    EXPECT_EQ(picture.shown.pixelColor(300, 200), CanvasColor(COLOR_BTNFACE));
    EXPECT_EQ(picture.shown.pixelColor(0, 200), CanvasColor(Rgb(192, 192, 192)));
}

}  // namespace
}  // namespace kav::vp
