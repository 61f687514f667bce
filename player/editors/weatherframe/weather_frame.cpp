/*
 * Applies the edits of the weather form to one weather element and keeps a view of lists and
 * selections for the form to display. addcontent must come first: it fills the country and
 * transition lists, binds the area's first element and derives the view from it. After that an
 * edit method checks its input, writes the element, updates the view where needed and reports
 * through Notify; transition, speed and hold edits stay silent. Without a bound element the edits
 * change nothing. Region edits run down a chain in which each list is requested by the name
 * selected one level above.
 */
#include "player/editors/weatherframe/weather_frame.h"

#include <algorithm>
#include <exception>

#include "player/foundation/shared/transition_list.h"
#include "player/model/core/app_context.h"
#include "player/model/core/element_container.h"
#include "player/model/weather/play_weather_list.h"
#include "player/model/weather/weather_element.h"

namespace kav::editors::weatherframe {

namespace elementframe = kav::editors::elementframe;
using kav::model::TMWeather;

namespace {

// The entry `index` of `list`, or nothing when it is out of range.
std::string At(const std::vector<std::string>& list, int index) {
    // An index of -1, the mark for no selection, gives an empty name instead of reading outside
    // the list.
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)]
                                                               : std::string();
}

// `index` when `list` has it, else the first entry (or -1 for an empty list).
int Selectable(const std::vector<std::string>& list, int index) {
    // A stored index may no longer fit its list: 7 in a list of three entries becomes 0, and an
    // empty list gives -1.
    if (list.empty()) return -1;
    return index >= 0 && index < static_cast<int>(list.size()) ? index : 0;
}

}  // namespace

// Only exact patterns count. Today with the first three days is ThreeDays, and with all five it is
// FiveDays; adding just the fourth day to ThreeDays gives Unmatched, as does any pattern with
// today off.
DayMode DayModeOf(const TMWeather& w) {
    const bool next3 = w.FShow_mode_First && w.FShow_mode_Second && w.FShow_mode_Third;
    const bool last2 = w.FShow_mode_Fourth || w.FShow_mode_Fifth;
    const bool bothLast = w.FShow_mode_Fourth && w.FShow_mode_Fifth;
    if (!w.FShow_mode_Today) return DayMode::Unmatched;
    if (!w.FShow_mode_First && !w.FShow_mode_Second && !w.FShow_mode_Third && !last2) return DayMode::Today;
    if (next3 && !last2) return DayMode::ThreeDays;
    if (next3 && bothLast) return DayMode::FiveDays;
    return DayMode::Unmatched;
}

// background_ is built from host_.choosePicture, so host_ has to stay declared before it in the
// class; members are initialised in declaration order.
WeatherFrame::WeatherFrame(elementframe::ElementFrameHost host, Source source)
    : host_(std::move(host)),
      source_(std::move(source)),
      background_(host_.choosePicture, [this] { backgroundpic(); }) {}

std::string WeatherFrame::Tr(const std::string& text) const {
    return kav::editors::framebase::Translated(host_.translate, text);
}

// Asked again at each use rather than kept, so a replaced source is picked up. The result can be
// null and callers check for it.
kav::model::TPlayWeatherList* WeatherFrame::Weather() const {
    return source_ ? source_() : kav::model::CurrentAppContext().WeatherSource();
}

// addcity is set even when no country was found, so later bindings do not ask again. In that case
// country keeps its -1.
void WeatherFrame::addcountry() {
    kav::model::TPlayWeatherList* weather = Weather();
    view_.countries = weather ? weather->getCountryListCount() : std::vector<std::string>{};
    if (!view_.countries.empty()) {
        view_.country = 0;
        view_.chinaControls = true;
    }
    addcity = true;
}

// The position in this list is the direction stored in the element. With 28 transitions, 24 are
// copied to indexes 1 to 24 after "Random", and the two movements land on 25 and 26, which is what
// kFirstContinuousMove relies on. Taking the smaller of count and vector size keeps the loop
// inside the vector; with four or fewer transitions it copies none.
void WeatherFrame::addstuntlist() {
    view_.stunts = {Tr("Random")};
    const auto& list = kav::foundation::SharedTransitionList();
    // All but the last four transitions, then the two continuous movements.
    const int n = std::min<int>(list.TransitionCount, static_cast<int>(list.transitions.size()));
    for (int i = 0; i < n - 4; ++i)
        view_.stunts.push_back(Tr(list.transitions[static_cast<size_t>(i)].TransitionName));
    view_.stunts.push_back(Tr("Continuous moving left"));
    view_.stunts.push_back(Tr("Continuous moving upward"));
    view_.direction = 0;
    addstunt = true;
}

