#pragma once
// What the play and edit code knows of an element kind by its type string alone, even where an area
// has no element yet: its number and name, how its content compares, which side files its elements
// keep, what its area shows in the editor and how a new area of the kind starts. Each kind gives its
// own record where it registers; nothing else keeps facts about a kind by its type string.
#include <cstdint>
#include <string>
#include <vector>

namespace kav::model {

class TElement;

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

// Which members of a stored area's elements name files (what moves with a project to another folder).
enum class FileReferences : int32_t {
    EachElement,      // each element's "Element_RealName" and "Element_BkPicName"
    FirstBackground,  // the first element's "Element_BkPicName" only
    None,             // no member names a file
};

struct ElementKindTraits {
    // Number of the kind in play records and previews (1..17 for the program's kinds); the editor uses
    // it as the area kind code (tree image of an area node, tag of the add-area commands).
    uint8_t number = kNoKindNumber;
    // Catalog key of the kind's name in the editor (its add-area button, the names of new areas);
    // a string literal marked with N_().
    const char* displayName = "";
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
    // Extension of each element's content file in the "temp" folder; empty: none.
    std::string contentExtension = {};
    // Extensions of each element's preview files in the "caches" folder; a kind whose preview
    // depends on its content lists every candidate.
    std::vector<std::string> previewExtensions = {};
    // The area shows what its elements make and they name no media file: such an area without
    // elements is not loaded, and its elements are not looked for as lost files.
    bool selfContained = false;
    FileReferences fileReferences = FileReferences::EachElement;
    // The kind's text runs top to bottom (in the editor its area's name too).
    bool verticalText = false;
    // Loading a project drops the kind's elements whose "Element_RealName" names a file that is gone.
    bool dropsLostElements = true;
    // A copy area may show an area of the kind.
    bool copySource = true;
    // Gives an element the user just added its starting texts (a timer's units, a clock's label, an art
    // text's words) in the interface language; null: the kind's own defaults stand.
    void (*newElementTexts)(TElement& element) = nullptr;

    // A new area starts with one element (named firstElementName) that is made with the area.
    bool SingleElement() const { return !firstElementName.empty(); }
    // The starting texts of `element`, just made for an area the user added.
    void GiveNewElementTexts(TElement& element) const {
        if (newElementTexts) newElementTexts(element);
    }
};

}  // namespace kav::model
