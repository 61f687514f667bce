#pragma once
// The weather area kind: its element kinds, the controllers that play its areas and its property frames.
// The program joins it through its line in player/mainwindow/kinds/area_kinds_table.h.
#include "player/kinds/registry/area_kind.h"

namespace kav::kinds {

struct WeatherAreaKind {
    static void RegisterElements(kav::model::ElementFactory& factory);              // weather_elements.cpp
    static void RegisterAddAreaItems(AddAreaItems& items);                          // weather_elements.cpp
    static void RegisterControllers(kav::controllers::ControllerFactory& factory);  // weather_controllers.cpp
    static void RegisterFramePages(AreaFramePages& pages);                          // weather_frame_page.cpp
};

}  // namespace kav::kinds
