// A database area as the operator makes one: the menu item adds it, its frame shows on its page, the
// add button runs the connection dialog and the table editor, and the new table is listed; a changed
// hold time reaches the element.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "player/editors/database/frame/database_frame_form.h"
#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/model/core/element_container.h"
#include "player/model/database/database_element.h"
#include "player/model/databasetable/tests/table_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::mainwindow {
namespace {

TEST(MainWindowDatabaseFrameTest, DatabaseAreaShowsItsFrameAndAddsATable) {
    testing::MainWindowHarness h(1);
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    kav::testing::TempDir data;
    kav::model::testing::MakeGoodsSqlite(data / "goods.db", 3);
    QTreeWidget* view = testing::ScreenTree(w, 0);
    view->setCurrentItem(view->topLevelItem(0)->child(0));
    testing::MenuItem(w, "AddDatabase1")->trigger();
    EXPECT_EQ(testing::FrameStack(w)->currentIndex(), testing::FramePageOf("database"));
    auto* frame =
        testing::FramePage(w, "database")->findChild<kav::editors::database::TframDatabase*>("framDatabase");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->lstboxDB->count(), 0);

    // The canvas before the table editor draws its preview into the area.
    kav::render::TPlayD3DRender& renderer = *w.playWindows().gscreenrender(0);
    const QImage before = testing::Presented(renderer);
    ASSERT_FALSE(before.isNull());

    bool saved = false;
    bool previewShown = false;
    bool chosen = false;
    testing::WhenOpen<kav::editors::database::TfrmSelDbType>([&](auto& dialog) {
        chosen = true;
        dialog.cmb_DBstyle->setCurrentIndex(1);
        QTest::keyClicks(dialog.edt_source, QString::fromStdString((data / "goods.db").string()));
        testing::WhenOpen<kav::editors::database::TfrmSelDbEdit>([&](auto& editor) {
            previewShown = testing::Presented(renderer) != before;
            saved = true;
            editor.Button3->click();
        });
        dialog.Button1->click();
    });
    frame->sbtnAdd->click();
    ASSERT_TRUE(chosen);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(previewShown);
    ASSERT_EQ(frame->lstboxDB->count(), 1);
    EXPECT_EQ(frame->lstboxDB->item(0)->text(), "Database1");
    auto& area = *w.playWindows().gscreenrender(0)->fPlayBillList()[0]->fPlayAreaList[0];
    ASSERT_EQ(area.ElementList.size(), 1u);
    auto& element = dynamic_cast<kav::model::TMDatabase&>(*area.ElementList[0].element);
    EXPECT_EQ(element.FProviderName, "SQLite");
    EXPECT_TRUE(std::filesystem::exists(element.FRealFileName));

    frame->SpEdtDelay->setValue(24);
    EXPECT_EQ(element.Interval(), 24);
}

}  // namespace
}  // namespace kav::mainwindow
