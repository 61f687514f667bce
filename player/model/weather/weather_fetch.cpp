/*
 * Keeps a list of weather records and refreshes them from a JSON web service. Each public lookup
 * hands its key and a fetch method to Lookup, which finds or adds the record, fetches when it is
 * new or its stamp is five minutes or more away, and returns a copy, so callers get their own
 * object rather than a pointer into the list. GetWeather_ID_360 downloads a reply and
 * ApplyReply360 turns it into fields in place. Reading stops at the first exception, so the order
 * of the assignments decides what an oddly shaped reply still updates.
 */
#include <QDateTime>
#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "common/jsontext/nesting_depth.h"
#include "platform/win/atomic_file.h"
#include "player/foundation/shared/date_formats.h"
#include "player/model/core/app_context.h"
#include "player/model/weather/play_weather_list.h"
#include "player/model/weather/reply_path.h"

namespace kav::model {

namespace {

using Reply = nlohmann::ordered_json;

// The whole text must be consumed, so "12x" throws although stoll alone would return 12. Empty or
// overlong numbers throw from stoll itself; ApplyReply360 catches all of these as std::exception.
int64_t WholeSeconds(const std::string& text) {
    size_t used = 0;
    const long long value = std::stoll(text, &used);
    if (used != text.size()) throw std::invalid_argument("reply: not a whole number");
    return value;
}

}  // namespace

// The id becomes part of a request URL and of a file name in the temp folder, so it may hold only
// 1 to 32 ASCII letters, digits, '_' or '-'. A dot, slash, '?' or non-ASCII byte gives false.
bool IsSafeCityId(std::string_view id) {
    if (id.empty() || id.size() > 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
              c == '-'))
            return false;
    return true;
}

// A time of exactly midnight, milliseconds included, is written as the date alone, so readers of
// this text must accept both forms.
std::string DateTimeText(const QDateTime& when) {
    const QTime t = when.time();
    const bool midnight = t.hour() == 0 && t.minute() == 0 && t.second() == 0 && t.msec() == 0;
    return when.toString(midnight ? "yyyy-MM-dd" : "yyyy-MM-dd HH:mm:ss").toStdString();
}

// The base is 08:00 rather than 00:00, so the result reads as UTC+8 wall time whatever the
// machine's zone; Qt::UTC here only keeps daylight saving out of addSecs. 0 gives 1970-01-01
// 08:00:00, and 57600 (16 hours) gives 1970-01-02 00:00:00, which DateTimeText shortens to the
// date.
QDateTime UnixSecondsToDateTime(int64_t seconds) {
    return QDateTime(QDate(1970, 1, 1), QTime(8, 0), Qt::UTC).addSecs(seconds);
}

// Drops fractions of a second and gives local time, the same reading of the clock that
// checkweatherupdate compares a stamp with.
std::string TPlayWeatherList::NowText() const {
    const auto secs =
        std::chrono::duration_cast<std::chrono::seconds>(clock_.Now().time_since_epoch()).count();
    return DateTimeText(QDateTime::fromSecsSinceEpoch(secs));
}

bool TPlayWeatherList::checkweatherupdate(std::string_view /*ACity*/, std::string_view updatetime) const {
    QDateTime stamp;
    try {
        stamp = kav::foundation::TextToDateTime(updatetime);
    } catch (const std::invalid_argument&) {
        return true;  // never stamped or unreadable: fetch
    }
    const auto secs =
        std::chrono::duration_cast<std::chrono::seconds>(clock_.Now().time_since_epoch()).count();
    // The absolute distance makes a stamp in the future, as after the clock was set back, count as
    // old too instead of blocking fetches until the clock catches up.
    const qint64 apart =
        std::llabs(QDateTime::fromSecsSinceEpoch(secs).toSecsSinceEpoch() - stamp.toSecsSinceEpoch());
    // Integer division: 299 seconds give 4 and the record is kept, 300 give 5 and it is fetched
    // again.
    return apart / 60 >= 5;
}

