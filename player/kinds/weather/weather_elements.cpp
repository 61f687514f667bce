/*
 * Registers the weather element kind and describes its menu and popup entries for adding an area.
 */
#include "player/kinds/weather/weather_area_kind.h"

#include "platform/win/gettext.h"
#include "player/model/weather/weather_element.h"

namespace kav::kinds {

void WeatherAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterWeatherKind(factory);
}

void WeatherAreaKind::RegisterAddAreaItems(AddAreaItems& items) {
    // No toolButton is named, so that field keeps its default, unlike the text and timer items.
    items.Add({.areaType = kav::model::kWeatherAreaType,
               .menuName = "AddWeather1",
               .menuCaption = kav::win::N_("Add Weather Window"),
               .popupName = "WeatherWindow1",
               .popupCaption = kav::win::N_("Weather Window")});
}

}  // namespace kav::kinds
