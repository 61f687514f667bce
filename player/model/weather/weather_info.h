#pragma once
// One city's weather record: identity, the time of the last fetch attempt and the weather texts
// (current weather, air quality, living indexes, yesterday and five forecast days).
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace kav::model {

// The text fields in record order; the weather fields run from Weather to UpdateDate.
#define KAV_WEATHER_IDENTITY_FIELDS(X) X(Country) X(Province) X(District) X(City) X(Cityid) X(LastUpdatetime)
// clang-format off
#define KAV_WEATHER_DAY_FIELDS(X, N) \
    X(day##N)                        \
    X(day##N##_aqi)                  \
    X(day##N##_Sunrise)              \
    X(day##N##_Sunset)               \
    X(Weather##N##_day)              \
    X(Weather##N##_night)            \
    X(Temperature##N##_low)          \
    X(Temperature##N##_high)         \
    X(Wind##N##_day)                 \
    X(Wind##N##_night)
// clang-format on
// clang-format off
#define KAV_WEATHER_WEATHER_FIELDS(X) \
    X(Weather)                        \
    X(Icon)                           \
    X(Sunrise)                        \
    X(Sunset)                         \
    X(Temperature)                    \
    X(Shidu)                          \
    X(AirQuality)                     \
    X(Wind)                           \
    X(windspeed)                      \
    X(pressure)                       \
    X(environment_suggest)            \
    X(environment_so2)                \
    X(environment_no2)                \
    X(environment_aqi)                \
    X(environment_quality)            \
    X(environment_MajorPollutants)    \
    X(environment_o3)                 \
    X(environment_co)                 \
    X(environment_time)               \
    X(environment_pm25)               \
    X(environment_pm10)               \
    X(MorningExerciseIndex)           \
    X(DressingIndex)                  \
    X(wuranIndex)                     \
    X(ComfortIndex)                   \
    X(GanmaoIndex)                    \
    X(LiangsaiIndex)                  \
    X(LvyouIndex)                     \
    X(ZiwaixianIndex)                 \
    X(XicheIndex)                     \
    X(YundongIndex)                   \
    X(YuehuiIndex)                    \
    X(YusanIndex)                     \
    X(GuominIndex)                    \
    X(yesterday)                      \
    X(yesterday_aqi)                  \
    X(yesterday_Sunrise)              \
    X(yesterday_Sunset)               \
    X(yesterday_weather_day)          \
    X(yesterday_weather_night)        \
    X(yesterday_Temperature_low)      \
    X(yesterday_Temperature_high)     \
    X(yesterday_Wind_day)             \
    X(yesterday_Wind_night)           \
    KAV_WEATHER_DAY_FIELDS(X, 1)      \
    KAV_WEATHER_DAY_FIELDS(X, 2)      \
    KAV_WEATHER_DAY_FIELDS(X, 3)      \
    KAV_WEATHER_DAY_FIELDS(X, 4)      \
    KAV_WEATHER_DAY_FIELDS(X, 5)      \
    X(UpdateDate)
// clang-format on

struct TWeatherInfo {
    int32_t Forein = 0;
#define KAV_WEATHER_DECLARE(name) std::string name;
    KAV_WEATHER_IDENTITY_FIELDS(KAV_WEATHER_DECLARE)
    KAV_WEATHER_WEATHER_FIELDS(KAV_WEATHER_DECLARE)
#undef KAV_WEATHER_DECLARE

    bool operator==(const TWeatherInfo&) const = default;
};

using PWeatherInfo = std::unique_ptr<TWeatherInfo>;

// Pointers to the 95 weather fields from Weather to UpdateDate, in record order.
using WeatherFieldList = std::array<std::string TWeatherInfo::*, 95>;
const WeatherFieldList& WeatherFields();

// Empties every weather field except windspeed and wuranIndex; identity and LastUpdatetime stay.
void nullinfo(TWeatherInfo& AWeatherInfo);
// A new record with City, Cityid, LastUpdatetime and every weather field except windspeed and
// wuranIndex copied; the rest empty. Null for a null record.
PWeatherInfo LoadFormWeatherInfo(const TWeatherInfo* AWeatherInfo);

}  // namespace kav::model