void TPlayWeatherList::ApplyReply360(TWeatherInfo& r, const std::string& body) {
    // Starts as JSON null, so a reply that is nested too deeply and one that fails to parse both
    // end in the is_object() test below.
    Reply reply;
    try {
        // Writing the cache copy and reading the fields recurse per level: a reply nested deeper
        // than any real one is refused unread.
        if (kav::common::JsonDepthWithin(body)) reply = Reply::parse(body);
    } catch (const Reply::exception&) {
    }
    if (!reply.is_object() || reply.contains("error")) {
        // Unusable or refused: the weather is unknown until the next attempt.
        nullinfo(r);
        // A failed attempt is stamped as well, so checkweatherupdate holds the next one back for
        // five minutes.
        r.LastUpdatetime = NowText();
        return;
    }
    try {
        // Cityid goes into the path unchecked here; GetWeather_ID_360 has already passed it
        // through IsSafeCityId.
        const auto file = CurrentAppContext().TempFolderPath() / (r.Cityid + ".json");
        // The last argument makes dump escape non-ASCII characters, so the file is plain ASCII.
        kav::win::WriteFileAtomically(file, reply.dump(4, ' ', true));
    } catch (const std::exception&) {
        // The cache copy is never read back; a failed write must not cost the record.
    }
    // Stamped before any field is read, so a reply whose shape ends the reading early still counts
    // as fetched.
    r.LastUpdatetime = NowText();
    try {
        r.Wind = ReplyText(reply, {"realtime", "wind", "direct"}) +
                 ReplyText(reply, {"realtime", "wind", "power"});
        r.windspeed = ReplyText(reply, {"realtime", "wind", "windspeed"});
        r.pressure = ReplyText(reply, {"realtime", "pressure"});
        r.Temperature = ReplyText(reply, {"realtime", "weather", "temperature"}) + "℃";
        r.Shidu = ReplyText(reply, {"realtime", "weather", "humidity"});
        r.Weather = ReplyText(reply, {"realtime", "weather", "info"});
        // Derived from the Weather value just stored, so it has to follow that line.
        r.Icon = getweathericon(r.Weather);
        // A dataUptime that is not a whole number throws here, and everything below, forecasts
        // included, then keeps its earlier value.
        r.UpdateDate =
            DateTimeText(UnixSecondsToDateTime(WholeSeconds(ReplyText(reply, {"realtime", "dataUptime"}))));
        // These five are not read from this reply. ApplyReplyXml fills them on records of the same
        // list, so without the clearing its older values would stay beside the new ones.
        r.MorningExerciseIndex.clear();
        r.ComfortIndex.clear();
        r.LiangsaiIndex.clear();
        r.LvyouIndex.clear();
        r.YuehuiIndex.clear();
        r.DressingIndex = ReplyText(reply, {"life", "info", "chuanyi", size_t{0}});
        r.GanmaoIndex = ReplyText(reply, {"life", "info", "ganmao", size_t{0}});
        r.ZiwaixianIndex = ReplyText(reply, {"life", "info", "ziwaixian", size_t{0}});
        r.XicheIndex = ReplyText(reply, {"life", "info", "xiche", size_t{0}});
        r.YundongIndex = ReplyText(reply, {"life", "info", "yundong", size_t{0}});
        r.YusanIndex = ReplyText(reply, {"life", "info", "daisan", size_t{0}});
        r.GuominIndex = ReplyText(reply, {"life", "info", "guomin", size_t{0}});
        r.environment_suggest = ReplyText(reply, {"pm25", "advice"});
        r.environment_so2 = ReplyText(reply, {"pm25", "so2"});
        r.environment_no2 = ReplyText(reply, {"pm25", "no2"});
        r.environment_aqi = ReplyText(reply, {"pm25", "aqi"});
        r.environment_quality = ReplyText(reply, {"pm25", "quality"});
        r.environment_MajorPollutants = ReplyText(reply, {"pm25", "chief"});
        r.environment_o3 = ReplyText(reply, {"pm25", "o3"});
        r.environment_co = ReplyText(reply, {"pm25", "co"});
        r.environment_time = ReplyText(reply, {"pm25", "time"});
        r.environment_pm25 = ReplyText(reply, {"pm25", "pm25"});
        r.environment_pm10 = ReplyText(reply, {"pm25", "pm10"});

        // Pointers to members let one loop fill six days whose fields have separate names. All ten
        // have the same type and are initialised by position, so two swapped entries would compile
        // and silently exchange values.
        struct Block {
            std::string TWeatherInfo::*date, TWeatherInfo::*aqi, TWeatherInfo::*sunrise,
                TWeatherInfo::*sunset, TWeatherInfo::*low, TWeatherInfo::*high, TWeatherInfo::*windDay,
                TWeatherInfo::*windNight, TWeatherInfo::*weatherDay, TWeatherInfo::*weatherNight;
        };
// Pastes the day number into the member names: 1 gives day1, day1_aqi, Temperature1_low, Wind1_day
// and so on, in the member order of Block.
#define KAV_DAY_BLOCK(N)                                                                     \
    Block {                                                                                  \
        &TWeatherInfo::day##N, &TWeatherInfo::day##N##_aqi, &TWeatherInfo::day##N##_Sunrise, \
            &TWeatherInfo::day##N##_Sunset, &TWeatherInfo::Temperature##N##_low,             \
            &TWeatherInfo::Temperature##N##_high, &TWeatherInfo::Wind##N##_day,              \
            &TWeatherInfo::Wind##N##_night, &TWeatherInfo::Weather##N##_day,                 \
            &TWeatherInfo::Weather##N##_night                                                \
    }
        // Position k matches element k of the reply's "weather" array: 0 is yesterday, 1 to 5 are
        // the numbered days.
        const Block blocks[6] = {
            {&TWeatherInfo::yesterday, &TWeatherInfo::yesterday_aqi, &TWeatherInfo::yesterday_Sunrise,
             &TWeatherInfo::yesterday_Sunset, &TWeatherInfo::yesterday_Temperature_low,
             &TWeatherInfo::yesterday_Temperature_high, &TWeatherInfo::yesterday_Wind_day,
             &TWeatherInfo::yesterday_Wind_night, &TWeatherInfo::yesterday_weather_day,
             &TWeatherInfo::yesterday_weather_night},
            KAV_DAY_BLOCK(1),
            KAV_DAY_BLOCK(2),
            KAV_DAY_BLOCK(3),
            KAV_DAY_BLOCK(4),
            KAV_DAY_BLOCK(5)};
#undef KAV_DAY_BLOCK
        for (size_t k = 0; k < 6; ++k) {
            const Block& b = blocks[k];
            r.*b.date = ReplyText(reply, {"weather", k, "date"});
            r.*b.aqi = ReplyText(reply, {"weather", k, "aqi"});
            // The "day" and "night" arrays share one layout: 1 weather, 2 temperature, 3 and 4 the
            // two wind parts, 5 sunrise or sunset. A "day" of ["", "a", "25", "b", "c", "06:10"]
            // gives weatherDay "a", high "25", windDay "b c" and sunrise "06:10"; the low comes
            // from "night".
            r.*b.sunrise = ReplyText(reply, {"weather", k, "info", "day", size_t{5}});
            r.*b.sunset = ReplyText(reply, {"weather", k, "info", "night", size_t{5}});
            r.*b.low = ReplyText(reply, {"weather", k, "info", "night", size_t{2}});
            r.*b.high = ReplyText(reply, {"weather", k, "info", "day", size_t{2}});
            r.*b.windDay = ReplyText(reply, {"weather", k, "info", "day", size_t{3}}) + " " +
                           ReplyText(reply, {"weather", k, "info", "day", size_t{4}});
            r.*b.windNight = ReplyText(reply, {"weather", k, "info", "night", size_t{3}}) + " " +
                             ReplyText(reply, {"weather", k, "info", "night", size_t{4}});
            r.*b.weatherDay = ReplyText(reply, {"weather", k, "info", "day", size_t{1}});
            r.*b.weatherNight = ReplyText(reply, {"weather", k, "info", "night", size_t{1}});
        }
        // Joined from fields stored above, so it must come last. Quality "q", PM2.5 35, PM10 60
        // and AQI 50 give "q PM2.5:35 PM10:60 AQI:50".
        r.AirQuality = r.environment_quality + " PM2.5:" + r.environment_pm25 +
                       " PM10:" + r.environment_pm10 + " AQI:" + r.environment_aqi;
    } catch (const std::exception&) {
        // A reply of another shape: the fields filled so far keep their new values.
    }
}

