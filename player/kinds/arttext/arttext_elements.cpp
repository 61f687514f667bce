/*
 * Registers the art text element with the caller's factory and describes the menu, popup and tool
 * button entries for adding such an area.
 */
#include "player/kinds/arttext/arttext_area_kind.h"

#include "platform/win/gettext.h"
#include "player/model/arttext/art_text_element.h"

namespace kav::kinds {

void ArtTextAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterArtTextKind(factory);
}

void ArtTextAreaKind::RegisterAddAreaItems(AddAreaItems& items) {
    // Designated initialisers must follow the order in which the item's fields are declared.
    items.Add({.areaType = kav::model::kArtTextAreaType,
               .menuName = "AddArtText1",
               .menuCaption = kav::win::N_("Add Art Text Window"),
               .popupName = "ArtTextWindow1",
               .popupCaption = kav::win::N_("Art Text Window"),
               .toolButton = "Ttb_arttext"});
}

}  // namespace kav::kinds
