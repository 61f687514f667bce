/*
 * Fetches weather from an XML service and fills the same records as the JSON path. GetWeather_ID
 * downloads the reply, and ApplyReplyXml parses it, checks its depth, packs it into JSON and reads
 * the fields by path. A request that fails, or a reply that cannot be used, leaves the record as
 * it was. The current weather is finally taken from the first forecast day, by the time of day, so
 * that step depends on the forecast loop before it.
 */
#include <pugixml.hpp>

#include <QDateTime>
#include <chrono>
#include <set>

#include "platform/win/atomic_file.h"
#include "player/model/core/app_context.h"
#include "player/model/weather/play_weather_list.h"
#include "player/model/weather/reply_path.h"

namespace kav::model {

namespace {

using Reply = nlohmann::ordered_json;

// Real replies nest a few levels; packing recurses per level, so deeper documents are refused.
constexpr size_t kMaxReplyDepth = 64;

// True when no element lies deeper than `limit` below `root`; walks without recursion.
bool DepthWithin(const pugi::xml_node& root, size_t limit) {
    // Children of `root` are at depth 1. Text nodes count as a level as well: with a limit of 2,
    // <a><b>t</b></a> is refused, because the text lies at depth 3.
    size_t depth = 0;
    pugi::xml_node node = root.first_child();
    if (node) depth = 1;
    // An empty tree skips the loop and passes; otherwise the walk ends when the climb below
    // arrives back at `root`.
    while (node && node != root) {
        if (depth > limit) return false;
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            ++depth;
            continue;
        }
        // Climbs from a finished branch to the nearest node with a sibling still to visit,
        // lowering the depth once per parent so that it stays in step with `node`.
        while (node != root && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node != root) node = node.next_sibling();
    }
    return true;
}

// Packed XML to JSON: child elements become members, elements holding only text become text
// members, repeated elements become arrays; attributes are dropped.
Reply Packed(const pugi::xml_node& element) {
    // Decides the shape before anything is built: one child element is enough to make an object,
    // and text standing beside child elements is then dropped.
    bool hasChildElements = false;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
        hasChildElements = hasChildElements || child.type() == pugi::node_element;
    // An element with no content becomes an empty string, not null.
    if (!hasChildElements) return element.text().as_string();
    Reply object = Reply::object();
    // Names whose member has already been turned into an array, which tells a second occurrence
    // from later ones.
    std::set<std::string> repeated;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const std::string name = child.name();
        Reply value = Packed(child);
        if (!object.contains(name)) {
            object[name] = std::move(value);
        } else if (repeated.contains(name)) {
            object[name].push_back(std::move(value));
        } else {
            // <w>1</w><w>2</w><w>3</w> goes from "1" to ["1","2"] here, and the third is appended
            // above. A name that occurs once stays a plain value, not an array of one. The old
            // value is moved into `list` first, because the assignment below overwrites its place.
            Reply list = Reply::array({std::move(object[name]), std::move(value)});
            object[name] = std::move(list);
            repeated.insert(name);
        }
    }
    return object;
}

}  // namespace

void TPlayWeatherList::GetWeather_ID(TWeatherInfo& AWeatherInfo) {
    std::string body;
    // Every test here ends in a plain return, so old values survive a failed request, whereas
    // GetWeather_ID_360 clears them. The id is checked before it enters the URL, and ApplyReplyXml
    // later uses it as a file name.
    if (hosts_.first.empty() || !IsSafeCityId(AWeatherInfo.Cityid) ||
        !getter_(hosts_.first + "/WeatherApi?citykey=" + AWeatherInfo.Cityid, body, true))
        return;
    ApplyReplyXml(AWeatherInfo, body);
}

