/*
 * Drives TPlayWeatherList's lookup at the second weather service from HTTP reply to stored record,
 * returned copy and cache file, then checks the HTTP getter and the time helpers on their own. A
 * typical test sets the reply for kPath, calls Lookup, moves the manual clock forward and looks up
 * again. The list judges a record's age and writes its stamps by that clock, so no test has to
 * wait for five real minutes. The number of requests the server has seen tells whether a lookup
 * went to the network or was answered from the stored record.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QTcpServer>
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

constexpr const char* kCity = "101010200";
const std::string kPath = std::string("/v4/") + kCity + ".json";

// The weather source against the loopback server: freshness on a test clock, requests bounded by
// the real clock.
struct Fixture {
    // Member order matters: list reads server.Base() and takes clock while it is being built, so
    // both must be declared before it. The temporary folder comes first and is therefore destroyed
    // last, after the list that writes its cache files there.
    kav::testing::TempProgramFolder home;
    testing::LoopbackHttpServer server;
    kav::win::ManualClock clock{kav::win::Clock::WallTime{} +
                                std::chrono::seconds(1709632800)};  // 2024-03-05 10:00
    // The first service's host is port 1, not the loopback server, so a lookup that went to the
    // wrong service would show up as a missing request in server.Requests().
    TPlayWeatherList list{1,
                          testdata::kChinaList,
                          testdata::kInternationalList,
                          WeatherServiceHosts{"http://127.0.0.1:1", server.Base()},
                          clock,
                          [](const std::string& url, std::string& html, bool compress) {
                              return HttpGet(url, html, compress, kav::win::SystemClock(), 5s);
                          }};

    fs::path CacheFile() const {
        return CurrentAppContext().TempFolderPath() / (std::string(kCity) + ".json");
    }
    // Sends a request only when the city has no fresh record, so the result depends on how far the
    // clock has moved since the last call. Of the names passed, "Haidian" is the one that comes
    // back as City.
    PWeatherInfo Lookup() {
        return list.GetWeatherInfo_ID_360("China Weather", "Beijing", "Beijing", "Haidian", kCity);
    }
};

TEST(WeatherFetch, NewCityOnceThenAgainAfterFiveMinutes) {
    Fixture f;
    f.server.SetReply(kPath, 200, testdata::kReply360);
    struct Step {
        std::chrono::seconds advance;
        size_t requests;
    };
    // Each advance is relative to the step before. The third step brings the record's age to 4 min
    // 59 s and sends nothing; one more second makes it exactly five minutes and sends request 2.
    // Age then counts from that refresh: four minutes later is still fresh, and the fifth minute
    // brings request 3.
    const Step steps[] = {{0s, 1}, {0s, 1}, {4min + 59s, 1}, {1s, 2}, {4min, 2}, {1min, 3}};
    for (const Step& step : steps) {
        f.clock.Advance(step.advance);
        const PWeatherInfo copy = f.Lookup();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Weather, "Cloudy");
        EXPECT_EQ(f.server.Requests().size(), step.requests);
    }
    // Six lookups leave one record, so a refresh updates the city's entry in place instead of
    // appending another.
    EXPECT_EQ(f.list.WeatherInfoList().size(), 1u);
    EXPECT_EQ(f.server.Requests().front(), kPath);
    EXPECT_TRUE(fs::exists(f.CacheFile()));
}

// Each case first fills the record from a good reply, so the empty fields seen afterwards were
// cleared by the failed refresh and were not just never set.
TEST(WeatherFetch, FailuresEmptyTheWeatherAndStampTheAttempt) {
    struct Case {
        const char* name;
        int status;
        std::string body;
    };
    const Case cases[] = {
        {"ErrorMember", 200, R"({"error": "no such city"})"},
        {"HttpError", 500, "{}"},
        {"NotJson", 200, "<html>busy</html>"},
        // 40 KB of nesting: refused before anything walks it.
        {"NestedTooDeep", 200, R"({"realtime": )" + std::string(20000, '[') + std::string(20000, ']') + "}"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.server.SetReply(kPath, 200, testdata::kReply360);
        ASSERT_EQ(f.Lookup()->Weather, "Cloudy");
        // The good reply has already written the cache file. Removing it lets the last check prove
        // that a failed refresh writes none.
        fs::remove(f.CacheFile());
        f.server.SetReply(kPath, c.status, c.body);
        // Without this step the record would still be fresh, and the failing reply would never be
        // asked for.
        f.clock.Advance(5min);
        const PWeatherInfo copy = f.Lookup();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(f.server.Requests().size(), 2u);
        // WeatherFields() has to leave out City and LastUpdatetime: this loop demands empty text,
        // while the checks below want both of them filled.
        for (auto field : WeatherFields()) {
            if (field == &TWeatherInfo::windspeed || field == &TWeatherInfo::wuranIndex) continue;
            EXPECT_EQ((*copy).*field, "");
        }
        // 10:00 plus the five minutes advanced: the stamp is the time of the failed attempt, not
        // of the last good reply.
        EXPECT_EQ(copy->LastUpdatetime, "2024-03-05 10:05:00");
        EXPECT_EQ(copy->City, "Haidian");
        EXPECT_FALSE(fs::exists(f.CacheFile()));
    }
}

// A first lookup that cannot connect still returns a record rather than null, stamped with the
// clock's time but holding no weather, and leaves no cache file behind.
TEST(WeatherFetch, UnreachableServiceGivesEmptyRecordStampedNow) {
    kav::testing::TempProgramFolder home;
    kav::win::ManualClock clock{kav::win::Clock::WallTime{} + std::chrono::seconds(1709632800)};
    TPlayWeatherList list(1, testdata::kChinaList, testdata::kInternationalList,
                          WeatherServiceHosts{"", "http://127.0.0.1:1"}, clock,
                          [](const std::string& url, std::string& html, bool compress) {
                              return HttpGet(url, html, compress, kav::win::SystemClock(), 5s);
                          });
    const PWeatherInfo copy = list.GetWeatherInfo_ID_360("c", "p", "d", "Haidian", kCity);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Weather, "");
    EXPECT_EQ(copy->LastUpdatetime, "2024-03-05 10:00:00");
    EXPECT_FALSE(fs::exists(CurrentAppContext().TempFolderPath() / (std::string(kCity) + ".json")));
}

TEST(WeatherFetch, UnsafeCityIdIsNeverRequested) {
    Fixture f;
    int calls = 0;
    // The stand-alone fetch function counts its calls and reports failure through the comma
    // operator, so a request is noticed without any network.
    TPlayWeatherList list(1, testdata::kChinaList, testdata::kInternationalList, {}, f.clock,
                          [&](const std::string&, std::string&, bool) { return ++calls, false; });
    // The id goes into both the request path and the cache file's name, so these ids hold slashes,
    // dots, a blank or nothing at all. The caller still gets a stamped record for each.
    for (const char* id : {"../../etc/x", "", "a b", "1/2"}) {
        const PWeatherInfo copy = list.GetWeatherInfo_ID_360("c", "p", "d", "x", id);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->LastUpdatetime, "2024-03-05 10:00:00");
    }
    EXPECT_EQ(calls, 0);
}

TEST(WeatherFetch, SampleReplyMapsFieldByField) {
    Fixture f;
    f.server.SetReply(kPath, 200, testdata::kReply360);
    const PWeatherInfo r = f.Lookup();
    ASSERT_NE(r, nullptr);
    // The stored record keeps windspeed, which copies leave out.
    EXPECT_EQ(f.list.WeatherInfoList().front()->windspeed, "4.2");
    EXPECT_EQ(r->windspeed, "");
    // Entry 0 of the reply's "weather" array is yesterday and entries 1 to 5 are day1 to day5. In
    // each "day" or "night" array, index 1 is the weather, 2 the temperature, 3 and 4 the wind and
    // 5 the sunrise or sunset. Current wind is joined without a space ("北风3级"), forecast wind with
    // one ("东风 1级"). Numbers such as "aqi": 42 arrive as text, and dataUptime 86400 is shown eight
    // hours ahead of UTC.
    const std::pair<std::string TWeatherInfo::*, std::string> expected[] = {
        {&TWeatherInfo::City, "Haidian"},
        {&TWeatherInfo::Cityid, kCity},
        {&TWeatherInfo::LastUpdatetime, "2024-03-05 10:00:00"},
        {&TWeatherInfo::Wind, "北风3级"},
        {&TWeatherInfo::pressure, "1012"},
        {&TWeatherInfo::Temperature, "21℃"},
        {&TWeatherInfo::Shidu, "45"},
        {&TWeatherInfo::Weather, "Cloudy"},
        {&TWeatherInfo::Icon, "1"},
        {&TWeatherInfo::UpdateDate, "1970-01-02 08:00:00"},
        {&TWeatherInfo::Sunrise, ""},
        {&TWeatherInfo::Sunset, ""},
        {&TWeatherInfo::DressingIndex, "wear a coat"},
        {&TWeatherInfo::GanmaoIndex, "cold risk low"},
        {&TWeatherInfo::ZiwaixianIndex, "uv weak"},
        {&TWeatherInfo::XicheIndex, "wash ok"},
        {&TWeatherInfo::YundongIndex, "sport ok"},
        {&TWeatherInfo::YusanIndex, "no umbrella"},
        {&TWeatherInfo::GuominIndex, "allergy low"},
        {&TWeatherInfo::ComfortIndex, ""},
        {&TWeatherInfo::environment_suggest, "fine"},
        {&TWeatherInfo::environment_so2, "3"},
        {&TWeatherInfo::environment_no2, "14"},
        {&TWeatherInfo::environment_aqi, "42"},
        {&TWeatherInfo::environment_quality, "优"},
        {&TWeatherInfo::environment_MajorPollutants, "PM10"},
        {&TWeatherInfo::environment_o3, "60"},
        {&TWeatherInfo::environment_co, "0.4"},
        {&TWeatherInfo::environment_time, "2024-03-05 14:00"},
        {&TWeatherInfo::environment_pm25, "18"},
        {&TWeatherInfo::environment_pm10, "35"},
        {&TWeatherInfo::AirQuality, "优 PM2.5:18 PM10:35 AQI:42"},
        {&TWeatherInfo::yesterday, "2024-03-04"},
        {&TWeatherInfo::yesterday_aqi, "30"},
        {&TWeatherInfo::yesterday_Sunrise, "06:40"},
        {&TWeatherInfo::yesterday_Sunset, "18:10"},
        {&TWeatherInfo::yesterday_Temperature_low, "3"},
        {&TWeatherInfo::yesterday_Temperature_high, "15"},
        {&TWeatherInfo::yesterday_Wind_day, "东风 1级"},
        {&TWeatherInfo::yesterday_Wind_night, "西风 2级"},
        {&TWeatherInfo::yesterday_weather_day, "Sunny"},
        {&TWeatherInfo::yesterday_weather_night, "Cloudy"},
        {&TWeatherInfo::day1, "2024-03-05"},
        {&TWeatherInfo::day1_aqi, "31"},
        {&TWeatherInfo::Weather1_day, "Sunny"},
        {&TWeatherInfo::Wind1_day, "南风 3级"},
        {&TWeatherInfo::day2, "2024-03-06"},
        {&TWeatherInfo::day2_aqi, "32"},
        {&TWeatherInfo::day2_Sunrise, "06:38"},
        {&TWeatherInfo::day2_Sunset, "18:12"},
        {&TWeatherInfo::Weather2_day, "Light rain"},
        {&TWeatherInfo::Weather2_night, "Overcast"},
        {&TWeatherInfo::Temperature2_low, "5"},
        {&TWeatherInfo::Temperature2_high, "17"},
        {&TWeatherInfo::Wind2_day, "东北风 5级"},
        {&TWeatherInfo::Wind2_night, "西南风 6级"},
        {&TWeatherInfo::day5, "2024-03-09"},
        {&TWeatherInfo::Wind5_night, "n5 q5"},
        {&TWeatherInfo::Temperature5_high, "20"},
    };
    for (const auto& [field, value] : expected)
        EXPECT_EQ(r.get()->*field, value);
    // The cache copy holds the reply as plain-ASCII JSON.
    const std::string cached = kav::testing::ReadFileText(f.CacheFile());
    // The doubled backslashes search for the literal escape text. With single ones the compiler
    // would turn them into the characters themselves, which is what the next check requires to be
    // absent.
    EXPECT_NE(cached.find("\\u5317\\u98ce"), std::string::npos);
    EXPECT_EQ(cached.find("北风"), std::string::npos);
}

// Fields are filled in reading order with no rollback: whatever was read before the bad value
// stays, and whatever comes after it remains empty.
TEST(WeatherFetch, ReplyOfAnotherShapeKeepsWhatWasFilled) {
    Fixture f;
    // The temperature is a JSON number here and a string in the sample reply; both forms must end
    // as text with the degree sign. An empty "wind" object gives empty text and does not stop the
    // filling.
    f.server.SetReply(kPath, 200, R"({"realtime": {"wind": {}, "weather": {"temperature": 5, "info": "Sunny"},
        "dataUptime": "not a number"}, "pm25": {"aqi": 99}})");
    const PWeatherInfo r = f.Lookup();
    EXPECT_EQ(r->Temperature, "5℃");
    EXPECT_EQ(r->Wind, "");
    EXPECT_EQ(r->Icon, "0");
    EXPECT_EQ(r->UpdateDate, "");
    EXPECT_EQ(r->environment_aqi, "");  // filling stopped at the unreadable time
}

// A clock whose monotonic time moves on by one second each time it is read, so that a request to
// a peer that never answers runs into its time-out after a few reads.
class SteppingClock final : public kav::win::Clock {
  public:
    WallTime Now() const override { return WallTime{}; }
    // Reading the clock is what moves it, hence the mutable counter in a const method. The first
    // read gives 1 s, the second 2 s, and so on.
    std::chrono::steady_clock::time_point Steady() const override {
        reads_ += 1;
        return std::chrono::steady_clock::time_point{} + std::chrono::seconds(reads_);
    }
    // Returns at once, so waiting costs no real time; only reads of Steady() bring a deadline
    // nearer.
    bool SleepFor(Duration, std::stop_token) override { return true; }
    bool WaitFor(std::unique_lock<std::mutex>&, std::condition_variable_any&, Duration,
                 const std::function<bool()>& ready, std::stop_token) override {
        return ready();
    }
    int reads() const { return reads_; }

  private:
    mutable int reads_ = 0;
};

TEST(WeatherHttp, SilentPeerEndsInTheTimeOut) {
    QTcpServer silent;  // accepts in the kernel's backlog and never answers
    // Port 0 lets the system pick a free port, which serverPort() then supplies for the URL.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    SteppingClock clock;
    // A marker text, so that a getter that cleared or partly filled the output before failing
    // would be caught.
    std::string body = "untouched";
    const std::string url = "http://127.0.0.1:" + std::to_string(silent.serverPort()) + "/v4/1.json";
    EXPECT_FALSE(HttpGet(url, body, false, clock, 10s));
    EXPECT_EQ(body, "untouched");
    // At one second per read, a 10 s limit is used up after about ten reads; 15 leaves some slack
    // but still catches a loop that ignores the limit.
    EXPECT_LE(clock.reads(), 15);
}

TEST(WeatherHttp, RefusesAddressesOtherThanPlainHttp) {
    kav::win::ManualClock clock;
    // Two foreign schemes, a text that is no URL, and an http URL without a host. The manual clock
    // is never advanced, so refusal must not depend on a time-out.
    for (const char* url : {"https://127.0.0.1/x", "ftp://127.0.0.1/x", "not a url", "http:///nohost"}) {
        std::string body;
        EXPECT_FALSE(HttpGet(url, body, false, clock, 1s)) << url;
    }
}

TEST(WeatherTimes, TextForms) {
    // Unix seconds are shown at UTC+8, so 0 reads 08:00. Sixteen hours later it is midnight there,
    // and the text form then drops the time and keeps the date alone.
    EXPECT_EQ(DateTimeText(UnixSecondsToDateTime(0)), "1970-01-01 08:00:00");
    EXPECT_EQ(DateTimeText(UnixSecondsToDateTime(86400)), "1970-01-02 08:00:00");
    EXPECT_EQ(DateTimeText(UnixSecondsToDateTime(16 * 3600)), "1970-01-02");
    kav::win::ManualClock clock{kav::win::Clock::WallTime{} + std::chrono::seconds(1709632800)};
    TPlayWeatherList list(1, testdata::kChinaList, testdata::kInternationalList, {}, clock);
    // With the clock at 10:00:00 the distance counts in both directions: 299 s before or after is
    // fresh, 300 s is stale. Text that cannot be read as a time counts as stale, which leads to a
    // new fetch rather than a record that never refreshes.
    const std::pair<const char*, bool> stale[] = {{"2024-03-05 10:00:00", false},
                                                  {"2024-03-05 09:55:01", false},
                                                  {"2024-03-05 09:55:00", true},
                                                  {"2024-03-05 10:04:59", false},
                                                  {"2024-03-05 10:05:00", true},
                                                  {"", true},
                                                  {"garbage", true}};
    for (const auto& [text, expected] : stale)
        EXPECT_EQ(list.checkweatherupdate("x", text), expected) << text;
}

}  // namespace
}  // namespace kav::model
