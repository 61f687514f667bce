#include "player/kinds/clock/clock_area_kind.h"

#include "player/model/clock/datetime_element.h"

namespace kav::kinds {

void ClockAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterClockKind(factory);
}

}  // namespace kav::kinds
