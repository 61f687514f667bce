#pragma once
// What the play and edit code knows of an element kind by its type string alone, even where an area
// has no element yet: its number, how its content compares, what its area shows in the editor and
// how a new area of the kind starts. Each kind gives its own record where it registers.
#include <cstdint>
#include <string>

namespace kav::model {

// The number of a type string that no kind numbered.
inline constexpr uint8_t kNoKindNumber = 255;

// What an area of the kind shows on the edit canvas.
enum class AreaPicture : int32_t {
    None,      // no picture at all
    AreaName,  // the area's name only
    Element,   // the selected element's own picture (the area's name without an element)
};

// What the edit canvas does with a picture an editor drew for the area (a database table).
enum class DrawnPicture : int32_t {
    Ignored,         // the area keeps its picture
    OverBackground,  // keyed on black over the selected element's background
    ElementPreview,  // the kind draws itself: its element's preview instead
    AreaName,        // the area's name
};

struct ElementKindTraits {
    // Number of the kind in play records and previews (1..17 for the program's kinds).
    uint8_t number = kNoKindNumber;
    // The content lives in per-element files: areas with equal files count as equal content.
    bool contentInFiles = false;
    AreaPicture picture = AreaPicture::None;
    // The kind's preview layer takes the element's background (else the layer's own stays).
    bool ownBackground = false;
    // The kind's editors send their page through the preview pipe.
    bool takesEditorPage = false;
    DrawnPicture drawnPicture = DrawnPicture::Ignored;
    // Size of a new area (0: half the screen's width or height).
    int32_t newAreaWidth = 0;
    int32_t newAreaHeight = 0;
    // Name of the one element a new area starts with; empty: none.
    std::string firstElementName = {};
};

}  // namespace kav::model
