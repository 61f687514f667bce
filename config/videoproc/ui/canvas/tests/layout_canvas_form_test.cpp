// The canvas in a real widget: placed in its parent, painted, driven by the mouse, and its menu
// reaching the console.
#include "config/videoproc/ui/canvas/canvas_widget.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include "config/videoproc/ui/canvas/canvas_drawing.h"
#include "config/videoproc/ui/canvas/canvas_geometry.h"
#include "config/videoproc/ui/canvas/tests/canvas_fakes.h"
#include "testing/pump_until.h"

namespace kav::vp {
namespace {

using testing::FakeCommands;
using testing::FakeConsole;

// Searches depth first, entering a submenu when its own title doesn't match, and gives nullptr
// when nothing fits. The action found belongs to its menu and dies with it.
QAction* FindAction(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->text() == text) return action;
        if (action->menu() != nullptr)
            if (QAction* inner = FindAction(*action->menu(), text)) return inner;
    }
    return nullptr;
}

TEST(LayoutCanvasFormTest, ShowsDragsAndOpensItsMenu) {
    FakeConsole console;
    FakeCommands commands;
    QWidget box;
    box.resize(800, 600);
    // A child widget counts as visible only while its parent is shown, so the box has to be on
    // screen before the picture is checked.
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));

    tinputinfo in;
    in.parenthandle = console.window.handle();
    in.basicwidth = 1920;
    in.basicheight = 1080;
    in.inputmode = 3;
    in.outcount = 2;
    in.protocolNum = 1;
    in.areaminw = 64;
    in.areaminh = 48;
    in.backcolor = Rgb(82, 82, 86);
    in.framecolor = Rgb(200, 200, 200);
    in.fareaframecolor = Rgb(255, 0, 0);
    in.fareafontcolor = Rgb(255, 255, 255);
    TLayoutCanvas layout(in, box, &commands);
    ASSERT_NE(layout.PictureWidget(), nullptr);
    TCanvasPictureWidget& picture = *layout.PictureWidget();
    EXPECT_EQ(picture.geometry(), QRect(6, 78, 787, 443));
    EXPECT_TRUE(picture.isVisible());

    // At 41 percent the area covers about 394x221 canvas pixels, so the press at (100, 100) falls
    // inside it.
    layout.Canvas().addarea(1, 0, 0, 960, 540, 0, "HDMI1", true, Rgb(0xF0, 0x87, 0x20));
    // Drag the area by 100 canvas pixels to the right.
    const QPoint from(100, 100);
    QTest::mousePress(&picture, Qt::LeftButton, Qt::NoModifier, from);
    // A move has no button of its own, hence NoButton, and the held left button is given in the
    // button state. sendEvent delivers at once, so the move is handled before the release.
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(100, 0)),
                     picture.mapToGlobal(QPointF(from + QPoint(100, 0))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&picture, &move);
    QTest::mouseRelease(&picture, Qt::LeftButton, Qt::NoModifier, from + QPoint(100, 0));
    ASSERT_EQ(console.moves.size(), 1u);
    EXPECT_EQ(console.moves[0].id, 1);
    EXPECT_EQ(console.moves[0].left, 244);  // 100 canvas pixels at 41 %
    // The width must not pass through canvas pixels: 960 shows as 394, which would convert back to
    // 961.
    EXPECT_EQ(console.moves[0].width, 960);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return !console.selects.empty(); }));
    EXPECT_EQ(console.selects[0], 1);

    // The shown picture has the area at its new place and the screen colour left of it.
    const QImage shown = picture.grab().toImage();
    // The area now spans about x 100 to 494 and y 0 to 221 on the canvas, so the first point lies
    // outside it and the second inside.
    EXPECT_EQ(shown.pixelColor(50, 300), CanvasColor(in.backcolor));
    EXPECT_NE(shown.pixelColor(150, 150), CanvasColor(in.backcolor));

    // The press left area 1 selected, so the menu acts on it. The menu must stay alive while its
    // actions are used.
    std::unique_ptr<QMenu> menu = picture.MakeMenu();
    QAction* close = FindAction(*menu, "Close image");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible());
    close->trigger();
    // The fake merely logs the close, so area 1 is still selected and receives the pattern too.
    QAction* pattern = FindAction(*menu, "Pattern 5");
    ASSERT_NE(pattern, nullptr);
    pattern->trigger();
    EXPECT_EQ(commands.calls, (std::vector<std::string>{"close 1", "pattern 1 5"}));

    // The parent grows: the canvas fits anew.
    box.resize(1000, 700);
    layout.Canvas().updateresize();
    EXPECT_EQ(layout.Canvas().Scale(), FittedScale(1920, 1080, 1000, 700).imgscale);
    EXPECT_EQ(picture.width(), layout.Canvas().Placement().imgwidth);
}

TEST(LayoutCanvasFormTest, TheParentMayGoFirst) {
    auto box = std::make_unique<QWidget>();
    box->resize(400, 300);
    tinputinfo in;
    in.basicwidth = 1920;
    in.basicheight = 1080;
    TLayoutCanvas layout(in, *box, nullptr);
    // Deleting a QWidget deletes its children, so the picture goes with the box while the layout
    // lives on. The layout has to report nullptr then instead of a dangling pointer.
    box.reset();
    EXPECT_EQ(layout.PictureWidget(), nullptr);
    layout.Canvas().addarea(0, 0, 0, 100, 100, 0, "", true, 0);  // paints into nothing
    layout.Canvas().updateresize();
}

}  // namespace
}  // namespace kav::vp
