#pragma once
// The weather element ("weather"): the weather of one city from the program's weather source, as
// current-weather lines and forecast lines with an optional icon, rendered into a PNG with alpha.
// What it shows and its font live in its settings file ".whjc" in the temp folder.
#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/win/clock.h"
#include "player/foundation/richtext/rich_document.h"
#include "player/model/clock/element_font.h"
#include "player/model/core/element.h"
#include "player/model/core/element_background.h"
#include "player/model/core/element_factory.h"

namespace kav::model {

// The type string of weather areas.
inline constexpr std::string_view kWeatherAreaType = "weather";

class TPlayWeatherList;

class TMWeather : public TElement {
  public:
    explicit TMWeather(const kav::win::Clock& clock = kav::win::SystemClock());
    // The same with the id a project file gives.
    explicit TMWeather(StoredId id, const kav::win::Clock& clock = kav::win::SystemClock());

    void Play() override {}
    QImage GetBitmap(bool onplay) override;
    void SaveElement(std::string& jsonstr) override;
    void SaveElement_compare(std::string& jsonstr) override;
    void ReadElement(const Json& json) override;

    // The settings file: <temp folder>/<unique id>.whjc; throws InvalidIdError unless the id is
    // GUID text.
    std::filesystem::path SettingsFilePath() const;
    // Reads the settings from `wfilename`; a missing file changes nothing. Throws on an unreadable
    // file or one that lacks a member object.
    void readweatherfile(const std::filesystem::path& wfilename);
    // Writes the settings into `wfilename`, keeping members of an existing file that it does not own.
    void saveweatherfile(const std::filesystem::path& wfilename) const;

    // The shown text (lines joined by CRLF in multi-line mode); sets FIocnName. A source without a
    // service address gives the translated "No weather service configured". Throws when there is
    // no weather source or a stored position lies outside its list.
    std::string getweathertext();
    static std::string getdaynightweather(const std::string& day, const std::string& night);
    static std::string getweekname(const QDate& date);
    std::string getwindbytime(const std::string& sunrise, const std::string& sunset,
                              const std::string& dayWind, const std::string& nightWind) const;

    // Renderings (preview at the inner size, play as pages of it); results in Pngstream.
    void getpngbitmap();
    // The edit canvas's preview: a fresh picture at the element's size.
    bool DrawsPreview() const override { return true; }
    QByteArray PreviewPng() override;
    const ElementBackground* PreviewBackground() const override { return &Background; }
    void getplaybitmap();
    QByteArray GetBitmapSteam();

    const QByteArray& Pngstream() const { return fpngstream; }
    const QImage& Pngshowimage() const { return fpngshowimage; }
    const QImage& TextBitmap() const { return FTextBitmap; }
    const QImage& Resultbmp() const { return FResultbmp; }
    int32_t Playingcount() const { return fplaycount; }
    int32_t Lastblank() const { return flastblank; }
    const std::string& IocnName() const { return FIocnName; }
    // Inner size with rotation codes 2 and 3 exchanging width and height.
    QSize InnerSize() const;

    ElementBackground Background;
    int32_t FCountry = 0;
    int32_t FProvince = 0;
    int32_t FDistrict = 0;
    int32_t FCity = 0;
    std::string FRealFileName;
    int32_t FShowalign = 1;
    int32_t FShowMultLine = 1;
    int32_t FShowIconId = 2;
    ElementFont FMFont{"Tahoma", 10, false, false, false, 0xFFFFFF};

    bool FShow_today_City = true, FShow_today_Weather = true, FShow_today_Weathericons = true,
         FShow_today_Temperature = true, FShow_today_Pressure = false, FShow_today_Humidity = true,
         FShow_today_Wind = true, FShow_today_Environment = true, FShow_today_index = true;
    std::string FShow_today_City_str, FShow_today_Weather_str, FShow_today_Temperature_str,
        FShow_today_Pressure_str, FShow_today_Humidity_str, FShow_today_Wind_str, FShow_today_Environment_str;
    bool FShow_mode_Today = true, FShow_mode_First = false, FShow_mode_Second = false,
         FShow_mode_Third = false, FShow_mode_Fourth = false, FShow_mode_Fifth = false,
         FShow_mode_yesterday = false;
    bool FShowCL = false, FShowCO = false, FShowCT = false, FShowGM = false, FShowLS = false, FShowLY = false,
         FShowZWX = false, FShowXC = false, FShowYD = false, FShowYH = false, FShowYS = false,
         FShowMG = false;
    std::string FShowCL_str, FShowCO_str, FShowCT_str, FShowGM_str, FShowLS_str, FShowLY_str, FShowZWX_str,
        FShowXC_str, FShowYD_str, FShowYH_str, FShowYS_str, FShowMG_str;
    bool FShow_env_aqi = false, FShow_env_pm25 = false, FShow_env_quality = true,
         FShow_env_MajorPollutants = false, FShow_env_o3 = false, FShow_env_co = false,
         FShow_env_pm10 = false, FShow_env_so2 = false, FShow_env_no2 = false;
    std::string FShow_env_aqi_str, FShow_env_pm25_str, FShow_env_quality_str, FShow_env_MajorPollutants_str,
        FShow_env_o3_str, FShow_env_co_str, FShow_env_pm10_str, FShow_env_so2_str, FShow_env_no2_str;
    bool FShow_othertoday_Datetime = true, FShow_othertoday_Week = true, FShow_othertoday_Weather = true,
         FShow_othertoday_Weathericons = false, FShow_othertoday_Temperature = true,
         FShow_othertoday_Wind = true;

  private:
    std::string ObjectText(bool compare) const;
    QDateTime Now() const;
    // Text and icon of the current weather, the document laid out and the outputs stored.
    void Render(bool play);

    const kav::win::Clock& clock_;
    std::string FIocnName;
    QImage FTextBitmap;
    QImage FResultbmp;
    QByteArray fshowedstream;
    QImage fpngshowimage;
    QByteArray fpngstream;
    bool fplaying = false;
    int32_t fplaycount = 0;
    int32_t flastblank = 0;
};

// Registers the kind under its area type string "weather".
void RegisterWeatherKind(ElementFactory& factory);

}  // namespace kav::model
