/*
 * Joins the timer kind to the clock controller by passing the factory on.
 */
#include "player/kinds/timer/timer_area_kind.h"

#include "player/controllers/clock/mctrl_datetime.h"

namespace kav::kinds {

void TimerAreaKind::RegisterControllers(kav::controllers::ControllerFactory& factory) {
    kav::controllers::RegisterClockController(factory);
}

}  // namespace kav::kinds
