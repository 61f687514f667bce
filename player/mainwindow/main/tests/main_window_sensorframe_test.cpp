// A sensor area as the operator makes one: the menu item adds it, its frame shows on its page bound
// to the area's sensor element, and choosing the humidity reaches the element.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QStackedWidget>
#include <QTreeWidget>

#include "player/editors/sensorframe/sensor_frame_form.h"
#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/model/core/element_container.h"
#include "player/model/sensor/sensor_element.h"

namespace kav::mainwindow {
namespace {

TEST(MainWindowSensorFrameTest, SensorAreaShowsItsFrameAndTakesTheReading) {
    testing::MainWindowHarness h(1);
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    QTreeWidget* view = testing::ScreenTree(w, 0);
    view->setCurrentItem(view->topLevelItem(0)->child(0));
    testing::MenuItem(w, "AddSensor1")->trigger();
    EXPECT_EQ(testing::FrameStack(w)->currentIndex(), testing::FramePageOf("sensor"));
    auto* frame = dynamic_cast<kav::editors::sensorframe::TUFramSensorTH*>(
        testing::FramePage(w, "sensor")->findChild<QWidget*>("UFramSensorTH"));
    ASSERT_NE(frame, nullptr);
    auto& area = *w.playWindows().gscreenrender(0)->fPlayBillList()[0]->fPlayAreaList[0];
    ASSERT_EQ(area.ElementList.size(), 1u);
    const auto& sensor = dynamic_cast<const kav::model::TMSensorTH&>(*area.ElementList[0].element);
    EXPECT_EQ(frame->frame().Element(), &sensor);

    frame->cmbshowstyle->setCurrentIndex(1);
    EXPECT_EQ(sensor.FDisplayMode, 1);
}

}  // namespace
}  // namespace kav::mainwindow
