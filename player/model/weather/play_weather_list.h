#pragma once
// The program's weather source: the China and international city lists, the table that turns a
// weather description into an icon number, and one weather record per city, fetched from the
// weather service and fetched again once it is 5 or more minutes old.
#include <QDateTime>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/clock.h"
#include "player/model/weather/http_get.h"
#include "player/model/weather/weather_info.h"

namespace pugi {
class xml_document;
}

namespace kav::model {

// Base addresses of the two weather services (plain http, no trailing slash), from the [Weather]
// keys of the settings file. An empty address is a service that is not configured: nothing is
// asked of it.
struct WeatherServiceHosts {
    std::string first;
    std::string second;
};

// How long one request may take before it counts as failed.
inline constexpr std::chrono::milliseconds kWeatherRequestTimeout{10000};

// The 100 icon names indexed by icon number; unused numbers are empty.
const std::vector<std::string>& WeatherIconNames();

// `cString` with every character except "-" and the digits removed; full-width digits and minus signs
// count as the plain ones.
std::string getdigitstr(std::string_view cString);

// The date-time text form: "yyyy-mm-dd hh:nn:ss", the time left out at exactly midnight.
std::string DateTimeText(const QDateTime& when);
// 1970-01-01 08:00:00 plus `seconds`, whatever the computer's time zone.
QDateTime UnixSecondsToDateTime(int64_t seconds);

class TPlayWeatherList {
  public:
    // The lists from the built-in resources "weather_c" and "weather_f" (type "file"); throws
    // std::runtime_error when one is missing or not XML.
    explicit TPlayWeatherList(int32_t Lanid, WeatherServiceHosts hosts = {},
                              const kav::win::Clock& clock = kav::win::SystemClock(), HttpGetter getter = {});
    // The lists from the given XML texts.
    TPlayWeatherList(int32_t Lanid, std::string_view chinaXml, std::string_view internationalXml,
                     WeatherServiceHosts hosts, const kav::win::Clock& clock, HttpGetter getter = {});
    ~TPlayWeatherList();
    TPlayWeatherList(const TPlayWeatherList&) = delete;
    TPlayWeatherList& operator=(const TPlayWeatherList&) = delete;

    int32_t Languageid() const { return F_Languageid; }
    // True when the service of the weather element (the second) has an address.
    bool ServiceConfigured() const { return !hosts_.second.empty(); }

    // City lists: list names, province names (each once), a province's district names, and the
    // cities of every province's first district of that name ("name=id" with `useid`).
    std::vector<std::string> getCountryListCount() const;
    std::vector<std::string> getProvinceListCount(int32_t Areacountryid,
                                                  std::string_view Areacityname = {}) const;
    std::vector<std::string> getDistrictListCount(int32_t Areacountryid, std::string_view Provincename) const;
    std::vector<std::string> getCityListCount(int32_t Areacountryid, std::string_view Districtname,
                                              bool useid) const;

    // The icon number of a weather description as text ("" when no translated name equals it).
    std::string getweathericon(std::string_view wname) const;

    void ClearWeatherInfoList() { F_WeatherInfoList.clear(); }
    const std::vector<PWeatherInfo>& WeatherInfoList() const { return F_WeatherInfoList; }
    bool CheckWeatherInfoValid(const TWeatherInfo*) const { return true; }

    // True when `updatetime` is 5 or more whole minutes away from now (either way), or unreadable.
    bool checkweatherupdate(std::string_view ACity, std::string_view updatetime) const;

    // Fetches the second service's reply for the record's city id into the record.
    void GetWeather_ID_360(TWeatherInfo& AWeatherInfo);
    // A copy of the city's record, fetched first when it is new or stale.
    PWeatherInfo GetWeatherInfo_ID_360(std::string_view ACountry, std::string_view AProvince,
                                       std::string_view ADistrict, std::string_view ACity,
                                       std::string_view ACityID);

    // Parses a second-service reply body into the record (what GetWeather_ID_360 does with a reply).
    void ApplyReply360(TWeatherInfo& AWeatherInfo, const std::string& body);

    // The first service (compressed XML): a failed or refused request leaves the record as it was,
    // and the record's fetch time is never stamped.
    void GetWeather_ID(TWeatherInfo& AWeatherInfo);
    PWeatherInfo GetWeatherInfo_ID(std::string_view ACountry, std::string_view AProvince,
                                   std::string_view ADistrict, std::string_view ACity,
                                   std::string_view ACityID);
    // As GetWeatherInfo_ID, finding the record by city name; a new record has no city id.
    PWeatherInfo GetWeatherInfo(std::string_view ACountry, std::string_view AProvince,
                                std::string_view ADistrict, std::string_view ACity);
    // Parses a first-service reply (XML text) into the record (what GetWeather_ID does with a reply).
    void ApplyReplyXml(TWeatherInfo& AWeatherInfo, const std::string& xml);

  private:
    PWeatherInfo Lookup(std::string_view ACountry, std::string_view AProvince, std::string_view ADistrict,
                        std::string_view ACity, std::string_view ACityID, bool byName,
                        void (TPlayWeatherList::*fetch)(TWeatherInfo&));
    const pugi::xml_document& Document(int32_t Areacountryid) const;
    std::string NowText() const;

    std::unique_ptr<pugi::xml_document> F_XmlDocument_CN;
    std::unique_ptr<pugi::xml_document> F_XmlDocument_IN;
    int32_t F_Languageid = 0;
    std::vector<PWeatherInfo> F_WeatherInfoList;
    WeatherServiceHosts hosts_;
    const kav::win::Clock& clock_;
    HttpGetter getter_;
};

// True for a city id that may appear in a request and a file name: 1 to 32 letters, digits,
// "_" or "-".
bool IsSafeCityId(std::string_view id);

}  // namespace kav::model
