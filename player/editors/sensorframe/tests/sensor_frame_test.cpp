/*
 * Exercises SensorFrame without any widgets, through a host whose callbacks record what they are
 * given. The fixture prepares an empty sensor area and a frame, and each test binds the area with
 * addcontent before it changes or inspects the element. The cases cover creating the sensor,
 * falling back to another font, the minimum font size and the choice of a background picture.
 */
#include "player/editors/sensorframe/sensor_frame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "player/model/core/element_container.h"
#include "player/model/sensor/sensor_element.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::sensorframe {
namespace {

using kav::model::TElementContainer;
using kav::model::TMSensorTH;
using kav::render::canvas::DatetimeStyle;

// The order of the members matters on destruction, which runs backwards: the frame goes before the
// area it was bound to, and the area before the factory it was built with.
class SensorFrameTest : public ::testing::Test {
  protected:
    SensorFrameTest() {
        kav::model::RegisterSensorKind(factory);
        area = std::make_unique<TElementContainer>("sensor", 4, 0, "Program1", "{prog}", "Area1", 0, 0, 128,
                                                   64, factory);
        kav::editors::elementframe::ElementFrameHost host;
        host.updateareaproper = [this](bool bk, bool file) { messages.emplace_back(bk, file); };
        // Accepting just these two families makes the font fallback the same on every machine,
        // whatever is installed there.
        host.fontInstalled = [](const std::string& family) { return family == "宋体" || family == "Tahoma"; };
        host.datetimeplay = [this](const kav::render::canvas::sdatetimeInfo& info, kav::model::TElement*) {
            previews.push_back(info);
        };
        frame = std::make_unique<SensorFrame>(std::move(host));
    }
    static std::string Saved(TMSensorTH& sensor) {
        std::string json;
        sensor.SaveElement(json);
        return json;
    }

    kav::testing::TempProgramFolder home;
    kav::model::ElementFactory factory;
    std::unique_ptr<TElementContainer> area;
    std::unique_ptr<SensorFrame> frame;
    std::vector<std::pair<bool, bool>> messages;
    std::vector<kav::render::canvas::sdatetimeInfo> previews;
};

TEST_F(SensorFrameTest, EmptyAreaCreatesTheSensorAndNotifiesOnce) {
    frame->addcontent(area.get(), 4);
    ASSERT_EQ(area->ElementList.size(), 1u);
    const TMSensorTH& sensor = *frame->Element();
    EXPECT_EQ(sensor.ElementName, "温湿度1");
    EXPECT_EQ(sensor.FileName(), "温湿度1");
    EXPECT_EQ(area->SelElementName(), sensor.Uniqulid());
    EXPECT_EQ(sensor.FDisplayMode, 0);
    EXPECT_EQ(sensor.FTempunit, 0);
    EXPECT_EQ(sensor.FTempNormalColor, 0x00FF00);
    // Creating the element must lead to a single notice, with both the background and the file
    // flag false.
    EXPECT_EQ(messages, (std::vector<std::pair<bool, bool>>{{false, false}}));
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].style, DatetimeStyle::Sensor);
    // The area is bound with number 4 and reaches the preview as 3, one lower.
    EXPECT_EQ(previews[0].Areaid, 3);
}

TEST_F(SensorFrameTest, FillingWritesOnlyTheFallbackFont) {
    auto& sensor = dynamic_cast<TMSensorTH&>(*area->AddItem("s", "sensor", "", ""));
    sensor.FDisplayMode = 1;
    sensor.FHumiFont.name = "NotInstalled";
    sensor.FHumiFont.size = 30;
    sensor.FTempThresholdCon = 2;
    sensor.FTempThresholdValue = -12;
    sensor.FHumiShowTxt = true;
    sensor.FHumiTxt = "RH";
    sensor.FBackground.FBkground = true;
    sensor.FBackground.FBkShowMode = kav::model::kBackgroundColour;
    const std::string before = Saved(sensor);
    frame->addcontent(area.get(), 4);
    // The first binding has replaced the missing font. Putting the old name back removes that one
    // expected change, so any other field written while filling would make the comparison fail.
    // The second binding then lets the fallback happen again to check its result.
    sensor.FHumiFont.name = "NotInstalled";
    EXPECT_EQ(Saved(sensor), before);
    frame->addcontent(area.get(), 4);
    EXPECT_EQ(sensor.FHumiFont.name, "Tahoma");
    EXPECT_EQ(sensor.FTempFont.name, "宋体");
}

TEST_F(SensorFrameTest, SizeBelowSevenIsRaisedWithoutARedraw) {
    frame->addcontent(area.get(), 4);
    // Drops the notice sent when the sensor was created, so that the counts below start from zero.
    messages.clear();
    EXPECT_EQ(frame->FontSizeChange(Reading::Temperature, 5), 7);
    EXPECT_EQ(frame->Element()->FTempFont.size, 16);  // outside the box nothing is written
    frame->benter = true;
    EXPECT_EQ(frame->FontSizeChange(Reading::Temperature, 5), 7);
    EXPECT_EQ(frame->Element()->FTempFont.size, 7);
    EXPECT_TRUE(messages.empty());
    // Shows that a display type change does send a notice, so the empty list above was not due to
    // a recorder that had stopped working.
    frame->DisplayTypeChange(1);
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(SensorFrameTest, PlainColourEmptiesThePictureSoPictureAsksAgain) {
    int asked = 0;
    kav::editors::elementframe::ElementFrameHost host;
    host.choosePicture = [&asked]() -> std::optional<std::string> {
        ++asked;
        return std::nullopt;
    };
    // Hides the fixture's frame, because this test needs a host with its own choosePicture. That
    // callback counts its calls and returns nothing, as if the user had cancelled.
    SensorFrame frame(std::move(host));
    frame.addcontent(area.get(), 4);
    auto& bk = frame.Element()->FBackground;
    // The file really has to exist: with a usable picture, switching to the picture kind does not
    // ask, and the count stays 0.
    bk.FBkPicName = (home / "p.png").string();
    { std::ofstream(bk.FBkPicName) << "x"; }
    frame.Background().Check(true);
    frame.Background().Kind(kav::model::kBackgroundPicture);
    EXPECT_EQ(asked, 0);
    frame.Background().Colour(0x102030);
    EXPECT_TRUE(bk.FBkPicName.empty());
    frame.Background().Kind(kav::model::kBackgroundPicture);
    EXPECT_EQ(asked, 1);
    // The question was cancelled, so the plain colour remains in force.
    EXPECT_EQ(bk.FBkShowMode, kav::model::kBackgroundColour);
}

}  // namespace
}  // namespace kav::editors::sensorframe
