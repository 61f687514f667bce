/*
 * Checks WeatherFrame without widgets: the tests call its edit methods directly and compare the
 * weather element, the view and the reports sent to the host. The fixture builds an empty 128x64
 * area, and the first addcontent creates the weather element in it. Tests that start with Bind
 * look only at what their own edits cause, because Bind discards the report made by the binding
 * itself. Element state is read through frame->Element(), so it is valid only after a binding.
 */
#include "player/editors/weatherframe/weather_frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "player/foundation/shared/transition_list.h"
#include "player/model/core/element_container.h"
#include "player/model/weather/play_weather_list.h"
#include "player/model/weather/weather_element.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::weatherframe {
namespace {

using kav::model::TElementContainer;
using kav::model::TMWeather;

// Members are destroyed in reverse order, so the frame goes before the area whose element it
// points into, and both go before the factory, the source and the temporary folder.
class WeatherFrameTest : public ::testing::Test {
  protected:
    // The transitions are loaded before any binding because the frame copies them on its first
    // addcontent and does not fill that list again on later ones. The weather kind is registered
    // before the empty area has to create an element.
    WeatherFrameTest() {
        kav::foundation::LoadTransitionList();
        kav::model::RegisterWeatherKind(factory);
        area = std::make_unique<TElementContainer>("weather", 1, 0, "Program1", "{prog}", "Area1", 0, 0, 128,
                                                   64, factory);
        frame = std::make_unique<WeatherFrame>(Host(), [this] { return &source; });
    }
    // Records each report as a pair in call order. Every font counts as installed, so the default
    // font name is expected to stay unchanged.
    kav::editors::elementframe::ElementFrameHost Host() {
        kav::editors::elementframe::ElementFrameHost host;
        host.updateareaproper = [this](bool bk, bool file) { messages.emplace_back(bk, file); };
        host.fontInstalled = [](const std::string&) { return true; };
        return host;
    }
    TMWeather& Weather() { return *frame->Element(); }
    // addcontent reports once, so the list is emptied to let tests count from zero.
    void Bind() {
        frame->addcontent(area.get());
        messages.clear();
    }

