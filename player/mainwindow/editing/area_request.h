#pragma once
// The area creation request the main window sends to a screen's renderer (messages 2025, 2084 and
// 2085, the request's address in wParam), and the renderer-side creation of the area it asks for.
#include <cstdint>
#include <string>

namespace kav::model {
class TPlayD3DBillList;
class TElementContainer;
}  // namespace kav::model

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

// Creates the area `request` asks for and appends it to `program`: the kind's type string, the
// request's name, its geometry or, when all 0, half the screen (a subtitle 32 pixels high, a vertical
// subtitle 32 pixels wide) at the first diagonal position in steps of 8 that no area starts at; the
// single-element kinds get their first element. Returns the area, or nullptr for an unknown kind.
kav::model::TElementContainer* CreateRequestedArea(kav::model::TPlayD3DBillList& program,
                                                   const TPasteAreaMsg& request, int32_t screenWidth,
                                                   int32_t screenHeight, int32_t ownerHandle);

}  // namespace kav::mainwindow
