/*
 * Overwrites the default texts of a new timer or clock element with their translations and leaves
 * an element of any other kind alone. The Chinese strings are the lookup keys, so they must match
 * the catalog.
 */
#include "player/mainwindow/editing/new_element_texts.h"

#include "platform/win/gettext.h"
#include "player/model/clock/datetime_element.h"
#include "player/model/timer/timer_element.h"

namespace kav::mainwindow {

using kav::win::_;

void TranslateNewElementTexts(kav::model::TElement& element) {
    if (auto* timer = dynamic_cast<kav::model::TMTimer*>(&element)) {
        timer->FText.dayUnit = _("天");
        timer->FText.hourUnit = _("小时");
        timer->FText.minuteUnit = _("分钟");
        timer->FText.secondUnit = _("秒");
    } else if (auto* clock = dynamic_cast<kav::model::TMDateTimeN*>(&element)) {
        clock->FClockConstTxt = _("北京");
    }
}

}  // namespace kav::mainwindow
