// A subtitle area as the operator makes one: the menu item adds it, its frame shows on its page,
// "New/Open Subtitle" runs the single-line editor, and "Direct show" reaches the live item.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "player/editors/singleline/single_line_frame_form.h"
#include "player/editors/singlelinevti/vertical_line_frame_form.h"
#include "player/editors/textedit/page_editor_form.h"
#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/model/core/element_container.h"
#include "player/model/singleline/single_line_element.h"

namespace kav::mainwindow {
namespace {

TEST(MainWindowSingleLineFrameTest, SubtitleAreaShowsItsFrameAndTakesTypedText) {
    testing::MainWindowHarness h(1);
    TMain& w = h.Create();
    w.FormShow();
    // The start-up timer's handler is called by hand, so the test goes on with a ready window
    // without waiting for the timer to fire.
    w.Timer_showTimer();
    QTreeWidget* view = testing::ScreenTree(w, 0);
    // The first child of the screen node is a program page. With it selected, the menu item puts
    // the new area into that program, which is where fPlayBillList()[0]->fPlayAreaList[0] finds it
    // below.
    view->setCurrentItem(view->topLevelItem(0)->child(0));
    testing::MenuItem(w, "AddSubtitle1")->trigger();
    EXPECT_EQ(testing::FrameStack(w)->currentIndex(), testing::FramePageOf("singletext"));
    auto* frame = dynamic_cast<kav::editors::singleline::TframSingleLine*>(
        testing::FramePage(w, "singletext")->findChild<QWidget*>("framSingleLine"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->LstBoxSingelText->count(), 0);

    bool opened = false;
    // The handler must be registered before the click: opened is asserted as soon as click()
    // returns, so the editor has to open, take the text and close within that call.
    testing::WhenOpen<kav::editors::textedit::TFrm_edittxts>([&opened](auto& editor) {
        opened = true;
        QTest::keyClicks(editor.rve, "News");
        editor.close();
    });
    frame->sbtnNew->click();
    ASSERT_TRUE(opened);
    auto& area = *w.playWindows().gscreenrender(0)->fPlayBillList()[0]->fPlayAreaList[0];
    ASSERT_EQ(area.ElementList.size(), 1u);
    // The cast to a reference throws std::bad_cast if the element is of another type, so a wrong
    // element ends the test here.
    auto& line = dynamic_cast<kav::model::TMSingleLine&>(*area.ElementList[0].element);
    EXPECT_EQ(frame->LstBoxSingelText->item(0)->text(), "Subtitle1");
    EXPECT_TRUE(std::filesystem::exists(line.RealFileName()));
    EXPECT_TRUE(std::filesystem::exists(line.PackPath()));

    // The combo index is the direction itself: index 2 gives Direction() 2 and an interval of 10,
    // while the vertical test's index 26 gives an interval of 1.
    frame->cbDirection->setCurrentIndex(2);
    EXPECT_EQ(line.Direction(), 2);
    EXPECT_EQ(line.Interval(), 10);
}

TEST(MainWindowSingleLineFrameTest, VerticalSubtitleAreaShowsItsFrameAndOpensTheVerticalEditor) {
    testing::MainWindowHarness h(1);
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    QTreeWidget* view = testing::ScreenTree(w, 0);
    view->setCurrentItem(view->topLevelItem(0)->child(0));
    testing::MenuItem(w, "AddVSubtitle1")->trigger();
    EXPECT_EQ(testing::FrameStack(w)->currentIndex(), testing::FramePageOf("singletextvti"));
    auto* frame = dynamic_cast<kav::editors::singlelinevti::TframSingleLineVti*>(
        testing::FramePage(w, "singletextvti")->findChild<QWidget*>("framSingleLineVti"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->cbDirection->count(), 27);

    bool vertical = false;
    bool opened = false;
    testing::WhenOpen<kav::editors::textedit::TFrm_edittxtsVti>([&opened, &vertical](auto& editor) {
        opened = true;
        // The flag is copied out while the editor is open, because the check runs after the click
        // has returned and the editor has closed.
        vertical = editor.editor().vertical;
        QTest::keyClicks(editor.rve, "Up");
        editor.close();
    });
    frame->sbtnNew->click();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(vertical);
    auto& area = *w.playWindows().gscreenrender(0)->fPlayBillList()[0]->fPlayAreaList[0];
    ASSERT_EQ(area.ElementList.size(), 1u);
    auto& line = dynamic_cast<kav::model::TMSingleLine&>(*area.ElementList[0].element);
    // Both kinds of subtitle are TMSingleLine elements, so the cast alone does not tell them
    // apart; Vertical() does.
    EXPECT_TRUE(line.Vertical());
    EXPECT_TRUE(std::filesystem::exists(line.PackPath()));
    // Index 26 is the last of the 27 entries counted above, so this covers the upper end of the
    // list.
    frame->cbDirection->setCurrentIndex(26);
    EXPECT_EQ(line.Direction(), 26);
    EXPECT_EQ(line.Interval(), 1);
}

}  // namespace
}  // namespace kav::mainwindow
