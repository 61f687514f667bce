// A table area as the operator makes one: the menu item adds it, its frame shows on its page, and
// "New/Open Table" runs the table editor and lists the new table.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QTextTable>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "player/editors/celltable/form/grid_edit_form.h"
#include "player/editors/celltable/frame/cell_frame_form.h"
#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/model/cell/cell_element.h"
#include "player/model/core/element_container.h"
#include "player/render/renderer/play_d3d_render.h"
#include "testing/wait_until.h"

namespace kav::mainwindow {
namespace {

// Drives one pass from menu item to files on disk: the new area's frame starts with an empty table
// list, the New button brings up the editor, and closing it untouched still leaves one listed
// table.
TEST(MainWindowCellFrameTest, TableAreaShowsItsFrameAndMakesATable) {
    testing::MainWindowHarness h(1);
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    QTreeWidget* view = testing::ScreenTree(w, 0);
    // The program node, first child of the screen node, is made current first, so the menu item
    // has a program to add the area to.
    view->setCurrentItem(view->topLevelItem(0)->child(0));
    testing::MenuItem(w, "AddTable1")->trigger();
    EXPECT_EQ(testing::FrameStack(w)->currentIndex(), testing::FramePageOf("cell"));
    auto* frame = testing::FramePage(w, "cell")->findChild<kav::editors::celltable::TframCell*>("framCell");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->lstboxCell->count(), 0);
    bool opened = false;
    // Registered before the click, because the check right after click() expects the editor to
    // have been opened and closed by then.
    testing::WhenOpen<kav::editors::celltable::TfrmGridEdit>([&opened](auto& editor) {
        opened = true;
        editor.close();
    });
    frame->sbtnNew->click();
    ASSERT_TRUE(opened);
    ASSERT_EQ(frame->lstboxCell->count(), 1);
    EXPECT_EQ(frame->lstboxCell->item(0)->text(), "Table1");
    const auto& area = *w.playWindows().gscreenrender(0)->fPlayBillList()[0]->fPlayAreaList[0];
    ASSERT_EQ(area.ElementList.size(), 1u);
    // The cast is to a reference: an element of another kind throws std::bad_cast and fails the
    // test, so no null check is needed.
    const auto& cell = dynamic_cast<const kav::model::TMCell&>(*area.ElementList[0].element);
    EXPECT_TRUE(std::filesystem::exists(cell.RealFileName()));
    EXPECT_TRUE(std::filesystem::exists(cell.PackPath()));
}

// While the table editor is open, its page goes through the screen's preview pipe and the area on
// the edit canvas shows it.
TEST(MainWindowCellFrameTest, OpenEditorPagesReachTheEditCanvas) {
    testing::MainWindowHarness h(1);
    h.settings->screens[0].iwidth = 256;
    h.settings->screens[0].iheight = 128;
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    QTreeWidget* view = testing::ScreenTree(w, 0);
    view->setCurrentItem(view->topLevelItem(0)->child(0));
    testing::MenuItem(w, "AddTable1")->trigger();
    auto* frame = testing::FramePage(w, "cell")->findChild<kav::editors::celltable::TframCell*>("framCell");
    ASSERT_NE(frame, nullptr);
    kav::render::TPlayD3DRender& renderer = *w.playWindows().gscreenrender(0);
    ASSERT_EQ(renderer.Selection().fselareaid, 0);
    // Taken with the area still empty, as the baseline for the comparison in the loop below.
    const QImage before = testing::Presented(renderer);
    // A null baseline would differ from any real picture, and the loop would then succeed without
    // the table having been drawn.
    ASSERT_FALSE(before.isNull());

    bool reached = false;
    bool opened = false;
    testing::WhenOpen<kav::editors::celltable::TfrmGridEdit>([&](auto& editor) {
        opened = true;
        QTextTable* table = editor.editor().table();
        ASSERT_NE(table, nullptr);
        // cursorRect answers in viewport coordinates, which is why the click goes to the viewport
        // and not to the editor widget. It puts the caret in the first cell, so the typed digits
        // land inside the table.
        const QRect caret = editor.RVE()->cursorRect(table->cellAt(0, 0).firstCursorPosition());
        QTest::mouseClick(editor.RVE()->viewport(), Qt::LeftButton, {}, caret.center() + QPoint(2, 0));
        QTest::keyClicks(editor.RVE(), "88");
        // The editor renders its page on its next timer tick (a second).
        QDeadlineTimer deadline(kav::testing::kWaitLimit);
        // qWait keeps the event loop turning, so the editor's timer can fire between looks; a
        // plain sleep would hold it up. The loop ends at the first picture that differs from the
        // baseline, or at the time limit.
        while (!reached && !deadline.hasExpired()) {
            QTest::qWait(100);
            reached = testing::Presented(renderer) != before;
        }
        // Closed on a timeout too, so a page that never arrives shows up as the failed check of
        // reached after the click.
        editor.close();
    });
    frame->sbtnNew->click();
    // Checked before reached, to tell an editor that never opened from a page that never got to
    // the canvas.
    ASSERT_TRUE(opened);
    EXPECT_TRUE(reached);
    EXPECT_EQ(frame->lstboxCell->count(), 1);
}

}  // namespace
}  // namespace kav::mainwindow