void TPlayWeatherList::GetWeather_ID_360(TWeatherInfo& AWeatherInfo) {
    std::string body;
    // The order matters: && stops at the first failure, so no request is built from an id that
    // IsSafeCityId refuses.
    const bool ok = ServiceConfigured() && IsSafeCityId(AWeatherInfo.Cityid) &&
                    getter_(hosts_.second + "/v4/" + AWeatherInfo.Cityid + ".json", body, false);
    if (!ok) {
        AWeatherInfo.LastUpdatetime = NowText();
        nullinfo(AWeatherInfo);
        return;
    }
    ApplyReply360(AWeatherInfo, body);
}

PWeatherInfo TPlayWeatherList::Lookup(std::string_view ACountry, std::string_view AProvince,
                                      std::string_view ADistrict, std::string_view ACity,
                                      std::string_view ACityID, bool byName,
                                      void (TPlayWeatherList::*fetch)(TWeatherInfo&)) {
    // The first match wins, by City or by Cityid alone; country, province and district only fill a
    // new record. An old match is refreshed in place before it is copied.
    for (const PWeatherInfo& record : F_WeatherInfoList) {
        if (byName ? record->City != ACity : record->Cityid != ACityID) continue;
        if (checkweatherupdate(ACityID, record->LastUpdatetime)) (this->*fetch)(*record);
        return LoadFormWeatherInfo(record.get());
    }
    auto record = std::make_unique<TWeatherInfo>();
    record->Country = ACountry;
    record->Province = AProvince;
    record->District = ADistrict;
    if (!byName) record->Cityid = ACityID;
    record->City = ACity;
    // Listed before it is fetched, and it stays listed even if the validity check below makes this
    // call return null. The reference remains good when the list grows, because the list holds
    // pointers to the records.
    TWeatherInfo& added = *F_WeatherInfoList.emplace_back(std::move(record));
    (this->*fetch)(added);
    return CheckWeatherInfoValid(&added) ? LoadFormWeatherInfo(&added) : nullptr;
}

PWeatherInfo TPlayWeatherList::GetWeatherInfo_ID_360(std::string_view ACountry, std::string_view AProvince,
                                                     std::string_view ADistrict, std::string_view ACity,
                                                     std::string_view ACityID) {
    return Lookup(ACountry, AProvince, ADistrict, ACity, ACityID, false,
                  &TPlayWeatherList::GetWeather_ID_360);
}

PWeatherInfo TPlayWeatherList::GetWeatherInfo_ID(std::string_view ACountry, std::string_view AProvince,
                                                 std::string_view ADistrict, std::string_view ACity,
                                                 std::string_view ACityID) {
    return Lookup(ACountry, AProvince, ADistrict, ACity, ACityID, false, &TPlayWeatherList::GetWeather_ID);
}

PWeatherInfo TPlayWeatherList::GetWeatherInfo(std::string_view ACountry, std::string_view AProvince,
                                              std::string_view ADistrict, std::string_view ACity) {
    // The empty id takes no part in the match, since byName compares ACity instead.
    return Lookup(ACountry, AProvince, ADistrict, ACity, {}, true, &TPlayWeatherList::GetWeather_ID);
}

}  // namespace kav::model
