/*
 * Joins the sensor kind to the model's element factory and states its add-area item. The item has
 * an Edit menu entry and a pop-up entry, and with toolButton left empty it has no tool bar button.
 */
#include "player/kinds/sensor/sensor_area_kind.h"

#include "platform/win/gettext.h"
#include "player/model/sensor/sensor_element.h"

namespace kav::kinds {

void SensorAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterSensorKind(factory);
}

void SensorAreaKind::RegisterAddAreaItems(AddAreaItems& items) {
    items.Add({.areaType = kav::model::kSensorAreaType,
               .menuName = "AddSensor1",
               .menuCaption = kav::win::N_("Add Sensor Window"),
               .popupName = "SensorWindow1",
               .popupCaption = kav::win::N_("Sensor Window")});
}

}  // namespace kav::kinds
