/*
 * Registers the picture-and-text controller for media areas, the same registration call the cell
 * kind makes.
 */
#include "player/kinds/media/media_area_kind.h"

#include "player/controllers/pictext/mctrl_pictext.h"

namespace kav::kinds {

void MediaAreaKind::RegisterControllers(kav::controllers::ControllerFactory& factory) {
    kav::controllers::RegisterPicTextController(factory);
}

}  // namespace kav::kinds