void WeatherFrame::Retranslate() {
    if (addcity) {
        // The list keeps its length, so the selected country's index stays valid.
        kav::model::TPlayWeatherList* weather = Weather();
        view_.countries = weather ? weather->getCountryListCount() : std::vector<std::string>{};
    }
    if (addstunt) {
        // addstuntlist resets the direction to 0, so the selection is saved around the rebuild.
        const int direction = view_.direction;
        addstuntlist();
        view_.direction = direction;
    }
}

// Binding order matters: the lists are filled first because the stored indexes are checked against
// them, and the report goes last, when element and view agree.
void WeatherFrame::addcontent(kav::model::TElementContainer* area) {
    if (!addcity) addcountry();
    if (!addstunt) addstuntlist();
    area_ = area;
    // Cleared before the early returns, so a failed binding leaves no pointer into the previous
    // area and later edits are ignored.
    Fweather = nullptr;
    if (!area_) return;
    if (area_->ElementList.empty()) {
        if (kav::model::TElement* made =
                area_->AddItem("天气1", kav::model::kWeatherAreaType, area_->ECuniqulid(), ""))
            made->SetFileName(made->ElementName);
    }
    // AddItem may have produced nothing, so the list is tested again before front() is used.
    if (area_->ElementList.empty()) return;
    // An element of another kind gives null here, and the frame stays unbound.
    Fweather = dynamic_cast<TMWeather*>(area_->ElementList.front().element.get());
    if (!Fweather) return;
    auto& w = *Fweather;
    try {
        w.FRealFileName = w.SettingsFilePath().string();
    } catch (const std::exception&) {
        // An id that is no GUID names no file of its own.
        w.FRealFileName.clear();
    }
    // Both guards are closed on a new binding; font name, font size and colour edits are dropped
    // until the form opens them for its own call.
    benter = false;
    Colorenter = false;
    area_->SetSelElementName(w.Uniqulid());
    elementframe::InstalledOrFallback(w.FMFont, host_.fontInstalled);
    background_.Bind(&w.Background);
    background_.ApplyKindWhenOn();

    // The region lists from the stored indexes.
    kav::model::TPlayWeatherList* weather = Weather();
    // The corrected indexes go to the view only. The element keeps its stored values until a
    // region edit writes them.
    view_.country = Selectable(view_.countries, w.FCountry);
    view_.chinaControls = view_.country == kChinaList;
    // Each request needs the name chosen one level up, so provinces, districts and cities must be
    // handled in this order.
    view_.provinces = weather
                          ? weather->getProvinceListCount(view_.country, At(view_.countries, view_.country))
                          : std::vector<std::string>{};
    view_.province = Selectable(view_.provinces, w.FProvince);
    view_.districts = weather
                          ? weather->getDistrictListCount(view_.country, At(view_.provinces, view_.province))
                          : std::vector<std::string>{};
    view_.district = Selectable(view_.districts, w.FDistrict);
    view_.cities = weather
                       ? weather->getCityListCount(view_.country, At(view_.districts, view_.district), false)
                       : std::vector<std::string>{};
    view_.city = Selectable(view_.cities, w.FCity);

    // A combination without a mode leaves the box at the mode it showed before.
    if (const DayMode mode = DayModeOf(w); mode != DayMode::Unmatched) view_.dayMode = mode;
    view_.advancedEnabled = w.FShow_today_Environment;
    // The list holds at least "Random" and the two movements, so the upper bound is never below 0.
    // With 27 entries a stored 40 is shown as 26.
    view_.direction = std::clamp<int>(w.Direction(), 0, static_cast<int>(view_.stunts.size()) - 1);
    ShowTransition();
    // A set bimage_change silences this one binding and is then used up, so a caller has to set it
    // again for the next.
    if (!bimage_change) Notify();
    bimage_change = false;
}

void WeatherFrame::Notify() {
    if (Fweather && host_.updateareaproper) host_.updateareaproper(false, false);
}

void WeatherFrame::backgroundpic() {
    // The second argument is true here, unlike in Notify, which tells the host that a background
    // edit is being reported.
    if (Fweather && host_.updateareaproper) host_.updateareaproper(false, true);
}

// --- region cascade

void WeatherFrame::Cascade(int level) {
    kav::model::TPlayWeatherList* weather = Weather();
    if (!weather) return;
    // The levels run on into each other: 1 refills provinces, districts and cities, 2 the last
    // two, and 3 the cities alone.
    if (level <= 1) {
        view_.provinces = weather->getProvinceListCount(view_.country, At(view_.countries, view_.country));
        view_.province = view_.provinces.empty() ? -1 : 0;
        // The lower lists are emptied before the early return, so an empty province list cannot
        // leave districts and cities of the former country behind.
        view_.districts.clear(), view_.cities.clear();
        view_.district = view_.city = -1;
        if (view_.province < 0) return;
    }
    if (level <= 2) {
        view_.districts = weather->getDistrictListCount(view_.country, At(view_.provinces, view_.province));
        view_.district = view_.districts.empty() ? -1 : 0;
        view_.cities.clear();
        view_.city = -1;
        if (view_.district < 0) return;
    }
    view_.cities = weather->getCityListCount(view_.country, At(view_.districts, view_.district), false);
    view_.city = view_.cities.empty() ? -1 : 0;
}

