#pragma once
// The temperature and humidity area kind: its element kinds, the controllers that play its areas and its
// property frames. The program joins it through its line in player/mainwindow/kinds/area_kinds_table.h.
#include "player/kinds/registry/area_kind.h"

namespace kav::kinds {

struct SensorAreaKind {
    static void RegisterElements(kav::model::ElementFactory& factory);              // sensor_elements.cpp
    static void RegisterAddAreaItems(AddAreaItems& items);                          // sensor_elements.cpp
    static void RegisterControllers(kav::controllers::ControllerFactory& factory);  // sensor_controllers.cpp
    static void RegisterFramePages(AreaFramePages& pages);                          // sensor_frame_page.cpp
};

}  // namespace kav::kinds