void TPlayWeatherList::ApplyReplyXml(TWeatherInfo& r, const std::string& xml) {
    pugi::xml_document doc;
    // The encoding is fixed to UTF-8, so pugixml does not try to detect one. Comments and
    // processing instructions are not kept by parse_default.
    if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8)) return;
    // Has to come before Packed, whose recursion goes as deep as the document does.
    if (!DepthWithin(doc, kMaxReplyDepth)) return;
    // The root element's own name is lost, so the paths below start at its children. A root
    // holding only text packs to a string and is refused by the next test.
    Reply reply = Packed(doc.document_element());
    if (!reply.is_object() || reply.contains("error")) return;
    // Goes only into the written copy; no field of the record is read from it.
    reply["Lastwritetime"] = NowText();
    try {
        const auto file = CurrentAppContext().TempFolderPath() / (r.Cityid + ".json");
        // dump throws on bytes that are not valid UTF-8, which pugixml lets through; the handler
        // below covers that as well as a failed write.
        kav::win::WriteFileAtomically(file, reply.dump(4, ' ', true));
    } catch (const std::exception&) {
        // The cache copy is never read back; a failed write must not cost the record.
    }
    try {
        // Replaced by the first forecast day's wind further down; this value lasts only if the
        // reading breaks off before then.
        r.Wind = ReplyText(reply, {"fengxiang"}) + ReplyText(reply, {"fengli"});
        r.Temperature = ReplyText(reply, {"wendu"}) + "℃";
        r.Shidu = ReplyText(reply, {"shidu"});
        r.Sunrise = ReplyText(reply, {"sunrise_1"});
        r.Sunset = ReplyText(reply, {"sunset_1"});
        // The order is the data: entry i receives the value of element i of the "zhishu" array, so
        // moving an entry changes which index it gets.
        std::string TWeatherInfo::*const indexes[] = {
            &TWeatherInfo::MorningExerciseIndex, &TWeatherInfo::ComfortIndex,  &TWeatherInfo::DressingIndex,
            &TWeatherInfo::GanmaoIndex,          &TWeatherInfo::LiangsaiIndex, &TWeatherInfo::LvyouIndex,
            &TWeatherInfo::ZiwaixianIndex,       &TWeatherInfo::XicheIndex,    &TWeatherInfo::YundongIndex,
            &TWeatherInfo::YuehuiIndex,          &TWeatherInfo::YusanIndex};
        for (size_t i = 0; i < std::size(indexes); ++i)
            r.*indexes[i] = ReplyText(reply, {"zhishus", "zhishu", i, "value"});
        // Not read from this reply; cleared so that a value left by ApplyReply360 does not remain.
        r.GuominIndex.clear();
        r.environment_suggest = ReplyText(reply, {"environment", "suggest"});
        r.environment_so2 = ReplyText(reply, {"environment", "so2"});
        r.environment_no2 = ReplyText(reply, {"environment", "no2"});
        r.environment_aqi = ReplyText(reply, {"environment", "aqi"});
        r.environment_quality = ReplyText(reply, {"environment", "quality"});
        r.environment_MajorPollutants = ReplyText(reply, {"environment", "MajorPollutants"});
        r.environment_o3 = ReplyText(reply, {"environment", "o3"});
        r.environment_co = ReplyText(reply, {"environment", "co"});
        r.environment_time = ReplyText(reply, {"environment", "time"});
        r.environment_pm25 = ReplyText(reply, {"environment", "pm25"});
        r.environment_pm10 = ReplyText(reply, {"environment", "pm10"});
        r.yesterday = ReplyText(reply, {"yesterday", "date_1"});
        r.yesterday_Temperature_low = ReplyText(reply, {"yesterday", "low_1"});
        r.yesterday_Temperature_high = ReplyText(reply, {"yesterday", "high_1"});
        // Both wind parts are joined without a blank here, while ApplyReply360 puts one between
        // them.
        r.yesterday_Wind_day = ReplyText(reply, {"yesterday", "day_1", "fx_1"}) +
                               ReplyText(reply, {"yesterday", "day_1", "fl_1"});
        r.yesterday_Wind_night = ReplyText(reply, {"yesterday", "night_1", "fx_1"}) +
                                 ReplyText(reply, {"yesterday", "night_1", "fl_1"});
        r.yesterday_weather_day = ReplyText(reply, {"yesterday", "day_1", "type_1"});
        r.yesterday_weather_night = ReplyText(reply, {"yesterday", "night_1", "type_1"});
        // As in ApplyReply360, members are matched by position and share one type, so the macro
        // must list them in this order.
        struct Day {
            std::string TWeatherInfo::*date, TWeatherInfo::*low, TWeatherInfo::*high, TWeatherInfo::*windDay,
                TWeatherInfo::*windNight, TWeatherInfo::*weatherDay, TWeatherInfo::*weatherNight;
        };
#define KAV_XML_DAY(N)                                                                                     \
    Day {                                                                                                  \
        &TWeatherInfo::day##N, &TWeatherInfo::Temperature##N##_low, &TWeatherInfo::Temperature##N##_high,  \
            &TWeatherInfo::Wind##N##_day, &TWeatherInfo::Wind##N##_night, &TWeatherInfo::Weather##N##_day, \
            &TWeatherInfo::Weather##N##_night                                                              \
    }
        const Day days[5] = {KAV_XML_DAY(1), KAV_XML_DAY(2), KAV_XML_DAY(3), KAV_XML_DAY(4), KAV_XML_DAY(5)};
#undef KAV_XML_DAY
        for (size_t k = 0; k < 5; ++k) {
            const Day& d = days[k];
            r.*d.date = ReplyText(reply, {"forecast", "weather", k, "date"});
            // Forecast temperatures go through getdigitstr, while yesterday's are stored as the
            // reply gives them.
            r.*d.low = getdigitstr(ReplyText(reply, {"forecast", "weather", k, "low"}));
            r.*d.high = getdigitstr(ReplyText(reply, {"forecast", "weather", k, "high"}));
            r.*d.windDay = ReplyText(reply, {"forecast", "weather", k, "day", "fengxiang"}) +
                           ReplyText(reply, {"forecast", "weather", k, "day", "fengli"});
            r.*d.windNight = ReplyText(reply, {"forecast", "weather", k, "night", "fengxiang"}) +
                             ReplyText(reply, {"forecast", "weather", k, "night", "fengli"});
            r.*d.weatherDay = ReplyText(reply, {"forecast", "weather", k, "day", "type"});
            r.*d.weatherNight = ReplyText(reply, {"forecast", "weather", k, "night", "type"});
        }
        r.UpdateDate = ReplyText(reply, {"updatetime"});

        const auto secs =
            std::chrono::duration_cast<std::chrono::seconds>(clock_.Now().time_since_epoch()).count();
        // Local time: 18:30:00 already counts as evening, 18:29:59 does not. The hours after
        // midnight count as day again, so at 02:00 the day values are used.
        const bool evening = QDateTime::fromSecsSinceEpoch(secs).time() >= QTime(18, 30);
        // Reads what the loop stored for day 1, so it cannot move above it; Icon in turn needs the
        // Weather chosen here.
        r.Weather = evening ? r.Weather1_night : r.Weather1_day;
        r.Wind = evening ? r.Wind1_night : r.Wind1_day;
        r.Icon = getweathericon(r.Weather);
        r.AirQuality = r.environment_quality + " PM2.5:" + r.environment_pm25 +
                       " PM10:" + r.environment_pm10 + " AQI:" + r.environment_aqi;
    } catch (const std::exception&) {
        // A reply of another shape: the fields filled so far keep their new values.
    }
}

}  // namespace kav::model