// Writes the four indexes together because a cascade also moves the levels below the edited one;
// an empty list is stored as -1. The caller must have checked Fweather.
void WeatherFrame::StoreRegion() {
    Fweather->FCountry = view_.country;
    Fweather->FProvince = view_.province;
    Fweather->FDistrict = view_.district;
    Fweather->FCity = view_.city;
}

void WeatherFrame::CountryChange(int index) {
    if (!Fweather || index < 0 || index >= static_cast<int>(view_.countries.size())) return;
    // The view is changed before the cascade, which reads the new selection from it.
    view_.country = index;
    Cascade(1);
    StoreRegion();
    view_.chinaControls = index == kChinaList;
    Notify();
}

void WeatherFrame::ProvinceChange(int index) {
    if (!Fweather || index < 0 || index >= static_cast<int>(view_.provinces.size())) return;
    view_.province = index;
    Cascade(2);
    StoreRegion();
    Notify();
}

void WeatherFrame::DistrictChange(int index) {
    if (!Fweather || index < 0 || index >= static_cast<int>(view_.districts.size())) return;
    view_.district = index;
    Cascade(3);
    StoreRegion();
    Notify();
}

void WeatherFrame::CityChange(int index) {
    if (!Fweather || index < 0 || index >= static_cast<int>(view_.cities.size())) return;
    view_.city = index;
    Fweather->FCity = index;
    // The name is stored beside the index; the other three region edits store indexes only.
    Fweather->FShow_today_City_str = view_.cities[static_cast<size_t>(index)];
    Notify();
}

// --- text and look

void WeatherFrame::ShowStyleChange(int index) {
    if (!Fweather || index < 0 || index > 1) return;
    Fweather->FShowMultLine = index;
    Notify();
}

void WeatherFrame::IconSizeChange(int index) {
    if (!Fweather || index < 0 || index > 4) return;
    Fweather->FShowIconId = index;
    Notify();
}

void WeatherFrame::FontNameChange(const std::string& family) {
    if (!Fweather || !benter || family.empty()) return;
    Fweather->FMFont.name = family;
    Notify();
}

int WeatherFrame::FontSizeChange(int size) {
    // The size is worked out before the guard, so the caller gets a value to display even when
    // nothing is stored.
    const int shown = elementframe::FontSize(size);
    if (!Fweather || !benter) return shown;
    Fweather->FMFont.size = shown;
    Notify();
    return shown;
}

void WeatherFrame::FontStyleChange(bool bold, bool italic, bool underline) {
    if (!Fweather) return;
    Fweather->FMFont.bold = bold;
    Fweather->FMFont.italic = italic;
    Fweather->FMFont.underline = underline;
    Notify();
}

void WeatherFrame::TextColourChange(int32_t bgr) {
    if (!Fweather || !Colorenter) return;
    // Closing the guard here lets one colour through for each time it is opened.
    Colorenter = false;
    Fweather->FMFont.color = bgr;
    Notify();
}

void WeatherFrame::AlignChange(int align) {
    if (!Fweather || align < 0 || align > 2) return;
    Fweather->FShowalign = align;
    Notify();
}

// --- transition

void WeatherFrame::ShowTransition() {
    // Reads view_.direction, which must be set first: 24 still has a hold time, 25 has none.
    view_.continuous = view_.direction >= kFirstContinuousMove;
}

void WeatherFrame::DirectionChange(int index) {
    if (!Fweather || index < 0 || index >= static_cast<int>(view_.stunts.size())) return;
    Fweather->SetDirection(index);
    view_.direction = index;
    ShowTransition();
}

void WeatherFrame::SpeedChange(int index) {
    if (!Fweather || index < 0) return;
    Fweather->SetSpeed(index);
}

void WeatherFrame::HoldChange(int halfSeconds) {
    if (!Fweather) return;
    // The value counts half seconds, so the limits are 0.5 and 2500 seconds.
    Fweather->SetInterval(std::clamp(halfSeconds, 1, 5000));
}

// --- days and items

