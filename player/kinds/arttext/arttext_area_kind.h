#pragma once
// The art text area kind: its element kinds, the controllers that play its areas and its property frames.
// The program joins it through its line in player/mainwindow/kinds/area_kinds_table.h.
#include "player/kinds/registry/area_kind.h"

namespace kav::kinds {

struct ArtTextAreaKind {
    static void RegisterElements(kav::model::ElementFactory& factory);              // arttext_elements.cpp
    static void RegisterAddAreaItems(AddAreaItems& items);                          // arttext_elements.cpp
    static void RegisterControllers(kav::controllers::ControllerFactory& factory);  // arttext_controllers.cpp
    static void RegisterFramePages(AreaFramePages& pages);                          // arttext_frame_page.cpp
};

}  // namespace kav::kinds
