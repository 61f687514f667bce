/*
 * Builds the text the weather element shows, from the selected place, the fetched record and the
 * display switches. getweathertext resolves four list positions into names and a city id, asks the
 * weather source for the record, then appends today's lines followed by up to five day lines.
 * Along the way it sets FIocnName, which the renderer reads afterwards to load the icon. The small
 * helpers check positions and word the weather, weekday and wind parts.
 */
#include <stdexcept>

#include "platform/win/gettext.h"
#include "player/foundation/shared/date_formats.h"
#include "player/model/core/app_context.h"
#include "player/model/weather/play_weather_list.h"
#include "player/model/weather/weather_element.h"

namespace kav::model {

namespace {

constexpr const char* kCrlf = "\r\n";

// The result refers into the list, so a caller passing a temporary list must copy the string
// within the same statement, as getweathertext does. The sign is tested before the cast, since a
// negative position would turn into a huge index.
const std::string& Pick(const std::vector<std::string>& list, int32_t position, const char* what) {
    if (position < 0 || static_cast<size_t>(position) >= list.size())
        throw std::out_of_range(std::string("weather ") + what + " position " + std::to_string(position) +
                                " outside its list");
    return list[static_cast<size_t>(position)];
}

// The search resumes behind the inserted text, so a replacement that contains the searched string
// is not replaced again. The searched string must not be empty, or the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// Equal texts appear once; "晴" and "多云" become "晴转多云".
std::string TMWeather::getdaynightweather(const std::string& day, const std::string& night) {
    return day == night ? day : day + "转" + night;
}

// QDate counts Monday as 1 and Sunday as 7, so Monday reads index 0 and Sunday index 6. The date
// must be valid, as an invalid one has day 0.
std::string TMWeather::getweekname(const QDate& date) {
    static const char* const names[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    return names[(date.dayOfWeek() - 1) % 7];
}

std::string TMWeather::getwindbytime(const std::string& sunrise, const std::string& sunset,
                                     const std::string& dayWind, const std::string& nightWind) const {
    // Sunrise matters only by being present; the choice itself rests on sunset. With a sunset of
    // 18:00, the night wind is taken at 18:30 and the day wind at 18:00 sharp.
    if (sunrise.empty() || sunset.empty()) return {};
    const QTime sunsetTime = kav::foundation::TextToDateTime(sunset).time();
    return Now().time() > sunsetTime ? nightWind : dayWind;
}

std::string TMWeather::getweathertext() {
    // Cleared before anything can return or throw, so the icon of an earlier record is not drawn
    // beside a new text.
    FIocnName.clear();
    TPlayWeatherList* source = CurrentAppContext().WeatherSource();
    if (source == nullptr) throw std::logic_error("the weather source has not been created");
    // Without a service there is no weather to show: the area says so instead of empty lines.
    if (!source->ServiceConfigured()) return kav::win::_("No weather service configured");

    // The order is fixed: each list is requested with the name picked from the one before it. A
    // stored position that no longer fits its list ends in an exception from Pick.
    const std::string country = Pick(source->getCountryListCount(), FCountry, "list");
    const std::string province = Pick(source->getProvinceListCount(FCountry, country), FProvince, "province");
    const std::string district =
        Pick(source->getDistrictListCount(FCountry, province), FDistrict, "district");
    const std::string entry = Pick(source->getCityListCount(FCountry, district, true), FCity, "city");
    // A city entry has the form name=id and is split at the first equals sign. Without one, substr
    // takes the whole entry as the name and the id stays empty.
    const size_t eq = entry.find('=');
    const std::string city = entry.substr(0, eq);
    const std::string cityId = eq == std::string::npos ? std::string() : entry.substr(eq + 1);

    const PWeatherInfo info = source->GetWeatherInfo_ID_360(country, province, district, city, cityId);
    // A missing record becomes an empty one, so the enabled lines still appear with their labels
    // but without values. The copy also has to outlive the references that the tables below hold
    // into it.
    const TWeatherInfo w = info ? *info : TWeatherInfo{};
    // The icon name joins the record's icon and the chosen icon set: "3" with FShowIconId 2 gives
    // "3_2".
    if (!w.Icon.empty()) FIocnName = w.Icon + "_" + std::to_string(FShowIconId);

    std::string text;
    if (FShow_mode_Today) {
        if (FShow_today_City) text += w.City + kCrlf;
        if (FShow_today_Weather) text += FShow_today_Weather_str + w.Weather + kCrlf;
        if (FShow_today_Temperature) text += FShow_today_Temperature_str + w.Temperature + kCrlf;
        if (FShow_today_Pressure) text += FShow_today_Pressure_str + w.pressure + kCrlf;
        if (FShow_today_Humidity) text += FShow_today_Humidity_str + w.Shidu + "%" + kCrlf;
        if (FShow_today_Wind) text += FShow_today_Wind_str + w.Wind + (FCountry != 0 ? "风" : "") + kCrlf;
        if (FShow_today_Environment && FCountry == 0) {
            const std::tuple<bool, const std::string&, const std::string&> items[] = {
                {FShow_env_quality, FShow_env_quality_str, w.environment_quality},
                {FShow_env_aqi, FShow_env_aqi_str, w.environment_aqi},
                {FShow_env_pm25, FShow_env_pm25_str, w.environment_pm25},
                {FShow_env_MajorPollutants, FShow_env_MajorPollutants_str, w.environment_MajorPollutants},
                {FShow_env_o3, FShow_env_o3_str, w.environment_o3},
                {FShow_env_pm10, FShow_env_pm10_str, w.environment_pm10},
                {FShow_env_so2, FShow_env_so2_str, w.environment_so2},
                {FShow_env_no2, FShow_env_no2_str, w.environment_no2}};
            // The air quality items share one line, separated by spaces. The line break follows
            // even when no item is switched on, which leaves a blank line.
            for (const auto& [shown, label, value] : items)
                if (shown) text += label + value + " ";
            text += kCrlf;
        }
        if (FShow_today_index && FCountry == 0) {
            const std::tuple<bool, const std::string&, const std::string&> items[] = {
                {FShowCT, FShowCT_str, w.DressingIndex},   {FShowGM, FShowGM_str, w.GanmaoIndex},
                {FShowXC, FShowXC_str, w.XicheIndex},      {FShowYD, FShowYD_str, w.YundongIndex},
                {FShowYS, FShowYS_str, w.YusanIndex},      {FShowMG, FShowMG_str, w.GuominIndex},
                {FShowZWX, FShowZWX_str, w.ZiwaixianIndex}};
            // Unlike the air quality items, each index gets a line of its own, so none switched on
            // adds nothing.
            for (const auto& [shown, label, value] : items)
                if (shown) text += label + value + kCrlf;
        }
    }

    struct Day {
        bool shown;
        const std::string &sunrise, &sunset, &weatherDay, &weatherNight, &low, &high, &windDay, &windNight;
    };
    const Day days[5] = {{FShow_mode_First, w.day1_Sunrise, w.day1_Sunset, w.Weather1_day, w.Weather1_night,
                          w.Temperature1_low, w.Temperature1_high, w.Wind1_day, w.Wind1_night},
                         {FShow_mode_Second, w.day2_Sunrise, w.day2_Sunset, w.Weather2_day, w.Weather2_night,
                          w.Temperature2_low, w.Temperature2_high, w.Wind2_day, w.Wind2_night},
                         {FShow_mode_Third, w.day3_Sunrise, w.day3_Sunset, w.Weather3_day, w.Weather3_night,
                          w.Temperature3_low, w.Temperature3_high, w.Wind3_day, w.Wind3_night},
                         {FShow_mode_Fourth, w.day4_Sunrise, w.day4_Sunset, w.Weather4_day, w.Weather4_night,
                          w.Temperature4_low, w.Temperature4_high, w.Wind4_day, w.Wind4_night},
                         {FShow_mode_Fifth, w.day5_Sunrise, w.day5_Sunset, w.Weather5_day, w.Weather5_night,
                          w.Temperature5_low, w.Temperature5_high, w.Wind5_day, w.Wind5_night}};
    // Read once, so that the five dates stay consecutive even if midnight passes during the loop.
    const QDateTime now = Now();
    for (int n = 1; n <= 5; ++n) {
        const Day& d = days[n - 1];
        if (!d.shown) continue;
        const QDateTime when = now.addSecs(static_cast<qint64>(n - 1) * 24 * 3600);
        if (FShow_othertoday_Datetime) text += when.toString("MM-dd").toStdString() + " ";
        if (FShow_othertoday_Week)
            text += (n == 1 ? "今天" : n == 2 ? "明天" : getweekname(when.date())) + " ";
        // Only the first day is left out when either half is empty; later days are added as they
        // are.
        if (FShow_othertoday_Weather && (n != 1 || (!d.weatherDay.empty() && !d.weatherNight.empty())))
            text += getdaynightweather(d.weatherDay, d.weatherNight) + " ";
        if (FShow_othertoday_Temperature && !d.low.empty() && !d.high.empty())
            text += d.low + "/" + d.high + "℃" + " ";
        if (FShow_othertoday_Wind) text += getwindbytime(d.sunrise, d.sunset, d.windDay, d.windNight) + " ";
        // The fifth day closes the text without a break. If it is hidden, the break after an
        // earlier day stays at the end, where the renderer's line split drops it.
        if (n < 5) text += kCrlf;
    }

    // In single-line mode "A\r\nB\r\n" becomes "A B ", which the renderer can use as one
    // paragraph.
    if (FShowMultLine == 0) text = ReplaceAll(std::move(text), kCrlf, " ");
    // With nothing switched on, the element shows FFileName, so it does not come out blank.
    if (text.empty()) text = FFileName;
    return text;
}

}  // namespace kav::model
