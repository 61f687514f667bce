/*
 * Registers the picture-and-text controller for cell areas, the same registration call the media
 * kind makes.
 */
#include "player/kinds/cell/cell_area_kind.h"

#include "player/controllers/pictext/mctrl_pictext.h"

namespace kav::kinds {

void CellAreaKind::RegisterControllers(kav::controllers::ControllerFactory& factory) {
    kav::controllers::RegisterPicTextController(factory);
}

}  // namespace kav::kinds
