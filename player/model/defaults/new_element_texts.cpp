/*
 * Gives a new timer, clock or art text its first words in the interface language, picking the
 * fields by the element's actual class and leaving an element of another class unchanged.
 */
#include "player/model/defaults/new_element_texts.h"

#include "platform/win/gettext.h"
#include "player/model/arttext/art_text_element.h"
#include "player/model/clock/datetime_element.h"
#include "player/model/timer/timer_element.h"

namespace kav::model {

using kav::win::_;

// Overwrites without looking at the present text, so a later call would replace what a user has
// typed.
void TranslateNewElementTexts(TElement& element) {
    if (auto* timer = dynamic_cast<TMTimer*>(&element)) {
        timer->FText.dayUnit = _("d");
        timer->FText.hourUnit = _("h");
        timer->FText.minuteUnit = _("min");
        timer->FText.secondUnit = _("s");
    } else if (auto* clock = dynamic_cast<TMDateTimeN*>(&element)) {
        clock->FClockConstTxt = _("Beijing");
    } else if (auto* art = dynamic_cast<TMArtText*>(&element)) {
        art->FTextString = _("please input you text!");
    }
}

}  // namespace kav::model
