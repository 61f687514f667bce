/*
 * Passes the factory on to the flash text controller's own registration, the kind's whole
 * controller layer.
 */
#include "player/kinds/flashtext/flashtext_area_kind.h"

#include "player/controllers/flashtext/mctrl_flashtext.h"

namespace kav::kinds {

void FlashTextAreaKind::RegisterControllers(kav::controllers::ControllerFactory& factory) {
    kav::controllers::RegisterFlashTextController(factory);
}

}  // namespace kav::kinds
