#include "player/kinds/timer/timer_area_kind.h"

#include "player/model/timer/timer_element.h"

namespace kav::kinds {

void TimerAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterTimerKind(factory);
}

}  // namespace kav::kinds
