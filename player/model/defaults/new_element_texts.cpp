#include "player/model/defaults/new_element_texts.h"

#include "platform/win/gettext.h"
#include "player/model/clock/datetime_element.h"
#include "player/model/timer/timer_element.h"

namespace kav::model {

using kav::win::_;

void TranslateNewElementTexts(TElement& element) {
    if (auto* timer = dynamic_cast<TMTimer*>(&element)) {
        timer->FText.dayUnit = _("d");
        timer->FText.hourUnit = _("h");
        timer->FText.minuteUnit = _("min");
        timer->FText.secondUnit = _("s");
    } else if (auto* clock = dynamic_cast<TMDateTimeN*>(&element)) {
        clock->FClockConstTxt = _("Beijing");
    }
}

}  // namespace kav::model
