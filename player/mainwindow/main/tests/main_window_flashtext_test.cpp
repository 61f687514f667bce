// A flash-text area as the operator makes one: the menu item adds it, its frame shows on its page,
// "New/Open Text" runs the flash-text editor, and the effect list edits the live item.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "player/editors/flashtext/flash_text_frame_form.h"
#include "player/editors/flashtext/flash_text_list.h"
#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/model/core/element_container.h"
#include "player/model/flashtext/flash_text_element.h"

namespace kav::mainwindow {
namespace {

// Drives the real window with one screen and follows a single text from the keyboard through the
// editor to the item's file, then from the effect box back into the same item.
TEST(MainWindowFlashTextFrameTest, FlashTextAreaShowsItsFrameAndTakesTypedText) {
    testing::MainWindowHarness h(1);
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    QTreeWidget* view = testing::ScreenTree(w, 0);
    view->setCurrentItem(view->topLevelItem(0)->child(0));
    testing::MenuItem(w, "AddFlashText1")->trigger();
    EXPECT_EQ(testing::FrameStack(w)->currentIndex(), testing::FramePageOf("flashtext"));
    // The result is null both when the page has no such child and when the child is of another
    // class, so one check covers both.
    auto* frame = dynamic_cast<kav::editors::flashtext::TframFlashText*>(
        testing::FramePage(w, "flashtext")->findChild<QWidget*>("framFlashText"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->LstBoxText->count(), 0);

    bool opened = false;
    // Registered before the click, because the check right after the click expects the editor to
    // have been filled and closed already.
    testing::WhenOpen<kav::editors::flashtext::TFrm_FlashTextEdit>([&opened](auto& editor) {
        opened = true;
        // Selecting everything first makes the typed text replace whatever the memo holds.
        editor.Memo1->selectAll();
        QTest::keyClicks(editor.Memo1, "Sale today");
        editor.close();
    });
    frame->sbtnNew->click();
    ASSERT_TRUE(opened);
    auto& area = *w.playWindows().gscreenrender(0)->fPlayBillList()[0]->fPlayAreaList[0];
    // Guards the index 0 used below; a failed ASSERT leaves the test here.
    ASSERT_EQ(area.ElementList.size(), 1u);
    auto& item = dynamic_cast<kav::model::TMFlashText&>(*area.ElementList[0].element);
    EXPECT_EQ(frame->LstBoxText->item(0)->text(), "Text1");
    // Read back from the item's file: the typed line gains a closing CR LF.
    EXPECT_EQ(kav::editors::flashtext::ReadFlashTextList(item.RealFileName())["TextList"], "Sale today\r\n");

    frame->cbStunt->setCurrentIndex(20);
    EXPECT_EQ(item.Stunt(), 20);
}

}  // namespace
}  // namespace kav::mainwindow
