#pragma once
// The timer area kind (played by the date and time controller): its element kinds, the controllers that play
// its areas and its property frames. The program joins it through its line in
// player/mainwindow/kinds/area_kinds_table.h.
#include "player/kinds/registry/area_kind.h"

namespace kav::kinds {

struct TimerAreaKind {
    static void RegisterElements(kav::model::ElementFactory& factory);              // timer_elements.cpp
    static void RegisterAddAreaItems(AddAreaItems& items);                          // timer_elements.cpp
    static void RegisterControllers(kav::controllers::ControllerFactory& factory);  // timer_controllers.cpp
    static void RegisterFramePages(AreaFramePages& pages);                          // timer_frame_page.cpp
};

}  // namespace kav::kinds
