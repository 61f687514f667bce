/*
 * Joins the copy area kind to the model's element factory and states its add-area item. The item
 * sets needsSelection, because a copy area needs something to copy from, and it leaves toolButton
 * empty, so the tool bar offers none.
 */
#include "player/kinds/copyarea/copyarea_area_kind.h"

#include "platform/win/gettext.h"
#include "player/model/copy/copy_area_element.h"

namespace kav::kinds {

void CopyAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterCopyAreaKind(factory);
}

void CopyAreaKind::RegisterAddAreaItems(AddAreaItems& items) {
    items.Add({.areaType = kav::model::kCopyAreaType,
               .menuName = "AddCopyArea1",
               .menuCaption = kav::win::N_("Add CopyArea Window"),
               .popupName = "CopyAreaWindow1",
               .popupCaption = kav::win::N_("CopyArea Window"),
               .needsSelection = true});
}

}  // namespace kav::kinds
