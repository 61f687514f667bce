#include "player/kinds/cell/cell_area_kind.h"

#include "player/model/cell/cell_element.h"

namespace kav::kinds {

void CellAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterCellKind(factory);
}

}  // namespace kav::kinds
