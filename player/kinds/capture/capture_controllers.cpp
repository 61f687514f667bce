/*
 * Passes the caller's factory on to RegisterVideocapController, which registers the controller for
 * capture areas.
 */
#include "player/kinds/capture/capture_area_kind.h"

#include "player/controllers/capture/mctrl_videocap.h"

namespace kav::kinds {

void CaptureAreaKind::RegisterControllers(kav::controllers::ControllerFactory& factory) {
    kav::controllers::RegisterVideocapController(factory);
}

}  // namespace kav::kinds
