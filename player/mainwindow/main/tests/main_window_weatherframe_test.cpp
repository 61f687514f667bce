// A weather area as the operator makes one: the menu item adds it, its frame shows on its page bound
// to the area's weather element, and choosing "Three Days" reaches the element.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QStackedWidget>
#include <QTreeWidget>

#include "player/editors/weatherframe/weather_frame_form.h"
#include "player/mainwindow/main/tests/main_window_fixture.h"
#include "player/model/core/element_container.h"
#include "player/model/weather/weather_element.h"

namespace kav::mainwindow {
namespace {

TEST(MainWindowWeatherFrameTest, WeatherAreaShowsItsFrameAndTakesTheDays) {
    testing::MainWindowHarness h(1);
    TMain& w = h.Create();
    w.FormShow();
    w.Timer_showTimer();
    QTreeWidget* view = testing::ScreenTree(w, 0);
    view->setCurrentItem(view->topLevelItem(0)->child(0));
    testing::MenuItem(w, "AddWeather1")->trigger();
    EXPECT_EQ(testing::FrameStack(w)->currentIndex(), testing::FramePageOf("weather"));
    auto* frame = dynamic_cast<kav::editors::weatherframe::TframWeather*>(
        testing::FramePage(w, "weather")->findChild<QWidget*>("framWeather"));
    ASSERT_NE(frame, nullptr);
    auto& area = *w.playWindows().gscreenrender(0)->fPlayBillList()[0]->fPlayAreaList[0];
    ASSERT_EQ(area.ElementList.size(), 1u);
    const auto& weather = dynamic_cast<const kav::model::TMWeather&>(*area.ElementList[0].element);
    EXPECT_EQ(frame->frame().Element(), &weather);

    frame->cmb_wmode->setCurrentIndex(1);
    EXPECT_TRUE(weather.FShow_mode_First && weather.FShow_mode_Third);
    EXPECT_FALSE(weather.FShow_mode_Fourth);
}

}  // namespace
}  // namespace kav::mainwindow
