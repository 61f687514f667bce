#include "player/kinds/database/database_area_kind.h"

#include "player/model/database/database_element.h"

namespace kav::kinds {

void DatabaseAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterDatabaseKind(factory);
}

}  // namespace kav::kinds
