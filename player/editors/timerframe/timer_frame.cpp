/*
 * Writes the user's edits into the timer element of the bound area and reports them through the
 * host callbacks. addcontent must run first: it finds or creates the element, and until it
 * succeeds the handlers leave the model alone. Some handlers also need benter or Colorenter, which
 * the form raises around real user input, so that values set while a view is refreshed are not
 * taken for edits.
 */
#include "player/editors/timerframe/timer_frame.h"

#include <algorithm>

#include "player/model/core/element_container.h"
#include "player/model/timer/timer_element.h"

namespace kav::editors::timerframe {

namespace elementframe = kav::editors::elementframe;
using kav::model::TMTimer;

std::string TargetText(const std::string& arriveDate, const std::string& arriveTime) {
    return arriveDate + " " + arriveTime;
}

// background_ reads host_ and not the parameter, which has been moved from by then. This relies on
// host_ being declared before background_ in the class.
TimerFrame::TimerFrame(elementframe::ElementFrameHost host, EditFormat editFormat)
    : host_(std::move(host)),
      editFormat_(std::move(editFormat)),
      background_(host_.choosePicture, [this] { backgroundpic(); }) {}

void TimerFrame::addcontent(kav::model::TElementContainer* area, int32_t index) {
    area_ = area;
    index_ = index;
    // Cleared before the early returns, so a failed binding leaves no pointer to an element of the
    // previous area.
    FMTimer = nullptr;
    if (!area_) return;
    if (area_->ElementList.empty()) {
        if (kav::model::TElement* made =
                area_->AddItem("计时1", kav::model::kTimerAreaType, area_->ECuniqulid(), "")) {
            made->SetFileName(made->ElementName);
            area_->KindTraits().GiveNewElementTexts(*made);
        }
    }
    if (area_->ElementList.empty()) return;
    // The cast gives null when the first element is of another kind, and the frame then stays
    // unbound.
    FMTimer = dynamic_cast<TMTimer*>(area_->ElementList.front().element.get());
    if (!FMTimer) return;
    // Guards left open by the previous binding must not let a stray signal write into the new
    // element.
    benter = false;
    Colorenter = false;
    area_->SetSelElementName(FMTimer->Uniqulid());
    elementframe::InstalledOrFallback(FMTimer->FMFont, host_.fontInstalled);
    background_.Bind(&FMTimer->FBackground);
    background_.ApplyKindWhenOn();
    // bimage_change silences the report of one binding only; it is cleared right after, so the
    // next addcontent reports again.
    if (!bimage_change) Notify();
    bimage_change = false;
    playtimer();
}

void TimerFrame::playtimer() {
    elementframe::PlayPreview(host_.datetimeplay, area_, index_, kav::render::canvas::DatetimeStyle::Timer);
}

void TimerFrame::Notify() {
    if (FMTimer && host_.updateareaproper) host_.updateareaproper(false, false);
}

void TimerFrame::backgroundpic() {
    // The second flag is what sets a background change apart from the plain report in Notify.
    if (FMTimer && host_.updateareaproper) host_.updateareaproper(false, true);
}

// Uses up the permission: one raised Colorenter allows one colour write, and a second call is
// refused until it is raised again.
bool TimerFrame::TakeColour() {
    if (!FMTimer || !Colorenter) return false;
    Colorenter = false;
    return true;
}

void TimerFrame::FontNameChange(const std::string& family) {
    if (!FMTimer || !benter || family.empty()) return;
    FMTimer->FMFont.name = family;
    Notify();
}

// The corrected size is returned even when nothing is stored, so the edit can show it either way.
int TimerFrame::FontSizeChange(int size) {
    const int shown = elementframe::FontSize(size);
    if (FMTimer && benter) FMTimer->FMFont.size = shown;  // the redraw waits for the next change
    return shown;
}

void TimerFrame::StaticTextCheck(bool on) {
    if (!FMTimer || !benter) return;
    FMTimer->FShowtxt = on;
    Notify();
}

void TimerFrame::StaticText(const std::string& text) {
    if (!FMTimer || !benter) return;
    FMTimer->FConstText = text;
    Notify();
}

void TimerFrame::PartCheck(TimerPart part, bool on) {
    if (!FMTimer || !benter) return;
    auto& t = FMTimer->FText;
    bool* flags[] = {&t.showDay, &t.showHour, &t.showMinute, &t.showSecond};
    // The bools add up as integers, so Day and Second shown give 2.
    const int shown = t.showDay + t.showHour + t.showMinute + t.showSecond;
    bool& flag = *flags[static_cast<int>(part)];
    // Testing flag as well limits the refusal to the part that is really shown; unchecking a
    // hidden one still passes.
    if (!on && flag && shown == 1) return;  // one part stays shown
    flag = on;
    Notify();
}

void TimerFrame::UnitText(TimerPart part, const std::string& text) {
    if (!FMTimer || !benter) return;
    auto& t = FMTimer->FText;
    std::string* units[] = {&t.dayUnit, &t.hourUnit, &t.minuteUnit, &t.secondUnit};
    *units[static_cast<int>(part)] = text;
    Notify();
}

void TimerFrame::DigitCount(TimerPart part, int index) {
    // The index is the digit count itself, from 0 to 8, where 0 is the combo's "Auto" entry.
    if (!FMTimer || !benter || index < 0 || index > 8) return;
    auto& t = FMTimer->FText;
    int32_t* lengths[] = {&t.dayLength, &t.hourLength, &t.minLength, &t.secLength};
    *lengths[static_cast<int>(part)] = index;
    Notify();
}

void TimerFrame::OptionCheck(TimerOption option, bool on) {
    if (!FMTimer) return;
    switch (option) {
        case TimerOption::NoMinus:
            if (!benter) return;
            FMTimer->FShowMinus = on;
            break;
        case TimerOption::Zero:
            if (!benter) return;
            FMTimer->FText.showZero = on;
            break;
        // Skips the benter check that the other two options make, so it is written whenever a
        // timer is bound.
        case TimerOption::Accumulate:
            FMTimer->FText.showAdd = on;
            break;
    }
    Notify();
}

void TimerFrame::FontStyleChange(bool bold, bool italic, bool underline) {
    if (!FMTimer) return;
    FMTimer->FMFont.bold = bold;
    FMTimer->FMFont.italic = italic;
    FMTimer->FMFont.underline = underline;
    Notify();
}

void TimerFrame::AlignChange(int align) {
    if (!FMTimer || align < 0 || align > 2) return;
    FMTimer->FShowalign = align;
    Notify();
}

void TimerFrame::UnitShowCheck(bool on) {
    if (!FMTimer) return;
    FMTimer->FText.showUnit = on;
    Notify();
}

void TimerFrame::LinesChange(bool multiLine) {
    if (!FMTimer) return;
    FMTimer->FShowMultLine = multiLine;
    Notify();
}

void TimerFrame::TargetChange(const std::string& text) {
    if (!FMTimer) return;
    // Splits at the first blank: "2030-05-06 10:20:30" gives "2030-05-06" and "10:20:30". Text
    // without a blank changes nothing and is not reported.
    const size_t blank = text.find(' ');
    if (blank == std::string::npos) return;
    FMTimer->FArriveDate = text.substr(0, blank);
    FMTimer->FArriveTime = text.substr(blank + 1);
    Notify();
}

void TimerFrame::FormatButton() {
    if (!FMTimer || !editFormat_) return;
    const std::optional<std::string> text = editFormat_(FMTimer->FFormatStr);
    // Only a missing answer keeps the old format; an empty text is stored like any other.
    if (!text) return;
    FMTimer->FFormatStr = *text;
    Notify();
}

void TimerFrame::FontColourChange(int32_t bgr) {
    if (!TakeColour()) return;
    FMTimer->FMFont.color = bgr;
    Notify();
}

void TimerFrame::StaticTextColourChange(int32_t bgr) {
    if (!TakeColour()) return;
    FMTimer->FConstTextcolor = bgr;
    Notify();
}

}  // namespace kav::editors::timerframe
