#include "player/kinds/weather/weather_area_kind.h"

#include "player/model/weather/weather_element.h"

namespace kav::kinds {

void WeatherAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterWeatherKind(factory);
}

}  // namespace kav::kinds
