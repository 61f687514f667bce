/*
 * Joins the clock kind to the model's element factory and states how the user adds a clock area.
 * The single item covers the Edit menu, the pop-up menu and the tool bar, since menuName,
 * popupName and toolButton are all filled.
 */
#include "player/kinds/clock/clock_area_kind.h"

#include "platform/win/gettext.h"
#include "player/model/clock/datetime_element.h"

namespace kav::kinds {

void ClockAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterClockKind(factory);
}

void ClockAreaKind::RegisterAddAreaItems(AddAreaItems& items) {
    items.Add({.areaType = kav::model::kClockAreaType,
               .menuName = "AddDateTime1",
               .menuCaption = kav::win::N_("Add Date Time Window"),
               .popupName = "DateTimeWindow1",
               .popupCaption = kav::win::N_("Date Time Window"),
               .toolButton = "Ttb_datetime"});
}

}  // namespace kav::kinds
