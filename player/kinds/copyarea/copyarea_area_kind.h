#pragma once
// The copy area kind (an area that shows a part of another area): its element kinds, the controllers that
// play its areas and its property frames. The program joins it through its line in
// player/mainwindow/kinds/area_kinds_table.h.
#include "player/kinds/registry/area_kind.h"

namespace kav::kinds {

struct CopyAreaKind {
    static void RegisterElements(kav::model::ElementFactory& factory);  // copyarea_elements.cpp
    static void RegisterAddAreaItems(AddAreaItems& items);              // copyarea_elements.cpp
    static void RegisterControllers(
        kav::controllers::ControllerFactory& factory);      // copyarea_controllers.cpp
    static void RegisterFramePages(AreaFramePages& pages);  // copyarea_frame_page.cpp
};

}  // namespace kav::kinds
