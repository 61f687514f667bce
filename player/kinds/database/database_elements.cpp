/*
 * Joins the database kind to the model's element factory and states its add-area item. The item
 * appears in the Edit menu and the pop-up menu; with toolButton left empty it has no tool bar
 * button.
 */
#include "player/kinds/database/database_area_kind.h"

#include "platform/win/gettext.h"
#include "player/model/database/database_element.h"

namespace kav::kinds {

void DatabaseAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterDatabaseKind(factory);
}

void DatabaseAreaKind::RegisterAddAreaItems(AddAreaItems& items) {
    items.Add({.areaType = kav::model::kDatabaseAreaType,
               .menuName = "AddDatabase1",
               .menuCaption = kav::win::N_("Add Database Window"),
               .popupName = "DatabaseWindow1",
               .popupCaption = kav::win::N_("Database Window")});
}

}  // namespace kav::kinds
