/*
 * Joins the weather kind to its controller by passing the factory on.
 */
#include "player/kinds/weather/weather_area_kind.h"

#include "player/controllers/weather/mctrl_weather.h"

namespace kav::kinds {

void WeatherAreaKind::RegisterControllers(kav::controllers::ControllerFactory& factory) {
    kav::controllers::RegisterWeatherController(factory);
}

}  // namespace kav::kinds
