/*
 * Passes the factory on to the clock controller's own registration, the kind's whole controller
 * layer.
 */
#include "player/kinds/clock/clock_area_kind.h"

#include "player/controllers/clock/mctrl_datetime.h"

namespace kav::kinds {

void ClockAreaKind::RegisterControllers(kav::controllers::ControllerFactory& factory) {
    kav::controllers::RegisterClockController(factory);
}

}  // namespace kav::kinds
