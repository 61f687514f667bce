// An art-text area as the operator makes one: the menu item adds it, its frame shows on its page with
// the area's element, and text typed into the frame reaches the element.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include "player/editors/arttext/art_text_frame_form.h"
#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/model/arttext/art_text_element.h"
#include "player/model/core/element_container.h"

namespace kav::mainwindow {
namespace {

TEST(MainWindowArtTextFrameTest, ArtTextAreaShowsItsFrameAndTakesTypedText) {
    testing::MainWindowHarness h(1);
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    QTreeWidget* view = testing::ScreenTree(w, 0);
    view->setCurrentItem(view->topLevelItem(0)->child(0));
    testing::MenuItem(w, "AddArtText1")->trigger();
    EXPECT_EQ(testing::FrameStack(w)->currentIndex(), testing::FramePageOf("arttext"));
    auto* frame = dynamic_cast<kav::editors::arttext::TframArtText*>(
        testing::FramePage(w, "arttext")->findChild<QWidget*>("framArtText"));
    ASSERT_NE(frame, nullptr);
    EXPECT_GT(frame->cbFont->count(), 0);
    auto& area = *w.playWindows().gscreenrender(0)->fPlayBillList()[0]->fPlayAreaList[0];
    ASSERT_EQ(area.ElementList.size(), 1u);
    const auto& element = dynamic_cast<const kav::model::TMArtText&>(*area.ElementList[0].element);
    EXPECT_EQ(frame->frame().Element(), &element);

    frame->MemoText->setFocus();
    frame->MemoText->selectAll();
    QTest::keyClicks(frame->MemoText, "Hello");
    EXPECT_EQ(element.FTextString, "Hello");
}

}  // namespace
}  // namespace kav::mainwindow
