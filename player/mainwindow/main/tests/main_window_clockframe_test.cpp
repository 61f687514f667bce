// A date and time area as the operator makes one: the menu item adds it, its frame shows on its page
// bound to the area's clock element, and switching the display mode reaches the area's element.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QStackedWidget>
#include <QTreeWidget>

#include "player/editors/clockframe/clock_frame_form.h"
#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/model/clock/datetime_element.h"
#include "player/model/core/element_container.h"
#include "player/render/canvas/screen_canvas.h"

namespace kav::mainwindow {
namespace {

TEST(MainWindowClockFrameTest, DateTimeAreaShowsItsFrameAndTakesTheDisplayMode) {
    testing::MainWindowHarness h(1);
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    QTreeWidget* view = testing::ScreenTree(w, 0);
    view->setCurrentItem(view->topLevelItem(0)->child(0));
    testing::MenuItem(w, "AddDateTime1")->trigger();
    EXPECT_EQ(testing::FrameStack(w)->currentIndex(), testing::FramePageOf("datetime"));
    auto* frame = dynamic_cast<kav::editors::clockframe::TUFramTimeN*>(
        testing::FramePage(w, "datetime")->findChild<QWidget*>("UFramTimeN"));
    ASSERT_NE(frame, nullptr);
    auto& area = *w.playWindows().gscreenrender(0)->fPlayBillList()[0]->fPlayAreaList[0];
    ASSERT_EQ(area.ElementList.size(), 1u);
    const auto& clock = dynamic_cast<const kav::model::TMDateTimeN&>(*area.ElementList[0].element);
    EXPECT_EQ(frame->frame().Element(), &clock);
    // The edit canvas shows the clock ticking in its area.
    auto& previews = w.playWindows().screenCanvas(0)->previews();
    EXPECT_TRUE(previews.g_datetimerun());
    EXPECT_EQ(previews.g_datetimerunid(), 0);

    frame->cmbtimestyle->setCurrentIndex(2);
    EXPECT_EQ(clock.FDisplayMode, 2);
}

}  // namespace
}  // namespace kav::mainwindow
