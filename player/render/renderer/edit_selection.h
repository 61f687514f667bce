#pragma once
// What the operator has selected on a screen's edit canvas: the program, its tree node, the area and
// the selection level. The main window and the canvas read and write it; playback resets the level.
#include <cstdint>

namespace kav::model {
class TPlayD3DBillList;
}

namespace kav::render {

struct EditSelection {
    kav::model::TPlayD3DBillList* fselPlay = nullptr;  // the selected program; not owned
    int32_t fCurProjectId = -1;                        // the selected program's tree node data
    int32_t fCurSelTarget = -1;                        // the selected area's position
    int32_t fselareaid = -1;                           // the selected area index
    int32_t fnowselectlevel = 0;                       // 0 screen, 1 program, 2 area
};

}  // namespace kav::render
