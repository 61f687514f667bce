// A text area as the operator makes one: the menu item adds it, its frame shows on its page with the
// area's geometry, "New/Open Text" runs the page editor, and a typed width resizes the area.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "player/editors/textedit/page_editor_form.h"
#include "player/editors/textframe/text_frame_form.h"
#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/model/core/element_container.h"
#include "player/model/text/text_element.h"

namespace kav::mainwindow {
namespace {

TEST(MainWindowTextFrameTest, TextAreaShowsItsFrameAndTakesTypedText) {
    testing::MainWindowHarness h(1);
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    QTreeWidget* view = testing::ScreenTree(w, 0);
    view->setCurrentItem(view->topLevelItem(0)->child(0));
    testing::MenuItem(w, "AddText1")->trigger();
    EXPECT_EQ(testing::FrameStack(w)->currentIndex(), testing::FramePageOf("text"));
    auto* frame = dynamic_cast<kav::editors::textframe::TframText*>(
        testing::FramePage(w, "text")->findChild<QWidget*>("framText"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->LstBoxText->count(), 0);
    auto& area = *w.playWindows().gscreenrender(0)->fPlayBillList()[0]->fPlayAreaList[0];
    EXPECT_EQ(frame->base().SpeWidth->text(), QString::number(area.Width()));

    bool opened = false;
    testing::WhenOpen<kav::editors::textedit::TFrm_edittxtf>([&opened](auto& editor) {
        opened = true;
        QTest::keyClicks(editor.rve, "One");
        QTest::keyClick(editor.rve, Qt::Key_Return);
        QTest::keyClicks(editor.rve, "Two");
        editor.close();
    });
    frame->sbtnNew->click();
    ASSERT_TRUE(opened);
    ASSERT_EQ(frame->LstBoxText->count(), 1);
    EXPECT_EQ(frame->LstBoxText->item(0)->text(), "Text1");
    ASSERT_EQ(area.ElementList.size(), 1u);
    const auto& text = dynamic_cast<const kav::model::TMText&>(*area.ElementList[0].element);
    EXPECT_TRUE(std::filesystem::exists(text.RealFileName()));
    EXPECT_TRUE(std::filesystem::exists(text.PackPath()));

    // The base controls edit the live area.
    QLineEdit* width = frame->base().SpeWidth;
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, "40");
    QTest::keyClick(width, Qt::Key_Return);
    EXPECT_EQ(area.Width(), 40);
}

}  // namespace
}  // namespace kav::mainwindow
