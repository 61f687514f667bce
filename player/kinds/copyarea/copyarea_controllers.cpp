/*
 * Passes the factory on to the copy area controller's own registration, the kind's whole
 * controller layer.
 */
#include "player/kinds/copyarea/copyarea_area_kind.h"

#include "player/controllers/copyarea/mctrl_copyarea.h"

namespace kav::kinds {

void CopyAreaKind::RegisterControllers(kav::controllers::ControllerFactory& factory) {
    kav::controllers::RegisterCopyareaController(factory);
}

}  // namespace kav::kinds
