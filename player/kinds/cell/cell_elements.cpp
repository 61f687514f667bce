/*
 * Joins the cell table kind to the model's element factory and states its add-area item. The item
 * names a menu entry and a pop-up entry but leaves toolButton empty, so it gets no tool bar
 * button.
 */
#include "player/kinds/cell/cell_area_kind.h"

#include "platform/win/gettext.h"
#include "player/model/cell/cell_element.h"

namespace kav::kinds {

void CellAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterCellKind(factory);
}

void CellAreaKind::RegisterAddAreaItems(AddAreaItems& items) {
    items.Add({.areaType = kav::model::kCellAreaType,
               .menuName = "AddTable1",
               .menuCaption = kav::win::N_("Add Table Window"),
               .popupName = "TableWindow1",
               .popupCaption = kav::win::N_("Table Window")});
}

}  // namespace kav::kinds
