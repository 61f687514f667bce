#pragma once
// The multi-line text area kind: its element kinds, the controllers that play its areas and its property
// frames. The program joins it through its line in player/mainwindow/kinds/area_kinds_table.h.
#include "player/kinds/registry/area_kind.h"

namespace kav::kinds {

struct TextAreaKind {
    static void RegisterElements(kav::model::ElementFactory& factory);              // text_elements.cpp
    static void RegisterAddAreaItems(AddAreaItems& items);                          // text_elements.cpp
    static void RegisterControllers(kav::controllers::ControllerFactory& factory);  // text_controllers.cpp
    static void RegisterFramePages(AreaFramePages& pages);                          // text_frame_page.cpp
};

}  // namespace kav::kinds
