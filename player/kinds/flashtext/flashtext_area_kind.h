#pragma once
// The flash text area kind: its element kinds, the controllers that play its areas and its property frames.
// The program joins it through its line in player/mainwindow/kinds/area_kinds_table.h.
#include "player/kinds/registry/area_kind.h"

namespace kav::kinds {

struct FlashTextAreaKind {
    static void RegisterElements(kav::model::ElementFactory& factory);  // flashtext_elements.cpp
    static void RegisterAddAreaItems(AddAreaItems& items);              // flashtext_elements.cpp
    static void RegisterControllers(
        kav::controllers::ControllerFactory& factory);      // flashtext_controllers.cpp
    static void RegisterFramePages(AreaFramePages& pages);  // flashtext_frame_page.cpp
};

}  // namespace kav::kinds
