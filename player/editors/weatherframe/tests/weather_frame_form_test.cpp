#include "player/editors/weatherframe/weather_frame_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "player/foundation/shared/transition_list.h"
#include "player/model/core/element_container.h"
#include "player/model/weather/play_weather_list.h"
#include "player/model/weather/weather_element.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::weatherframe {
namespace {

// As a new user would: the international list chosen (three controls go), back to the China list,
// "Continuous moving left" chosen (the hold box goes grey), and the air-quality details unticked
// one by one through the "Advanced" menu until "Air Quality" unticks itself.
TEST(TframWeatherForm, ListsTransitionsAndAirQualityMenu) {
    kav::testing::TempProgramFolder home;
    kav::foundation::LoadTransitionList();
    kav::model::TPlayWeatherList source(1);
    kav::model::ElementFactory factory;
    kav::model::RegisterWeatherKind(factory);
    kav::model::TElementContainer area("weather", 1, 0, "Program1", "{prog}", "Area1", 0, 0, 160, 64,
                                       factory);
    kav::editors::framebase::FrameMainHost base;
    base.playSize = [] { return QSize(256, 128); };
    TframWeather frame(base, [&source] { return &source; });
    frame.addcontent(&area, "Program1", 0, 1);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    auto& weather = dynamic_cast<kav::model::TMWeather&>(*area.ElementList.at(0).element);
    QCheckBox* quality = frame.items[static_cast<size_t>(WeatherItem::AirQuality)];
    EXPECT_TRUE(quality->isVisible());
    EXPECT_EQ(frame.cob_AreaWeather_City->currentText(), "Beijing");

    frame.cob_AreaWeather_Country->setCurrentIndex(1);
    EXPECT_FALSE(quality->isVisible());
    EXPECT_FALSE(frame.btn_env->isVisible());
    EXPECT_FALSE(frame.btn_index->isVisible());
    EXPECT_EQ(frame.cob_AreaWeather_Province->currentText(), "Japan");
    EXPECT_EQ(weather.FCountry, 1);
    frame.cob_AreaWeather_Country->setCurrentIndex(0);
    EXPECT_TRUE(quality->isVisible());

    frame.cbDirection->setCurrentIndex(25);
    EXPECT_FALSE(frame.SpEdtDelay->isEnabled());
    EXPECT_TRUE(frame.cbSpeed->isVisible());
    EXPECT_EQ(frame.cbSpeed->count(), 8);
    frame.cmb_wmode->setCurrentIndex(1);
    EXPECT_TRUE(weather.FShow_mode_Third);
    EXPECT_FALSE(weather.FShow_mode_Fourth);

    // "quality" is the only detail of a new element: unticking it in the menu unticks the box.
    ASSERT_TRUE(frame.btn_env->isEnabled());
    QTimer::singleShot(50, [&] {
        QMenu* menu = frame.PopupMenu_env;
        ASSERT_TRUE(menu->isVisible());
        QAction* first = menu->actions().at(0);
        EXPECT_TRUE(first->isChecked());
        first->trigger();
        menu->close();
    });
    QTest::mouseClick(frame.btn_env, Qt::LeftButton);
    QTest::qWait(150);
    EXPECT_FALSE(weather.FShow_env_quality);
    EXPECT_FALSE(weather.FShow_today_Environment);
    EXPECT_FALSE(quality->isChecked());
    EXPECT_FALSE(frame.btn_env->isEnabled());
}

}  // namespace
}  // namespace kav::editors::weatherframe
