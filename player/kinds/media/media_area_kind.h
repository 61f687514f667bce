#pragma once
// The media area kinds (file, video and picture areas share their element class, their controller and their
// frame): its element kinds, the controllers that play its areas and its property frames. The program joins
// it through its line in player/mainwindow/kinds/area_kinds_table.h.
#include "player/kinds/registry/area_kind.h"

namespace kav::kinds {

struct MediaAreaKind {
    static void RegisterElements(kav::model::ElementFactory& factory);              // media_elements.cpp
    static void RegisterAddAreaItems(AddAreaItems& items);                          // media_elements.cpp
    static void RegisterControllers(kav::controllers::ControllerFactory& factory);  // media_controllers.cpp
    static void RegisterFramePages(AreaFramePages& pages);                          // media_frame_page.cpp
};

}  // namespace kav::kinds