void WeatherFrame::DayModeChange(int index) {
    if (!Fweather || index < 0 || index > 2) return;
    auto& w = *Fweather;
    const auto mode = static_cast<DayMode>(index);
    const bool three = mode != DayMode::Today;
    const bool five = mode == DayMode::FiveDays;
    // All six flags are written, so DayModeOf reads back the same mode. ThreeDays sets four of
    // them: today and the three days after it.
    w.FShow_mode_Today = true;
    w.FShow_mode_First = w.FShow_mode_Second = w.FShow_mode_Third = three;
    w.FShow_mode_Fourth = w.FShow_mode_Fifth = five;
    view_.dayMode = mode;
    Notify();
}

void WeatherFrame::ItemCheck(WeatherItem item, bool on) {
    if (!Fweather) return;
    auto& w = *Fweather;
    switch (item) {
        case WeatherItem::City:
            w.FShow_today_City = on;
            break;
        case WeatherItem::Weather:
            w.FShow_today_Weather = on;
            break;
        case WeatherItem::Icons:
            w.FShow_today_Weathericons = on;
            break;
        case WeatherItem::Temperature:
            w.FShow_today_Temperature = on;
            break;
        case WeatherItem::Humidity:
            w.FShow_today_Humidity = on;
            break;
        case WeatherItem::Wind:
            w.FShow_today_Wind = on;
            break;
        case WeatherItem::Pressure:
            w.FShow_today_Pressure = on;
            break;
        case WeatherItem::AirQuality:
            w.FShow_today_Environment = on;
            // Ticking the box turns three details on, so it does not come back with none after the
            // last one was unticked. Unticking leaves the detail flags as they are.
            if (on) w.FShow_env_aqi = w.FShow_env_pm25 = w.FShow_env_quality = true;
            view_.advancedEnabled = on;
            break;
    }
    Notify();
}

// Returns a pointer into the bound element, so callers must test Fweather first. A tag outside the
// enum gives null.
bool* WeatherFrame::AirFlag(AirDetail detail) const {
    auto& w = *Fweather;
    switch (detail) {
        case AirDetail::Quality:
            return &w.FShow_env_quality;
        case AirDetail::Aqi:
            return &w.FShow_env_aqi;
        case AirDetail::Pm25:
            return &w.FShow_env_pm25;
        case AirDetail::MajorPollutants:
            return &w.FShow_env_MajorPollutants;
        case AirDetail::O3:
            return &w.FShow_env_o3;
        case AirDetail::Co:
            return &w.FShow_env_co;
        case AirDetail::Pm10:
            return &w.FShow_env_pm10;
        case AirDetail::So2:
            return &w.FShow_env_so2;
        case AirDetail::No2:
            return &w.FShow_env_no2;
    }
    return nullptr;
}

bool* WeatherFrame::IndexFlag(WeatherIndex index) const {
    auto& w = *Fweather;
    // The order must follow the WeatherIndex values, since the value is the position: Umbrella, 9,
    // picks FShowYS and Ultraviolet, 11, picks FShowZWX.
    bool* flags[] = {&w.FShowCL, &w.FShowCO, &w.FShowCT, &w.FShowGM, &w.FShowLS, &w.FShowLY,
                     &w.FShowXC, &w.FShowYD, &w.FShowYH, &w.FShowYS, &w.FShowMG, &w.FShowZWX};
    // A negative value becomes a huge unsigned one, so the single comparison rejects both ends.
    const auto i = static_cast<size_t>(index);
    return i < std::size(flags) ? flags[i] : nullptr;
}

bool WeatherFrame::AirDetailShown(AirDetail detail) const {
    const bool* flag = Fweather ? AirFlag(detail) : nullptr;
    return flag && *flag;
}

void WeatherFrame::AirDetailToggle(AirDetail detail) {
    if (!Fweather || detail == AirDetail::MajorPollutants) return;  // that item has no action
    bool* flag = AirFlag(detail);
    if (!flag) return;
    *flag = !*flag;
    const auto& w = *Fweather;
    const bool any = w.FShow_env_quality || w.FShow_env_aqi || w.FShow_env_pm25 ||
                     w.FShow_env_MajorPollutants || w.FShow_env_o3 || w.FShow_env_co || w.FShow_env_pm10 ||
                     w.FShow_env_so2 || w.FShow_env_no2;
    // ItemCheck clears the box, disables the "Advanced" button and reports by itself, so either
    // branch sends exactly one report.
    if (!any)
        ItemCheck(WeatherItem::AirQuality, false);
    else
        Notify();
}

bool WeatherFrame::IndexShown(WeatherIndex index) const {
    const bool* flag = Fweather ? IndexFlag(index) : nullptr;
    return flag && *flag;
}

void WeatherFrame::IndexToggle(WeatherIndex index) {
    bool* flag = Fweather ? IndexFlag(index) : nullptr;
    if (!flag) return;
    *flag = !*flag;
    Notify();
}

}  // namespace kav::editors::weatherframe
