/*
 * Registers the timer element kind and describes how the editor offers such an area, through a
 * menu entry, a popup entry and a tool button.
 */
#include "player/kinds/timer/timer_area_kind.h"

#include "platform/win/gettext.h"
#include "player/model/timer/timer_element.h"

namespace kav::kinds {

void TimerAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterTimerKind(factory);
}

void TimerAreaKind::RegisterAddAreaItems(AddAreaItems& items) {
    // N_ only marks the captions for translation.
    items.Add({.areaType = kav::model::kTimerAreaType,
               .menuName = "AddTimer1",
               .menuCaption = kav::win::N_("Add Timer Window"),
               .popupName = "TimerWindow1",
               .popupCaption = kav::win::N_("Timer Window"),
               .toolButton = "Ttb_timer"});
}

}  // namespace kav::kinds
