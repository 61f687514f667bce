/*
 * Clicks through one complete add on the real form, from the add button to the new list entry.
 * Both dialogs block inside the click on the add button, so timers started beforehand do the
 * operator's work from within their event loops.
 */
#include "player/editors/database/frame/database_frame_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "player/editors/database/table/tests/editor_fixture.h"
#include "player/foundation/shared/transition_list.h"
#include "player/model/core/element_container.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::database {
namespace {

// As a new user would: the add button, SQLite chosen and its file typed into the connection
// dialog, "Next Step", then "Save" in the table editor; the list shows Database1, its table file
// exists and the preview reached the canvas.
TEST(TframDatabaseForm, AddThroughBothDialogs) {
    kav::testing::TempProgramFolder home;
    testing::MakeShopSqlite(home / "shop.db");
    // The form fills its transition list in its constructor, so the names are loaded before it is
    // built.
    kav::foundation::LoadTransitionList();
    kav::model::ElementFactory factory;
    kav::model::RegisterDatabaseKind(factory);
    kav::model::TElementContainer area("database", 1, 0, "Program1", "{prog}", "Area1", 0, 0, 200, 80,
                                       factory);
    kav::win::ScriptedPrompter prompter;
    DatabaseFrameWiring wiring;
    wiring.base.playSize = [] { return QSize(256, 128); };
    std::vector<std::pair<int32_t, QSize>> previews;
    wiring.previewBitmap = [&](int32_t index, QImage image) { previews.emplace_back(index, image.size()); };
    TframDatabase frame(prompter, std::move(wiring));
    frame.addcontent(&area, "Program1", 0, 1);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_FALSE(frame.sbtnEditTable->isEnabled());

    bool connected = false, saved = false;
    QTimer::singleShot(100, &frame, [&] {
        TfrmSelDbType* dialog = frame.OpenConnectionWindow();
        ASSERT_NE(dialog, nullptr);
        dialog->cmb_DBstyle->setCurrentIndex(1);
        QTest::keyClicks(dialog->edt_source, QString::fromStdString((home / "shop.db").string()));
        // Started before "Next Step" is clicked, because that click leads on to the table editor,
        // whose event loop then runs this timer.
        QTimer::singleShot(100, &frame, [&] {
            TfrmSelDbEdit* editor = frame.OpenTableWindow();
            ASSERT_NE(editor, nullptr);
            saved = true;
            QTest::mouseClick(editor->Button3, Qt::LeftButton);
        });
        connected = true;
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    });
    QTest::mouseClick(frame.sbtnAdd, Qt::LeftButton);
    // A failed ASSERT inside a timer callback leaves only that callback, so these flags prove that
    // both callbacks got through their checks.
    ASSERT_TRUE(connected);
    ASSERT_TRUE(saved);
    ASSERT_EQ(frame.lstboxDB->count(), 1);
    EXPECT_EQ(frame.lstboxDB->item(0)->text(), "Database1");
    EXPECT_TRUE(frame.sbtnEditTable->isEnabled());
    auto& element = dynamic_cast<kav::model::TMDatabase&>(*area.ElementList.front().element);
    EXPECT_TRUE(std::filesystem::exists(element.FRealFileName));
    ASSERT_EQ(previews.size(), 1u);
    // The area has index 1 and the editor receives the index minus one, hence 0. The picture has
    // the area's size of 200 by 80, not the play window's 256 by 128.
    EXPECT_EQ(previews[0], std::make_pair(0, QSize(200, 80)));

    // The typed letter lands after the existing name, and the list entry follows without a
    // confirming key.
    QTest::keyClicks(frame.edtName, "X");
    EXPECT_EQ(frame.lstboxDB->item(0)->text(), "Database1X");
}

}  // namespace
}  // namespace kav::editors::database
