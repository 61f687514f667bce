/*
 * Passes the factory on to the database controller's own registration, the kind's whole controller
 * layer.
 */
#include "player/kinds/database/database_area_kind.h"

#include "player/controllers/database/mctrl_database.h"

namespace kav::kinds {

void DatabaseAreaKind::RegisterControllers(kav::controllers::ControllerFactory& factory) {
    kav::controllers::RegisterDatabaseController(factory);
}

}  // namespace kav::kinds
