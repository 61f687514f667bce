// A timer area as the operator makes one: the menu item adds it, its frame shows on its page bound to
// the area's timer element, and a new target time reaches the element.
#include <gtest/gtest.h>

#include <QAction>
#include <QDateTimeEdit>
#include <QStackedWidget>
#include <QTreeWidget>

#include "player/editors/timerframe/timer_frame_form.h"
#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/model/core/element_container.h"
#include "player/model/timer/timer_element.h"

namespace kav::mainwindow {
namespace {

TEST(MainWindowTimerFrameTest, TimerAreaShowsItsFrameAndTakesTheTarget) {
    testing::MainWindowHarness h(1);
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    QTreeWidget* view = w.ScreenTree(0);
    view->setCurrentItem(view->topLevelItem(0)->child(0));
    w.MenuItem("AddTimer1")->trigger();
    EXPECT_EQ(w.RzPC_FrameAll()->currentIndex(), 7);
    auto* frame = dynamic_cast<kav::editors::timerframe::TframTimer*>(
        w.RzPC_FrameAll()->widget(7)->findChild<QWidget*>("framTimer"));
    ASSERT_NE(frame, nullptr);
    auto& area = *w.playWindows().gscreenrender(0)->fPlayBillList()[0]->fPlayAreaList[0];
    ASSERT_EQ(area.ElementList.size(), 1u);
    const auto& timer = dynamic_cast<const kav::model::TMTimer&>(*area.ElementList[0].element);
    EXPECT_EQ(frame->frame().Element(), &timer);

    frame->dtpDate->setDateTime(QDateTime(QDate(2031, 2, 3), QTime(4, 5, 6)));
    EXPECT_EQ(timer.FArriveDate, "2031-02-03");
    EXPECT_EQ(timer.FArriveTime, "04:05:06");
}

}  // namespace
}  // namespace kav::mainwindow
