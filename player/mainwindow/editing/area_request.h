#pragma once
// The area creation request the main window sends to a screen's renderer (messages 2025, 2084 and
// 2085, the request's address in wParam), and what it asks of the screen's edit canvas.
#include <cstdint>
#include <string>

#include "player/render/canvas/edit_canvas.h"

namespace kav::mainwindow {

// The new area's identity in the tree.
struct TZonePro {
    std::string Z_PlayName;         // the program node's text
    std::string Z_ElementName;      // the area node's text, the area's name
    std::string Z_ParentPlayuniid;  // the program's FPlayUniqustr
    int32_t Z_iChildIndex = 0;      // the area node's index among its siblings
    int32_t Z_iIndex = 0;           // the area node's data (1-based)
};

struct TPasteAreaMsg {
    int32_t showAreaType = 0;  // kind code
    // Requested geometry; all 0 asks the renderer for its default place and size.
    int32_t showleft = 0;
    int32_t showtop = 0;
    int32_t showwidth = 0;
    int32_t showheight = 0;
    TZonePro showZone;
};

// The canvas's description of the area `request` asks for: at the request's rectangle when `placed`
// (a pasted area), else at the canvas's next slot.
kav::render::canvas::NewArea NewAreaOf(const TPasteAreaMsg& request, bool placed, int32_t ownerHandle);

}  // namespace kav::mainwindow
