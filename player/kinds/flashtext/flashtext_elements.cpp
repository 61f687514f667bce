/*
 * Joins the flash text kind to the model's element factory and states its add-area item. The
 * captions are catalog keys, so a change of their wording must be matched in the catalog. No tool
 * bar button is named.
 */
#include "player/kinds/flashtext/flashtext_area_kind.h"

#include "platform/win/gettext.h"
#include "player/model/flashtext/flash_text_element.h"

namespace kav::kinds {

void FlashTextAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterFlashTextKind(factory);
}

void FlashTextAreaKind::RegisterAddAreaItems(AddAreaItems& items) {
    items.Add({.areaType = kav::model::kFlashTextAreaType,
               .menuName = "AddFlashText1",
               .menuCaption = kav::win::N_("Add Vodiv Aver Window"),
               .popupName = "VodivAverWindow1",
               .popupCaption = kav::win::N_("Vodiv Aver Window")});
}

}  // namespace kav::kinds
