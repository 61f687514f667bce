/*
 * Drives the sensor panel as real widgets, with a real area and element behind it. The first test
 * sends mouse, keyboard and window messages and checks that they reach the element or the area;
 * the second goes the other way and checks that binding an area fills the controls without
 * altering the element. Both build the area with a factory in which the sensor kind has been
 * registered.
 */
#include "player/editors/sensorframe/sensor_frame_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

#include "player/editors/framebase/frame_messages.h"
#include "player/model/core/element_container.h"
#include "player/model/sensor/sensor_element.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::sensorframe {
namespace {

using kav::editors::framebase::WM_GAUGE_VALUE;

// As a new user would: humidity chosen, a static text typed, and the transparency popup's answers:
// style 1 is the background's, style 2 the area's as style 0 is.
TEST(TUFramSensorTHForm, HumidityPageAndTransparencyAnswers) {
    kav::testing::TempProgramFolder home;
    kav::model::ElementFactory factory;
    kav::model::RegisterSensorKind(factory);
    kav::model::TElementContainer area("sensor", 1, 0, "Program1", "{prog}", "Area1", 0, 0, 160, 64, factory);
    kav::editors::framebase::FrameMainHost base;
    base.playSize = [] { return QSize(256, 128); };
    TUFramSensorTH frame(base, {});
    frame.addcontent(&area, "Program1", 0, 1);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // The area starts empty and addcontent puts the sensor into it, so the element can be looked
    // up only after that call.
    auto& sensor = dynamic_cast<kav::model::TMSensorTH&>(*area.ElementList.at(0).element);

    frame.cmbshowstyle->setCurrentIndex(1);
    EXPECT_EQ(sensor.FDisplayMode, 1);
    EXPECT_EQ(frame.RzPageControl1->currentIndex(), 1);
    // A simulated click is needed here, as the handler listens to clicked, which setChecked does
    // not emit. The same holds for the typed keys below: setText would not emit textEdited.
    QTest::mouseClick(frame.pages[1].showText, Qt::LeftButton);
    EXPECT_TRUE(frame.pages[1].text->isEnabled());
    QTest::keyClicks(frame.pages[1].text, "RH");
    EXPECT_TRUE(sensor.FHumiShowTxt);
    EXPECT_EQ(sensor.FHumiTxt, "RH");

    // SendMessage returns after the message has been handled, so the results can be checked at
    // once. The first number selects the target and the second is the value: 1 with 40 changes the
    // background, while 2 with 60 changes the area and leaves the background at 40.
    kav::win::SendMessage(frame.base().Handle(), WM_GAUGE_VALUE, 1, 40);
    EXPECT_EQ(sensor.FBackground.FBkAlpha, 40);
    EXPECT_EQ(frame.background().edt_alphabk->text(), "40");
    kav::win::SendMessage(frame.base().Handle(), WM_GAUGE_VALUE, 2, 60);
    EXPECT_EQ(area.Alpha(), 60);
    EXPECT_EQ(sensor.FBackground.FBkAlpha, 40);
    kav::win::SendMessage(frame.base().Handle(), WM_GAUGE_VALUE, 0, 70);
    EXPECT_EQ(area.Alpha(), 70);
}

// Selecting a sensor area writes nothing into its element (the controls are filled, not typed in).
TEST(TUFramSensorTHForm, SelectingAnAreaLeavesItsElementAsItWas) {
    kav::testing::TempProgramFolder home;
    kav::model::ElementFactory factory;
    kav::model::RegisterSensorKind(factory);
    kav::model::TElementContainer area("sensor", 1, 0, "Program1", "{prog}", "Area1", 0, 0, 160, 64, factory);
    auto& sensor = dynamic_cast<kav::model::TMSensorTH&>(*area.AddItem("s", "sensor", "", ""));
    // Filling replaces a font that is not installed with a fallback, which would show up as a
    // difference in the saved text. Both readings therefore get a name that the font check is
    // expected to accept.
    sensor.FTempFont.name = sensor.FHumiFont.name = "Tahoma";
    sensor.FDisplayMode = 1;
    sensor.FCorrectValue = -3;
    sensor.FValueWidth = 9;
    sensor.FHumiunit = 1;
    sensor.FHumiThresholdCon = 2;
    sensor.FHumiThresholdValue = 4321;
    sensor.FTempShowTxt = true;
    sensor.FTempTxt = "T";
    sensor.FTempFont.size = 33;
    sensor.FBackground.FBkground = true;
    sensor.FBackground.FBkShowMode = kav::model::kBackgroundGradient;
    sensor.FBackground.FBkAlpha = 55;
    std::string before;
    sensor.SaveElement(before);
    TUFramSensorTH frame({}, {});
    frame.addcontent(&area, "Program1", 0, 1);
    std::string after;
    sensor.SaveElement(after);
    EXPECT_EQ(after, before);
    // The threshold box takes -9999 to 99999, so 4321 is shown unclipped. This proves that the
    // controls were really filled and that the comparison above did not pass on an idle panel.
    EXPECT_EQ(frame.pages[1].threshold->value(), 4321);
    EXPECT_EQ(frame.background().edt_alphabk->text(), "55");
}

}  // namespace
}  // namespace kav::editors::sensorframe
