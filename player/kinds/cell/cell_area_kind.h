#pragma once
// The cell table area kind (played by the picture-and-text controller): its element kinds, the controllers
// that play its areas and its property frames. The program joins it through its line in
// player/mainwindow/kinds/area_kinds_table.h.
#include "player/kinds/registry/area_kind.h"

namespace kav::kinds {

struct CellAreaKind {
    static void RegisterElements(kav::model::ElementFactory& factory);              // cell_elements.cpp
    static void RegisterAddAreaItems(AddAreaItems& items);                          // cell_elements.cpp
    static void RegisterControllers(kav::controllers::ControllerFactory& factory);  // cell_controllers.cpp
    static void RegisterFramePages(AreaFramePages& pages);                          // cell_frame_page.cpp
};

}  // namespace kav::kinds
