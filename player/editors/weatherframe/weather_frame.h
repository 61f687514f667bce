#pragma once
// TframWeather's logic: the weather element of a "weather" area (the city through four cascading
// lists of the program's weather source, line mode, icon size, font and alignment, the transition
// with its speed and hold, the shown days and items, the air-quality details and weather indexes),
// its background, and the reports to the main window.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "player/editors/elementframe/element_frame.h"

namespace kav::model {
class TElementContainer;
class TMWeather;
class TPlayWeatherList;
}  // namespace kav::model

namespace kav::editors::weatherframe {

// The day modes of "cmb_wmode"; Unmatched is a combination none of them gives.
enum class DayMode : int32_t { Unmatched = -1, Today = 0, ThreeDays = 1, FiveDays = 2 };
// The item check boxes.
enum class WeatherItem : int32_t { City, Weather, Icons, Temperature, Humidity, Wind, Pressure, AirQuality };
// The air-quality menu's items by tag.
enum class AirDetail : int32_t {
    Quality = 1,
    Aqi = 2,
    Pm25 = 3,
    MajorPollutants = 4,
    O3 = 5,
    Co = 6,
    Pm10 = 7,
    So2 = 8,
    No2 = 9
};
// The weather-index menu's items by tag.
enum class WeatherIndex : int32_t {
    MorningExercise = 0,
    Comfort = 1,
    Clothing = 2,
    Cold = 3,
    AirDrying = 4,
    Tourism = 5,
    CarWashing = 6,
    Motion = 7,
    Dating = 8,
    Umbrella = 9,
    Allergy = 10,
    Ultraviolet = 11
};

// Transitions from this index on are continuous movements without a hold time.
inline constexpr int kFirstContinuousMove = 25;
// The country list whose cities have air quality and weather indexes.
inline constexpr int kChinaList = 0;

// The day mode of the six day flags (today, then the following five days).
DayMode DayModeOf(const kav::model::TMWeather& weather);

struct WeatherFrameView {
    std::vector<std::string> countries, provinces, districts, cities;
    int country = -1, province = -1, district = -1, city = -1;
    bool chinaControls = false;  // "Air Quality", "Advanced" and "Weather Index" shown
    bool advancedEnabled = false;
    std::vector<std::string> stunts;  // the transition list, built once
    int direction = 0;
    bool continuous = false;  // the "1"-"8" speed list shown and the hold box disabled
    DayMode dayMode = DayMode::Today;
};

class WeatherFrame {
  public:
    using Source = std::function<kav::model::TPlayWeatherList*()>;
    // `source` gives the program's weather source (the installed context's when unset).
    explicit WeatherFrame(kav::editors::elementframe::ElementFrameHost host, Source source = {});
    WeatherFrame(const WeatherFrame&) = delete;
    WeatherFrame& operator=(const WeatherFrame&) = delete;

    // Fills the country and transition lists once, binds the area, creating its weather element
    // when it has none, and fills the view.
    void addcontent(kav::model::TElementContainer* area);
    kav::model::TMWeather* Element() const { return Fweather; }
    const WeatherFrameView& View() const { return view_; }
    kav::editors::elementframe::BackgroundGroup& Background() { return background_; }
    // A language switch: the country and transition lists, once filled, in the current language; the
    // selected entries stay.
    void Retranslate();

    // The region cascade.
    void CountryChange(int index);
    void ProvinceChange(int index);
    void DistrictChange(int index);
    void CityChange(int index);

    void ShowStyleChange(int index);
    void IconSizeChange(int index);
    // Only while benter; the size edit returns what it shows.
    void FontNameChange(const std::string& family);
    int FontSizeChange(int size);
    void FontStyleChange(bool bold, bool italic, bool underline);
    void TextColourChange(int32_t bgr);  // only while Colorenter
    void AlignChange(int align);
    // Transition, speed and hold send no notification.
    void DirectionChange(int index);
    void SpeedChange(int index);
    void HoldChange(int halfSeconds);
    void DayModeChange(int index);
    void ItemCheck(WeatherItem item, bool on);
    // The menus toggle an item's mark.
    bool AirDetailShown(AirDetail detail) const;
    void AirDetailToggle(AirDetail detail);
    bool IndexShown(WeatherIndex index) const;
    void IndexToggle(WeatherIndex index);

    // The background changed: the area's pages are rebuilt.
    void backgroundpic();

    // --- guards and flags of the binding (UI thread)
    bool addcity = false;   // the country list is filled
    bool addstunt = false;  // the transition list is filled
    bool benter = false;
    bool Colorenter = false;
    bool bimage_change = false;

  private:
    void addcountry();
    void addstuntlist();
    // Refills the lists below `level` (1 provinces, 2 districts, 3 cities) and selects their first
    // entries; an empty list stops the refill with index -1.
    void Cascade(int level);
    void StoreRegion();
    void ShowTransition();
    bool* AirFlag(AirDetail detail) const;
    bool* IndexFlag(WeatherIndex index) const;
    void Notify();
    std::string Tr(const std::string& text) const;
    kav::model::TPlayWeatherList* Weather() const;

    // --- UI thread only
    kav::editors::elementframe::ElementFrameHost host_;
    Source source_;
    kav::model::TElementContainer* area_ = nullptr;  // borrowed
    kav::model::TMWeather* Fweather = nullptr;       // element 0 of the area, owned by it
    WeatherFrameView view_;
    kav::editors::elementframe::BackgroundGroup background_;
};

}  // namespace kav::editors::weatherframe
