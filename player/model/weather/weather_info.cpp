/*
 * Clears and copies weather records through one table of member pointers built from a field macro,
 * so a field added to that macro is handled here without further edits.
 */
#include "player/model/weather/weather_info.h"

namespace kav::model {

const WeatherFieldList& WeatherFields() {
    static const WeatherFieldList fields = {
#define KAV_WEATHER_POINTER(name) &TWeatherInfo::name,
        KAV_WEATHER_WEATHER_FIELDS(KAV_WEATHER_POINTER)
#undef KAV_WEATHER_POINTER
    };
    return fields;
}

namespace {
// Both clearing and copying skip these two, so nullinfo leaves their old values and a copy holds
// their defaults.
bool KeptOutOfCopies(std::string TWeatherInfo::*field) {
    return field == &TWeatherInfo::windspeed || field == &TWeatherInfo::wuranIndex;
}
}  // namespace

void nullinfo(TWeatherInfo& AWeatherInfo) {
    for (auto field : WeatherFields())
        if (!KeptOutOfCopies(field)) (AWeatherInfo.*field).clear();
}

PWeatherInfo LoadFormWeatherInfo(const TWeatherInfo* AWeatherInfo) {
    if (AWeatherInfo == nullptr) return nullptr;
    auto copy = std::make_unique<TWeatherInfo>();
    copy->City = AWeatherInfo->City;
    copy->Cityid = AWeatherInfo->Cityid;
    copy->LastUpdatetime = AWeatherInfo->LastUpdatetime;
    for (auto field : WeatherFields())
        if (!KeptOutOfCopies(field)) (*copy).*field = AWeatherInfo->*field;
    return copy;
}

}  // namespace kav::model
