#pragma once
// The single-line text area kinds, running across and running down: its element kinds, the controllers that
// play its areas and its property frames. The program joins it through its line in
// player/mainwindow/kinds/area_kinds_table.h.
#include "player/kinds/registry/area_kind.h"

namespace kav::kinds {

struct SingleLineAreaKind {
    static void RegisterElements(kav::model::ElementFactory& factory);  // singleline_elements.cpp
    static void RegisterAddAreaItems(AddAreaItems& items);              // singleline_elements.cpp
    static void RegisterControllers(
        kav::controllers::ControllerFactory& factory);      // singleline_controllers.cpp
    static void RegisterFramePages(AreaFramePages& pages);  // singleline_frame_page.cpp
};

}  // namespace kav::kinds
