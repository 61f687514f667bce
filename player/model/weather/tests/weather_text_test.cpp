/*
 * Checks the text and icon name that a weather element builds from a service reply. A context
 * supplies the clock, the canned reply and a counter of requests, so a test can tell whether an
 * answer came from the service or was reused. The table cases set display flags on a fresh element
 * and compare the complete text, including blanks and line ends. Separate tests cover missing
 * service hosts, a place outside its list, and how long a reply is reused.
 */
#include <gtest/gtest.h>

#include <functional>

#include "player/model/weather/tests/weather_context.h"
#include "player/model/weather/weather_element.h"

namespace kav::model {
namespace {

using namespace std::chrono_literals;

// One expected text. The last three members have defaults, but they are filled by position, so a
// case that changes the icon must also write out the time and the reply.
struct TextCase {
    const char* name;
    std::function<void(TMWeather&)> setup;
    std::string expected;
    std::chrono::seconds at = testing::kMondayMorning;
    std::string reply = testdata::kReply360;
    // Icon number and size id joined by an underscore: Cloudy is 1, shown at size 2.
    std::string icon = "1_2";
};

// Switches off the parts of today's block that are shown by default, so that a case can switch on
// the one it examines. The block itself stays on, and pressure needs no entry because it starts
// off.
void TodayOnly(TMWeather& e) {
    e.FShow_today_City = e.FShow_today_Weather = e.FShow_today_Temperature = e.FShow_today_Humidity =
        e.FShow_today_Wind = e.FShow_today_Environment = e.FShow_today_index = false;
}

// Days count from 1 to 5 and pick the flag at index d - 1, so a value outside that range would
// reach past the array.
void ForecastOnly(TMWeather& e, std::initializer_list<int> days) {
    e.FShow_mode_Today = false;
    for (int d : days) {
        bool* flags[] = {&e.FShow_mode_First, &e.FShow_mode_Second, &e.FShow_mode_Third, &e.FShow_mode_Fourth,
                         &e.FShow_mode_Fifth};
        *flags[d - 1] = true;
    }
}

// Replaces the first occurrence. The searched text must be in the reply: otherwise find gives npos
// and replace throws std::out_of_range while the cases are being built.
std::string ReplyWith(const char* from, const char* to) {
    std::string reply = testdata::kReply360;
    reply.replace(reply.find(from), std::string(from).size(), to);
    return reply;
}

class WeatherText : public ::testing::TestWithParam<TextCase> {};

TEST_P(WeatherText, BuildsTheShownLines) {
    const TextCase& c = GetParam();
    testing::WeatherContext context(c.at, c.reply);
    TMWeather element(context.clock);
    element.SetFileName("Weather 1");
    element.FCity = 1;  // Beijing / Beijing / Haidian
    // Runs after the place is chosen, so that a case can override it.
    c.setup(element);
    EXPECT_EQ(element.getweathertext(), c.expected);
    EXPECT_EQ(element.IocnName(), c.icon);
    // Checked after both calls: building the text costs one request, and asking for the icon name
    // adds none.
    EXPECT_EQ(context.requests, 1);
}

// Forecast items are each followed by a blank, which is why lines end in a blank before the line
// break. Sunset in the reply is 8 h 11 min after the start time: at that very second the day wind
// still shows, one second later the night wind. An empty low temperature removes the whole
// temperature item, not just the number. Day one without night weather drops its weather item as
// well.
INSTANTIATE_TEST_SUITE_P(
    Texts, WeatherText,
    ::testing::Values(
        TextCase{"Defaults", [](TMWeather&) {},
                 "Haidian\r\nWeather: Cloudy\r\nTemperature: 21℃\r\nHumidity: 45%\r\nWind: "
                 "北风3级\r\nquality:优 \r\n"},
        TextCase{"NothingShownGivesTheName", [](TMWeather& e) { e.FShow_mode_Today = false; }, "Weather 1"},
        TextCase{"InternationalHasNoAirOrIndexAndWindEndsInFeng",
                 [](TMWeather& e) {
                     // The runner has already set the city to 1, so it goes back to 0 for Tokyo,
                     // the first entry. The expected text stops after the wind line.
                     e.FCountry = 1;
                     e.FCity = 0;
                     e.FShowCT = true;
                 },
                 "Tokyo\r\nWeather: Cloudy\r\nTemperature: 21℃\r\nHumidity: 45%\r\nWind: 北风3级风\r\n"},
        TextCase{"PressureLine",
                 [](TMWeather& e) {
                     TodayOnly(e);
                     e.FShow_today_Pressure = true;
                 },
                 "Pressure: 1012\r\n"},
        TextCase{"AirQualityItemsInOrder",
                 [](TMWeather& e) {
                     // Quality is on by default and comes first. The items share one line and each
                     // ends in a blank, giving "quality:优 PM2.5:18 ".
                     TodayOnly(e);
                     e.FShow_today_Environment = true;
                     e.FShow_env_pm25 = true;
                     e.FShow_env_co = true;  // never written
                 },
                 "quality:优 PM2.5:18 \r\n"},
        TextCase{"EmptyAirQualityLineStillEnds",
                 [](TMWeather& e) {
                     // With the block on but no item chosen, the line break is still written.
                     TodayOnly(e);
                     e.FShow_today_Environment = true;
                     e.FShow_env_quality = false;
                 },
                 "\r\n"},
        TextCase{
            "IndexLinesInOrder",
            [](TMWeather& e) {
                // The flags are set in a different order from the output on purpose of comparison:
                // clothing, allergy and ultraviolet come out in the builder's order.
                TodayOnly(e);
                e.FShow_today_index = true;
                e.FShowZWX = e.FShowMG = e.FShowCT = true;
                e.FShowCL = e.FShowCO = e.FShowLS = e.FShowLY = e.FShowYH = true;  // never written
            },
            "ClothingIndex: wear a coat\r\nAllergyIndex: allergy low\r\nUltraviolet intensity: uv weak\r\n"},
        TextCase{"ForecastDaysOneToThree",
                 [](TMWeather& e) {
                     // Day one has the same weather by day and night, so it is named once; day two
                     // joins two names with 转. The first two days are called 今天 and 明天, and from
                     // day three the weekday name is used.
                     ForecastOnly(e, {1, 2, 3});
                 },
                 "03-04 今天 Sunny 4/16℃ 南风 3级 \r\n03-05 明天 Light rain转Overcast 5/17℃ 东北风 5级 \r\n"
                 "03-06 周三 Sunny 6/18℃ d3 p3 \r\n"},
        TextCase{"DayFiveHasNoLineBreak", [](TMWeather& e) { ForecastOnly(e, {5}); },
                 "03-08 周五 Sunny 8/20℃ d5 p5 "},
        TextCase{"SingleLineJoinsWithBlanks",
                 [](TMWeather& e) {
                     // With 0 the line break becomes a single blank. Together with the blank after
                     // the last item that makes two between the days.
                     ForecastOnly(e, {1, 2});
                     e.FShowMultLine = 0;
                 },
                 "03-04 今天 Sunny 4/16℃ 南风 3级  03-05 明天 Light rain转Overcast 5/17℃ 东北风 5级  "},
        TextCase{"NightWindAfterSunset", [](TMWeather& e) { ForecastOnly(e, {1}); },
                 "03-04 今天 Sunny 4/16℃ 北风 4级 \r\n", testing::kMondayMorning + 8h + 11min + 1s},
        TextCase{"DayWindAtSunset", [](TMWeather& e) { ForecastOnly(e, {1}); },
                 "03-04 今天 Sunny 4/16℃ 南风 3级 \r\n", testing::kMondayMorning + 8h + 11min},
        TextCase{"MissingLowTemperatureLeavesNoSlash", [](TMWeather& e) { ForecastOnly(e, {2}); },
                 "03-05 明天 Light rain转Overcast 东北风 5级 \r\n", testing::kMondayMorning,
                 ReplyWith(R"("Overcast", "5")", R"("Overcast", "")")},
        TextCase{"DayOneWithoutNightWeatherShowsNone", [](TMWeather& e) { ForecastOnly(e, {1}); },
                 "03-04 今天 4/16℃ 南风 3级 \r\n", testing::kMondayMorning,
                 ReplyWith(R"("0", "Sunny", "4")", R"("0", "", "4")")},
        TextCase{"SunnyIconAtSizeTwo", [](TMWeather& e) { e.FShow_mode_Today = false; }, "Weather 1",
                 testing::kMondayMorning, ReplyWith(R"("info": "Cloudy")", R"("info": "Sunny")"), "0_2"},
        TextCase{"NoIconForUnknownWeather", [](TMWeather& e) { e.FShow_mode_Today = false; }, "Weather 1",
                 testing::kMondayMorning, ReplyWith(R"("info": "Cloudy")", R"("info": "Blizzard-ish")"), ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WeatherTextWithoutService, SaysThatNoServiceIsConfiguredAndAsksNothing) {
    testing::WeatherContext context(testing::kMondayMorning, testdata::kReply360, WeatherServiceHosts{});
    TMWeather element(context.clock);
    element.SetFileName("Weather 1");
    element.FCity = 1;
    EXPECT_FALSE(context.source->ServiceConfigured());
    EXPECT_EQ(element.getweathertext(), "No weather service configured");
    EXPECT_EQ(element.IocnName(), "");
    // No request goes out, and the message replaces even the element's name, which is otherwise
    // the text when nothing is shown.
    EXPECT_EQ(context.requests, 0);
    // The first service alone does not serve the element either.
    testing::WeatherContext firstOnly(testing::kMondayMorning, testdata::kReply360,
                                      WeatherServiceHosts{"http://weather-a.test", ""});
    EXPECT_FALSE(firstOnly.source->ServiceConfigured());
}

// The dates run from Sunday to Saturday of known weeks, covering both ends of the weekday
// numbering.
TEST(WeatherText, WeekNames) {
    const std::pair<QDate, const char*> cases[] = {{QDate(2024, 3, 3), "周日"},
                                                   {QDate(2024, 3, 4), "周一"},
                                                   {QDate(2024, 3, 6), "周三"},
                                                   {QDate(2024, 3, 9), "周六"}};
    for (const auto& [date, name] : cases)
        EXPECT_EQ(TMWeather::getweekname(date), name);
    EXPECT_EQ(TMWeather::getdaynightweather("Sunny", "Sunny"), "Sunny");
    EXPECT_EQ(TMWeather::getdaynightweather("Sunny", "Cloudy"), "Sunny转Cloudy");
}

TEST(WeatherText, PositionOutsideItsListFails) {
    testing::WeatherContext context(testing::kMondayMorning);
    TMWeather element(context.clock);
    // The chosen district has no city at position 7. The error reaches the caller instead of
    // falling back to another city.
    element.FCity = 7;
    EXPECT_THROW(element.getweathertext(), std::out_of_range);
}

// At four minutes the reply is reused. One minute more makes exactly five, and the service is
// asked again, so the limit itself already counts as expired.
TEST(WeatherText, SecondBuildWithinFiveMinutesAsksNoService) {
    testing::WeatherContext context(testing::kMondayMorning);
    TMWeather element(context.clock);
    element.getweathertext();
    context.clock.Advance(4min);
    element.getweathertext();
    EXPECT_EQ(context.requests, 1);
    context.clock.Advance(1min);
    element.getweathertext();
    EXPECT_EQ(context.requests, 2);
}

}  // namespace
}  // namespace kav::model
