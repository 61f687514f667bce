/*
 * Joins the two single-line text types, across and down, to the program's model and menus. One
 * call registers their shared element kind, and each type then states its own add-area item.
 */
#include "player/kinds/singleline/singleline_area_kind.h"

#include "platform/win/gettext.h"
#include "player/model/singleline/single_line_element.h"

namespace kav::kinds {

void SingleLineAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterSingleLineKind(factory);
}

void SingleLineAreaKind::RegisterAddAreaItems(AddAreaItems& items) {
    items.Add({.areaType = kav::model::kSingleLineAreaType,
               .menuName = "AddSubtitle1",
               .menuCaption = kav::win::N_("Add Subtitle Window"),
               .popupName = "SubtitleWindow1",
               .popupCaption = kav::win::N_("Subtitle Window"),
               .toolButton = "Ttb_singletxt"});
    // The vertical type names no toolButton, so it is added from the menus only, unlike the
    // horizontal one above.
    items.Add({.areaType = kav::model::kVerticalLineAreaType,
               .menuName = "AddVSubtitle1",
               .menuCaption = kav::win::N_("Add Vertical Subtitle Window"),
               .popupName = "VerticalSubtitleWindow1",
               .popupCaption = kav::win::N_("Vertical Subtitle Window")});
}

}  // namespace kav::kinds