    kav::testing::TempProgramFolder home;
    // The program's own region lists, with Chinese names.
    kav::model::TPlayWeatherList source{2};
    kav::model::ElementFactory factory;
    std::unique_ptr<TElementContainer> area;
    std::unique_ptr<WeatherFrame> frame;
    std::vector<std::pair<bool, bool>> messages;
};

TEST_F(WeatherFrameTest, EmptyAreaGetsTheDefaultWeather) {
    frame->addcontent(area.get());
    ASSERT_EQ(area->ElementList.size(), 1u);
    const TMWeather& w = Weather();
    EXPECT_EQ(w.ElementName, "天气1");
    EXPECT_EQ(w.FileName(), "天气1");
    EXPECT_EQ(area->SelElementName(), w.Uniqulid());
    EXPECT_EQ(w.FRealFileName, (home / "temp" / (w.Uniqulid() + ".whjc")).string());
    const WeatherFrameView& v = frame->View();
    EXPECT_EQ(std::make_tuple(v.country, v.province, v.district, v.city), std::make_tuple(0, 0, 0, 0));
    ASSERT_FALSE(v.cities.empty());
    EXPECT_EQ(v.provinces[0], "北京");
    EXPECT_EQ(v.cities[0], "北京");
    EXPECT_EQ(w.FMFont, (kav::model::ElementFont{"Tahoma", 10, false, false, false, 0xFFFFFF}));
    EXPECT_EQ(w.FShowMultLine, 1);
    EXPECT_EQ(w.FShowIconId, 2);
    EXPECT_EQ(v.dayMode, DayMode::Today);
    EXPECT_TRUE(w.FShow_today_Environment);
    EXPECT_TRUE(v.chinaControls);
    EXPECT_TRUE(v.advancedEnabled);
    EXPECT_FALSE(v.continuous);
    EXPECT_EQ(messages, (std::vector<std::pair<bool, bool>>{{false, false}}));
}

TEST_F(WeatherFrameTest, InternationalListHidesTheChinaControlsAndTakesItsFirstCity) {
    Bind();
    // A non-zero province first, so that the zeros after CountryChange show that the lower levels
    // were really reset and stored.
    frame->ProvinceChange(1);
    EXPECT_EQ(Weather().FProvince, 1);
    frame->CountryChange(1);
    const WeatherFrameView& v = frame->View();
    EXPECT_FALSE(v.chinaControls);
    EXPECT_EQ(v.provinces[0], "日本");
    EXPECT_EQ(v.cities[0], "东京");
    const TMWeather& w = Weather();
    EXPECT_EQ(std::make_tuple(w.FCountry, w.FProvince, w.FDistrict, w.FCity), std::make_tuple(1, 0, 0, 0));
    // A district change refills only the cities. The city's name reaches the element through
    // CityChange, even when the wanted entry is already index 0.
    frame->DistrictChange(1);
    EXPECT_EQ(frame->View().cities[0], "大阪");
    frame->CityChange(0);
    EXPECT_EQ(Weather().FShow_today_City_str, "大阪");
    frame->CountryChange(0);
    EXPECT_TRUE(frame->View().chinaControls);
}

TEST_F(WeatherFrameTest, ThreeDaysRoundTripsAndOtherCombinationsLeaveTheBox) {
    Bind();
    frame->DayModeChange(static_cast<int>(DayMode::ThreeDays));
    // Through the element's settings file, as a reopened project gives it.
    const auto file = home / "w.whjc";
    Weather().saveweatherfile(file);
    TElementContainer reopened("weather", 1, 0, "Program1", "{prog}", "Area1", 0, 0, 128, 64, factory);
    auto& copy = dynamic_cast<TMWeather&>(*reopened.AddItem("w", "weather", "", ""));
    copy.readweatherfile(file);
    WeatherFrame second(Host(), [this] { return &source; });
    second.addcontent(&reopened);
    EXPECT_EQ(second.View().dayMode, DayMode::ThreeDays);
    // Today and days one and two only: the box stays as it was.
    second.DayModeChange(static_cast<int>(DayMode::FiveDays));
    // Days one and two stay set while day three is cleared, which matches no mode, so the second
    // binding keeps FiveDays from the call before.
    copy.FShow_mode_Third = copy.FShow_mode_Fourth = copy.FShow_mode_Fifth = false;
    second.addcontent(&reopened);
    EXPECT_EQ(second.View().dayMode, DayMode::FiveDays);
    EXPECT_EQ(DayModeOf(copy), DayMode::Unmatched);
}

TEST_F(WeatherFrameTest, UntickingEveryAirDetailUnticksAirQuality) {
    Bind();
    frame->ItemCheck(WeatherItem::AirQuality, true);
    EXPECT_TRUE(frame->AirDetailShown(AirDetail::Quality));
    EXPECT_TRUE(frame->AirDetailShown(AirDetail::Aqi));
    EXPECT_TRUE(frame->AirDetailShown(AirDetail::Pm25));
    // Ticking the box set three details. Two toggles leave PM2.5 on and the box ticked; the third
    // leaves none and unticks it.
    frame->AirDetailToggle(AirDetail::Quality);
    frame->AirDetailToggle(AirDetail::Aqi);
    EXPECT_TRUE(Weather().FShow_today_Environment);
    frame->AirDetailToggle(AirDetail::Pm25);
    EXPECT_FALSE(Weather().FShow_today_Environment);
    EXPECT_FALSE(frame->View().advancedEnabled);
    // The hidden major-pollutants item does nothing.
    frame->AirDetailToggle(AirDetail::MajorPollutants);
    EXPECT_FALSE(frame->AirDetailShown(AirDetail::MajorPollutants));
}

TEST_F(WeatherFrameTest, ContinuousMovesHaveNoHoldTime) {
    Bind();
    const auto& stunts = frame->View().stunts;
    // 27 is "Random", 24 transitions and the two continuous movements.
    ASSERT_EQ(stunts.size(), 27u);
    EXPECT_EQ(stunts[25], "Continuous moving left");
    EXPECT_EQ(stunts[26], "Continuous moving upward");
    // 25 and 24 lie on both sides of kFirstContinuousMove.
    frame->DirectionChange(25);
    EXPECT_TRUE(frame->View().continuous);
    EXPECT_EQ(Weather().Direction(), 25);
    frame->DirectionChange(24);
    EXPECT_FALSE(frame->View().continuous);
    EXPECT_TRUE(messages.empty());  // transitions report nothing
}

TEST_F(WeatherFrameTest, IndexMenuTogglesItsFlag) {
    Bind();
    // Umbrella is toggled twice and ends where it began, yet each toggle reports, giving three
    // messages.
    frame->IndexToggle(WeatherIndex::Ultraviolet);
    frame->IndexToggle(WeatherIndex::Umbrella);
    frame->IndexToggle(WeatherIndex::Umbrella);
    EXPECT_TRUE(Weather().FShowZWX);
    EXPECT_FALSE(Weather().FShowYS);
    EXPECT_EQ(messages.size(), 3u);
}

}  // namespace
}  // namespace kav::editors::weatherframe
