// A table area as the operator makes one: the menu item adds it, its frame shows on its page, and
// "New/Open Table" runs the table editor and lists the new table.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "player/editors/celltable/form/grid_edit_form.h"
#include "player/editors/celltable/frame/cell_frame_form.h"
#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/model/cell/cell_element.h"
#include "player/model/core/element_container.h"

namespace kav::mainwindow {
namespace {

TEST(MainWindowCellFrameTest, TableAreaShowsItsFrameAndMakesATable) {
    testing::MainWindowHarness h(1);
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    QTreeWidget* view = w.ScreenTree(0);
    view->setCurrentItem(view->topLevelItem(0)->child(0));
    w.MenuItem("AddTable1")->trigger();
    EXPECT_EQ(w.RzPC_FrameAll()->currentIndex(), 9);
    auto* frame = w.RzPC_FrameAll()->widget(9)->findChild<kav::editors::celltable::TframCell*>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->lstboxCell->count(), 0);
    QTimer::singleShot(0, [] {
        auto* editor =
            dynamic_cast<kav::editors::celltable::TfrmGridEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        editor->close();
    });
    frame->sbtnNew->click();
    ASSERT_EQ(frame->lstboxCell->count(), 1);
    EXPECT_EQ(frame->lstboxCell->item(0)->text(), "Table1");
    const auto& area = *w.playWindows().gscreenrender(0)->fPlayBillList()[0]->fPlayAreaList[0];
    ASSERT_EQ(area.ElementList.size(), 1u);
    const auto& cell = dynamic_cast<const kav::model::TMCell&>(*area.ElementList[0].element);
    EXPECT_TRUE(std::filesystem::exists(cell.RealFileName()));
    EXPECT_TRUE(std::filesystem::exists(cell.PackPath()));
}

}  // namespace
}  // namespace kav::mainwindow
