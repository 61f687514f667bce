#pragma once
// The VCD/DVD area kind: numbered and named for the editor, but its areas make no elements, no
// controller plays them and no frame edits them. The program joins it through its line in
// player/mainwindow/kinds/area_kinds_table.h.
#include "player/kinds/registry/area_kind.h"

namespace kav::kinds {

struct VcdAreaKind : NoControllers, NoFramePages {
    static void RegisterElements(kav::model::ElementFactory& factory);  // vcd_elements.cpp
    static void RegisterAddAreaItems(AddAreaItems& items);              // vcd_elements.cpp
};

}  // namespace kav::kinds
