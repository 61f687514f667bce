/*
 * Tests the first weather service, whose replies are compressed XML: first the inflating alone,
 * then a whole lookup, then replies that must be ignored. Deflate makes the compressed bodies, and
 * the loopback server hands one to HttpGet, which passes the inflated text to the list for
 * mapping. The lookup test runs once per XmlCase, with the manual clock set just before and
 * exactly at the evening switch from day to night weather. The last test bypasses HTTP with its
 * own fetch function and calls the mapping directly on a record, so no freshness rule gets in the
 * way.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>

#include "player/model/core/app_context.h"
#include "player/model/weather/play_weather_list.h"
#include "player/model/weather/tests/loopback_http_server.h"
#include "player/model/weather/tests/weather_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::model {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Deflates `data` with the given window bits: 15 zlib, 31 gzip, -15 raw.
std::string Deflate(const std::string& data, int windowBits) {
    // Zeroed allocator fields make zlib use its own memory functions.
    z_stream zs{};
    // The checks here are EXPECT and not ASSERT because a fatal assertion returns without a value,
    // which a function returning a string cannot do.
    EXPECT_EQ(deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The output must fit whole, since a single deflate call with Z_FINISH reports Z_STREAM_END
    // only if it never runs out of room. The 32 spare bytes add margin for the wrapper.
    std::string out(deflateBound(&zs, static_cast<uLong>(data.size())) + 32, '\0');
    // zlib declares its input pointer non-const but does not write through it, so casting away
    // const is harmless here.
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    // Cuts the buffer from its upper bound to the bytes really written; leftover zeros would
    // otherwise follow the stream.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// All three wrappings must be recognised from the bytes alone, as InflateBody is not told which
// one it gets.
TEST(WeatherInflate, AcceptsGzipZlibAndRawDeflate) {
    const std::string text = "<resp><wendu>5</wendu></resp>";
    for (int bits : {15, 31, -15}) {
        std::string out;
        EXPECT_TRUE(InflateBody(Deflate(text, bits), out)) << bits;
        EXPECT_EQ(out, text) << bits;
    }
    std::string out;
    EXPECT_FALSE(InflateBody("plain text, not compressed", out));
    // A plain gzip header takes 10 bytes, so 12 bytes hold only the start of the data. A stream
    // that ends early must count as failure, not as a short result.
    EXPECT_FALSE(InflateBody(Deflate(text, 31).substr(0, 12), out));
}

// The forecast's first day differs between day and night in weather and wind, so the chosen half
// shows. The last three days carry their date in the values (d8, p8), which ties each field to its
// entry. Only the first three "zhishu" items have names, so the rest can be told apart by position
// alone.
const std::string kXmlReply = R"(<?xml version="1.0" encoding="UTF-8"?>
<resp><city>北京</city><updatetime>10:15</updatetime><wendu>7</wendu><fengli>2级</fengli><shidu>31%</shidu>
<fengxiang>北风</fengxiang><sunrise_1>06:40</sunrise_1><sunset_1>18:10</sunset_1>
<environment><aqi>55</aqi><pm25>20</pm25><suggest>ok</suggest><quality>良</quality><MajorPollutants>o3</MajorPollutants>
<o3>80</o3><co>1</co><pm10>40</pm10><so2>5</so2><no2>12</no2><time>10:00:00</time></environment>
<yesterday><date_1>3日星期日</date_1><high_1>高温 12℃</high_1><low_1>低温 1℃</low_1>
<day_1><type_1>晴</type_1><fx_1>南风</fx_1><fl_1>1级</fl_1></day_1>
<night_1><type_1>多云</type_1><fx_1>北风</fx_1><fl_1>2级</fl_1></night_1></yesterday>
<forecast>
<weather><date>4日星期一</date><high>高温 16℃</high><low>低温 -3℃</low>
<day><type>Sunny</type><fengxiang>东风</fengxiang><fengli>3级</fengli></day>
<night><type>Cloudy</type><fengxiang>西风</fengxiang><fengli>4级</fengli></night></weather>
<weather><date>5日星期二</date><high>高温 17℃</high><low>低温 2℃</low>
<day><type>Light rain</type><fengxiang>d2</fengxiang><fengli>p2</fengli></day>
<night><type>Overcast</type><fengxiang>n2</fengxiang><fengli>q2</fengli></night></weather>
<weather><date>6日</date><high>高温 6℃</high><low>低温 6℃</low><day><type>Sunny</type><fengxiang>d6</fengxiang><fengli>p6</fengli></day><night><type>Sunny</type><fengxiang>n6</fengxiang><fengli>q6</fengli></night></weather>
<weather><date>7日</date><high>高温 7℃</high><low>低温 7℃</low><day><type>Sunny</type><fengxiang>d7</fengxiang><fengli>p7</fengli></day><night><type>Sunny</type><fengxiang>n7</fengxiang><fengli>q7</fengli></night></weather>
<weather><date>8日</date><high>高温 8℃</high><low>低温 8℃</low><day><type>Sunny</type><fengxiang>d8</fengxiang><fengli>p8</fengli></day><night><type>Sunny</type><fengxiang>n8</fengxiang><fengli>q8</fengli></night></weather>
</forecast>
<zhishus><zhishu><name>晨练</name><value>z0</value></zhishu><zhishu><name>舒适</name><value>z1</value></zhishu>
<zhishu><name>穿衣</name><value>z2</value></zhishu>
<zhishu><value>z3</value></zhishu><zhishu><value>z4</value></zhishu><zhishu><value>z5</value></zhishu><zhishu><value>z6</value></zhishu><zhishu><value>z7</value></zhishu><zhishu><value>z8</value></zhishu><zhishu><value>z9</value></zhishu><zhishu><value>z10</value></zhishu></zhishus>
</resp>
)";

// One time of day with the current weather expected at that time; name becomes the suffix of the
// test's name.
struct XmlCase {
    const char* name;
    std::chrono::seconds sinceMidnight;
    const char* weather;
    const char* wind;
    const char* icon;
};

class WeatherFirstService : public ::testing::TestWithParam<XmlCase> {};

TEST_P(WeatherFirstService, MapsTheReplyAndPicksWeatherByTimeOfDay) {
    const XmlCase& c = GetParam();
    kav::testing::TempProgramFolder home;
    testing::LoopbackHttpServer server;
    // Served as gzip, so the lookup succeeds only if the list asks HttpGet to inflate the body.
    // The query string is part of the path the server matches.
    server.SetReply("/WeatherApi?citykey=101010100", 200, Deflate(kXmlReply, 31));
    // 2024-03-04 00:00 UTC plus the case's time of day.
    kav::win::ManualClock clock{kav::win::Clock::WallTime{} + std::chrono::seconds(1709510400) +
                                c.sinceMidnight};
    TPlayWeatherList list(1, testdata::kChinaList, testdata::kInternationalList,
                          WeatherServiceHosts{server.Base(), ""}, clock,
                          [](const std::string& url, std::string& html, bool compress) {
                              return HttpGet(url, html, compress, kav::win::SystemClock(), 5s);
                          });
    const PWeatherInfo r =
        list.GetWeatherInfo_ID("China Weather", "Beijing", "Beijing", "Beijing", "101010100");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(r->Weather, c.weather);
    // Current wind comes from the chosen half of the first forecast day, not from the reply's
    // top-level "北风" and "2级".
    EXPECT_EQ(r->Wind, c.wind);
    EXPECT_EQ(r->Icon, c.icon);
    EXPECT_EQ(r->LastUpdatetime, "");  // this service never stamps
    // Forecast temperatures are reduced to the number ("低温 -3℃" gives "-3"), while yesterday's
    // keep their whole text. Index values go by position, z0 to z10, and GuominIndex has no item
    // in this reply. Wind is joined without a space, as in "d8p8" for the fifth forecast day.
    const std::pair<std::string TWeatherInfo::*, std::string> expected[] = {
        {&TWeatherInfo::Temperature, "7℃"},
        {&TWeatherInfo::Shidu, "31%"},
        {&TWeatherInfo::Sunrise, "06:40"},
        {&TWeatherInfo::Sunset, "18:10"},
        {&TWeatherInfo::MorningExerciseIndex, "z0"},
        {&TWeatherInfo::ComfortIndex, "z1"},
        {&TWeatherInfo::DressingIndex, "z2"},
        {&TWeatherInfo::GanmaoIndex, "z3"},
        {&TWeatherInfo::YusanIndex, "z10"},
        {&TWeatherInfo::GuominIndex, ""},
        {&TWeatherInfo::environment_MajorPollutants, "o3"},
        {&TWeatherInfo::environment_quality, "良"},
        {&TWeatherInfo::yesterday, "3日星期日"},
        {&TWeatherInfo::yesterday_Temperature_low, "低温 1℃"},
        {&TWeatherInfo::yesterday_Wind_day, "南风1级"},
        {&TWeatherInfo::yesterday_weather_night, "多云"},
        {&TWeatherInfo::day1, "4日星期一"},
        {&TWeatherInfo::Temperature1_low, "-3"},
        {&TWeatherInfo::Temperature1_high, "16"},
        {&TWeatherInfo::Wind2_night, "n2q2"},
        {&TWeatherInfo::Weather2_day, "Light rain"},
        {&TWeatherInfo::Wind5_day, "d8p8"},
        {&TWeatherInfo::UpdateDate, "10:15"},
    };
    for (const auto& [field, value] : expected)
        EXPECT_EQ((*r).*field, value);
    const std::string cached =
        kav::testing::ReadFileText(CurrentAppContext().TempFolderPath() / "101010100.json");
    EXPECT_NE(cached.find("\"Lastwritetime\""), std::string::npos);
}

// The switch is at 18:30:00 inclusive: one second earlier still takes the day half, and 18:30
// itself takes the night half.
INSTANTIATE_TEST_SUITE_P(TimesOfDay, WeatherFirstService,
                         ::testing::Values(XmlCase{"BeforeHalfPastSix", 18h + 29min + 59s, "Sunny", "东风3级",
                                                   "0"},
                                           XmlCase{"AtHalfPastSix", 18h + 30min, "Cloudy", "西风4级", "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike a failed lookup at the second service, which clears the weather, a failure here must
// leave each field as it was.
TEST(WeatherFirstService, RefusedOrFailedReplyLeavesTheRecord) {
    kav::testing::TempProgramFolder home;
    kav::win::ManualClock clock{kav::win::Clock::WallTime{} + std::chrono::seconds(1709546400)};
    std::string body;
    bool ok = true;
    // The fetch function captures body and ok by reference, so changing them between calls changes
    // the next reply. It copies body out first and then returns ok. The text is plain XML because
    // inflating happens in HttpGet, which is not used here.
    TPlayWeatherList list(1, testdata::kChinaList, testdata::kInternationalList,
                          WeatherServiceHosts{"http://weather-a.test", ""}, clock,
                          [&](const std::string&, std::string& html, bool) { return html = body, ok; });
    body = kXmlReply;
    TWeatherInfo record;
    record.Cityid = "101010100";
    list.GetWeather_ID(record);
    ASSERT_EQ(record.Temperature, "7℃");
    // The snapshot is taken after a successful fill, so the comparisons below would notice
    // clearing as well as overwriting.
    const TWeatherInfo before = record;
    body = "<resp><error>invalid city</error></resp>";
    list.GetWeather_ID(record);
    EXPECT_EQ(record, before);
    // Nested 20,000 deep (140 KB): refused before anything walks it.
    body = "<resp><wendu>9</wendu>";
    for (int i = 0; i < 20000; ++i)
        body += "<a>";
    for (int i = 0; i < 20000; ++i)
        body += "</a>";
    body += "</resp>";
    // The body starts with a readable temperature of 9, so a mapping that filled fields before
    // refusing the nesting would change "7℃" to "9℃" and fail the comparison.
    list.GetWeather_ID(record);
    EXPECT_EQ(record, before);
    ok = false;
    list.GetWeather_ID(record);
    EXPECT_EQ(record, before);
}

}  // namespace
}  // namespace kav::model
