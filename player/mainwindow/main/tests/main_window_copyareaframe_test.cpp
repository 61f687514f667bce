// A copy area as the operator makes one beside a text area: its frame shows on its page, offers the
// text area as a source and copies its rectangle, and "Select manual" goes through the region picker
// the main window was given.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include "player/editors/copyarea/copy_area_frame_form.h"
#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/model/copy/copy_area_element.h"
#include "player/model/core/element_container.h"

namespace kav::mainwindow {
namespace {

// Builds one program with a text area and a copy area, then edits the copy area through its
// frame's widgets and reads the results from the model element. A stub picker supplies known
// numbers for the manual source. The manual pick comes first, because style 1 disables the picker
// button and choosing an area then overwrites the same source fields.
TEST(MainWindowCopyAreaFrameTest, CopyAreaShowsItsFrameAndCopiesAnotherArea) {
    testing::MainWindowHarness h(1);
    std::array<int32_t, 4> offered{};
    // Create() runs this hook just before it builds the window, so it must be set before that
    // call.
    h.customize = [&offered](MainWindowServices& s) {
        s.helpers.pickScreenRegion = [&offered](int32_t, std::uintptr_t, std::array<int32_t, 4>& rect) {
            offered = rect;
            rect = {11, 22, 333, 144};
        };
    };
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    QTreeWidget* view = testing::ScreenTree(w, 0);
    QTreeWidgetItem* programNode = view->topLevelItem(0)->child(0);
    view->setCurrentItem(programNode);
    testing::MenuItem(w, "AddText1")->trigger();
    view->setCurrentItem(programNode);
    testing::MenuItem(w, "AddCopyArea1")->trigger();
    EXPECT_EQ(testing::FrameStack(w)->currentIndex(), testing::FramePageOf("copy"));
    auto* frame = dynamic_cast<kav::editors::copyarea::TframCopyarea*>(
        testing::FramePage(w, "copy")->findChild<QWidget*>("framCopyarea"));
    ASSERT_NE(frame, nullptr);
    auto& areas = w.playWindows().gscreenrender(0)->fPlayBillList()[0]->fPlayAreaList;
    ASSERT_EQ(areas.size(), 2u);
    const auto& text = *areas[0];
    auto& copy = *areas[1];
    ASSERT_EQ(copy.ElementList.size(), 1u);
    const auto& element = dynamic_cast<const kav::model::TMCopyarea&>(*copy.ElementList[0].element);

    frame->Btnselcopy->click();
    EXPECT_EQ(offered, (std::array<int32_t, 4>{0, 0, 256, 256}));
    // The picker's third value is a width, not a right edge: 333 arrives unchanged, where an edge
    // would give 333 - 11 = 322.
    EXPECT_EQ(element.FCopysource_w, 333);
    EXPECT_EQ(frame->sped_src[0]->text(), "11");

    ASSERT_EQ(frame->cmbCopyStyle->count(), 2);
    frame->cmbCopyStyle->setCurrentIndex(1);
    EXPECT_FALSE(frame->Btnselcopy->isEnabled());
    ASSERT_EQ(frame->cmbAeraList->count(), 1);
    EXPECT_EQ(frame->cmbAeraList->itemText(0).toStdString(), text.PName());
    // QComboBox signals only a changed index, so with one entry the step through -1 makes choosing
    // 0 count as a change.
    frame->cmbAeraList->setCurrentIndex(-1);
    frame->cmbAeraList->setCurrentIndex(0);
    EXPECT_EQ(element.FCopystyle, 1);
    EXPECT_EQ(element.FCopyAreauniquid, text.ECuniqulid());
    EXPECT_EQ(element.FCopysource_x, text.StartX());
    EXPECT_EQ(element.FCopysource_w, text.Width());
}

}  // namespace
}  // namespace kav::mainwindow
