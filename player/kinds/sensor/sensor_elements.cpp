#include "player/kinds/sensor/sensor_area_kind.h"

#include "player/model/sensor/sensor_element.h"

namespace kav::kinds {

void SensorAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterSensorKind(factory);
}

}  // namespace kav::kinds
