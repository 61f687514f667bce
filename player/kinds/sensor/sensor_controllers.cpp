/*
 * Passes the factory on to the sensor controller's own registration, the kind's whole controller
 * layer.
 */
#include "player/kinds/sensor/sensor_area_kind.h"

#include "player/controllers/sensor/mctrl_sensor.h"

namespace kav::kinds {

void SensorAreaKind::RegisterControllers(kav::controllers::ControllerFactory& factory) {
    kav::controllers::RegisterSensorController(factory);
}

}  // namespace kav::kinds
