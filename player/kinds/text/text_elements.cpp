/*
 * Registers the multi-line text element kind and describes how the editor offers such an area,
 * through a menu entry, a popup entry and a tool button.
 */
#include "player/kinds/text/text_area_kind.h"

#include "platform/win/gettext.h"
#include "player/model/text/text_element.h"

namespace kav::kinds {

void TextAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterTextKind(factory);
}

void TextAreaKind::RegisterAddAreaItems(AddAreaItems& items) {
    // N_ only marks the captions for translation.
    items.Add({.areaType = kav::model::kTextAreaType,
               .menuName = "AddText1",
               .menuCaption = kav::win::N_("Add Text Window"),
               .popupName = "TextWindow1",
               .popupCaption = kav::win::N_("Text Window"),
               .toolButton = "Ttb_txt"});
}

}  // namespace kav::kinds
