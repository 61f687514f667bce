/*
 * Turns the edits of the clock form into writes on the first element of the bound area and reports
 * them through the host's callbacks. addcontent has to run first: until it binds an element,
 * FMDateTime is null and the edit handlers leave the element side alone. A typical handler checks
 * the binding, then a guard flag or the value's range, writes the field and ends in Notify.
 * Handlers for typed texts and check boxes need benter, while colour handlers use up Colorenter
 * through TakeColour. The format lists in view_ also serve as the upper bounds for the style
 * indices.
 */
#include "player/editors/clockframe/clock_frame.h"

#include <algorithm>

#include "player/foundation/lists/timer_defaults.h"
#include "player/model/clock/datetime_element.h"
#include "player/model/core/element_container.h"

namespace kav::editors::clockframe {

namespace elementframe = kav::editors::elementframe;
using kav::model::ElementFont;
using kav::model::TMDateTimeN;

namespace {

// The "name" of every entry of `list`, all but the last `leaveOut`; nothing for a list of fewer
// than `least` entries.
std::vector<std::string> ListNames(const nlohmann::ordered_json& catalog, const char* list, size_t least,
                                   size_t leaveOut) {
    // `leaveOut` must not exceed `least`, or the unsigned subtraction below could wrap. With least
    // 3 and leaveOut 2, a list of ten entries gives eight names, one of three gives one, and one
    // of two gives none.
    std::vector<std::string> names;
    const auto it = catalog.find(list);
    if (it == catalog.end() || !it->is_array() || it->size() < least || it->empty()) return names;
    const size_t count = it->size() - leaveOut;
    for (size_t i = 0; i < count; ++i) {
        const auto& entry = (*it)[i];
        const auto name = entry.is_object() ? entry.find("name") : entry.end();
        // An entry without a usable name still adds an empty string. Skipping it would shift the
        // later names, and a name's position is what gets stored as the style index.
        names.push_back(name != entry.end() && name->is_string() ? name->get<std::string>() : std::string());
    }
    return names;
}

}  // namespace

// host_ is declared before background_, so it is already filled when background_ reads
// choosePicture from it; the parameter `host` has been moved from by then. The callback captures
// `this`, which must therefore stay at the same address.
ClockFrame::ClockFrame(elementframe::ElementFrameHost host, const nlohmann::ordered_json* catalog)
    : host_(std::move(host)),
      catalog_(catalog),
      background_(host_.choosePicture, [this] { backgroundpic(); }) {}

void ClockFrame::showhnslist() {
    view_.hnsNames = ListNames(catalog_ ? *catalog_ : kav::foundation::TimerDefaults(), "hns_list", 1, 0);
}

void ClockFrame::showweeklist() {
    view_.weekNames = ListNames(catalog_ ? *catalog_ : kav::foundation::TimerDefaults(), "week_list", 1, 0);
}

void ClockFrame::showymdlist() {
    // The two lunar formats at the end of the list are never offered.
    view_.ymdNames = ListNames(catalog_ ? *catalog_ : kav::foundation::TimerDefaults(), "ymd_list", 3, 2);
}

void ClockFrame::addcontent(kav::model::TElementContainer* area, int32_t index) {
    // The lists do not depend on the area, so they are filled even when `area` is null, and later
    // calls skip them.
    if (!addstunt) {
        showhnslist();
        showweeklist();
        showymdlist();
        addstunt = true;
    }
    area_ = area;
    index_ = index;
    // The old binding is dropped before any early return, so a null area or an unsuitable element
    // leaves the edit handlers inactive instead of writing to the previous area's element.
    FMDateTime = nullptr;
    if (!area_) return;
    if (area_->ElementList.empty()) {
        if (kav::model::TElement* made =
                area_->AddItem("日期时间1", kav::model::kClockAreaType, area_->ECuniqulid(), "")) {
            made->SetFileName(made->ElementName);
            area_->KindTraits().GiveNewElementTexts(*made);
        }
    }
    // The list is still empty if AddItem made nothing.
    if (area_->ElementList.empty()) return;
    // The cast gives null when the first element is of another kind; the area then stays without a
    // bound clock and no preview is started here.
    FMDateTime = dynamic_cast<TMDateTimeN*>(area_->ElementList.front().element.get());
    if (!FMDateTime) return;
    area_->SetSelElementName(FMDateTime->Uniqulid());
    // Guards left over from the previous area must not let an edit through to this one, so both
    // start false and have to be set again from outside.
    benter = false;
    Colorenter = false;
    view_.unit = DialUnit::ConstText;
    background_.Bind(&FMDateTime->FBackground);
    background_.ApplyKindWhenOn();
    elementframe::InstalledOrFallback(FMDateTime->FConstFont, host_.fontInstalled);
    elementframe::InstalledOrFallback(FMDateTime->FLunarFont, host_.fontInstalled);
    elementframe::InstalledOrFallback(FMDateTime->FTimeFont, host_.fontInstalled);
    // bimage_change works once: it silences the notification of this fill and is then cleared, so
    // the next fill reports again. The preview starts in either case.
    if (!bimage_change) Notify();
    bimage_change = false;
    playdatetime();
}

void ClockFrame::playdatetime() {
    elementframe::PlayPreview(host_.datetimeplay, area_, index_, kav::render::canvas::DatetimeStyle::Clock);
}

void ClockFrame::Notify() {
    if (FMDateTime && host_.updateareaproper) host_.updateareaproper(false, false);
}

// Differs from Notify in the second argument, which asks for the area's pages to be rebuilt as
// well.
void ClockFrame::backgroundpic() {
    if (FMDateTime && host_.updateareaproper) host_.updateareaproper(false, true);
}

// Accepts one colour for each opening of a picker: the flag is cleared on success, so a second
// colour without a new opening is dropped. A true result also proves that FMDateTime is set, which
// is why the colour handlers dereference it without a check of their own.
bool ClockFrame::TakeColour() {
    if (!FMDateTime || !Colorenter) return false;
    Colorenter = false;
    return true;
}

// The Lunar and Time slots return directly, while Dial leaves the first switch and is resolved by
// the selected unit, with FConstFont for ConstText. The pointer leads into the live element, so it
// must not be kept past a new binding or the element's removal.
ElementFont* ClockFrame::Font(FontSlot slot) const {
    if (!FMDateTime) return nullptr;
    switch (slot) {
        case FontSlot::Lunar:
            return &FMDateTime->FLunarFont;
        case FontSlot::Time:
            return &FMDateTime->FTimeFont;
        case FontSlot::Dial:
            break;
    }
    switch (view_.unit) {
        case DialUnit::Date:
            return &FMDateTime->FDateFont;
        case DialUnit::Week:
            return &FMDateTime->FWeekFont;
        case DialUnit::Clock:
            return &FMDateTime->FClockFont;
        case DialUnit::ConstText:
            break;
    }
    return &FMDateTime->FConstFont;
}

// --- general

void ClockFrame::DisplayModeChange(int index) {
    if (!FMDateTime || index < 0 || index > 2) return;
    FMDateTime->FDisplayMode = index;
    Notify();
}

void ClockFrame::OffsetModeChange(int index) {
    if (!FMDateTime || index < 0 || index > 1) return;
    FMDateTime->FOffsetMode = index;
    Notify();
}

void ClockFrame::HourOffsetChange(int hours) {
    if (!FMDateTime) return;
    // Out-of-range hours are pulled to the nearest limit instead of being refused: 30 becomes 23
    // and -4 becomes 0.
    FMDateTime->FHourOffset = std::clamp(hours, 0, 23);
    Notify();
}

void ClockFrame::MinuteOffsetChange(int minutes) {
    if (!FMDateTime) return;
    FMDateTime->FMinuteOffset = std::clamp(minutes, 0, 59);
    Notify();
}

// --- fonts

void ClockFrame::FontNameChange(FontSlot slot, const std::string& family) {
    ElementFont* font = Font(slot);
    if (!font || family.empty()) return;
    font->name = family;
    Notify();
}

int ClockFrame::FontSizeChange(FontSlot slot, int size) {
    // The adjusted size is returned even when nothing is stored, so the caller has a value to show
    // in every case. Storing it needs a bound element and benter.
    const int shown = elementframe::FontSize(size);
    ElementFont* font = Font(slot);
    if (!font || !benter) return shown;
    font->size = shown;  // the redraw waits for the next change
    return shown;
}

void ClockFrame::FontStyleChange(FontSlot slot, bool bold, bool italic, bool underline) {
    ElementFont* font = Font(slot);
    if (!font) return;
    font->bold = bold;
    font->italic = italic;
    font->underline = underline;
    Notify();
}

void ClockFrame::DialFontColourChange(int32_t bgr) {
    ElementFont* font = Font(FontSlot::Dial);
    if (!font || !TakeColour()) return;
    font->color = bgr;
    Notify();
}

// --- dial

void ClockFrame::UnitChange(int index) {
    // The range matches the four DialUnit values, which keeps the cast valid. The choice lives in
    // the view alone, so nothing is reported; it redirects Font(FontSlot::Dial) and Move from the
    // next call on.
    if (index < 0 || index > 3) return;
    view_.unit = static_cast<DialUnit>(index);
}

void ClockFrame::DialConstCheck(bool on) {
    if (!FMDateTime || !benter) return;
    FMDateTime->FBShowConst = on;
    Notify();
}

void ClockFrame::DialConstText(const std::string& text) {
    if (!FMDateTime || !benter) return;
    FMDateTime->FClockConstTxt = text;
    Notify();
}

void ClockFrame::DialDateCheck(bool on) {
    if (!FMDateTime || !benter) return;
    FMDateTime->FBShowDate = on;
    Notify();
}

void ClockFrame::DialDateStyle(int index) {
    // The index must name an entry of the offered list: with eight names, 0 to 7 pass and 8 is
    // refused. An empty list refuses every index.
    if (!FMDateTime || !benter || index < 0 || index >= static_cast<int>(view_.ymdNames.size())) return;
    FMDateTime->FBDateStyle = index;
    Notify();
}

void ClockFrame::DialWeekCheck(bool on) {
    if (!FMDateTime || !benter) return;
    FMDateTime->FBShowWeek = on;
    Notify();
}

void ClockFrame::DialWeekStyle(int index) {
    if (!FMDateTime || !benter || index < 0 || index >= static_cast<int>(view_.weekNames.size())) return;
    FMDateTime->FBWeekStyle = index;
    Notify();
}

// Nudges the label of the selected unit by one step. A label that is not shown is left alone, and
// nothing is reported for it. Clock has no label here, so both pointers stay null and the
// coordinate step is skipped.
void ClockFrame::Move(MoveDirection direction) {
    if (!FMDateTime) return;
    auto& e = *FMDateTime;
    int32_t* x = nullptr;
    int32_t* y = nullptr;
    switch (view_.unit) {
        case DialUnit::ConstText:
            if (!e.FBShowConst) return;
            x = &e.FConstLabelX, y = &e.FConstLabelY;
            break;
        case DialUnit::Date:
            if (!e.FBShowDate) return;
            x = &e.FDateLabelX, y = &e.FDateLabelY;
            break;
        case DialUnit::Week:
            if (!e.FBShowWeek) return;
            x = &e.FWeekLabelX, y = &e.FWeekLabelY;
            break;
        case DialUnit::Clock:
            break;
    }
    // A manual position and FAutoReset exclude each other: a nudge turns the flag off and
    // RestoreDefault turns it on again.
    e.FAutoReset = false;
    if (x && y) {
        // Up and Left stop at 0, so a y of 1 goes to 0 and then stays there; Down and Right have
        // no limit here.
        switch (direction) {
            case MoveDirection::Up:
                *y = std::max(*y - 1, 0);
                break;
            case MoveDirection::Down:
                *y += 1;
                break;
            case MoveDirection::Left:
                *x = std::max(*x - 1, 0);
                break;
            case MoveDirection::Right:
                *x += 1;
                break;
        }
    }
    Notify();
}

// Sets the flag without touching the label coordinates, which keep their last values in the
// element.
void ClockFrame::RestoreDefault() {
    if (!FMDateTime) return;
    FMDateTime->FAutoReset = true;
    Notify();
}

void ClockFrame::MarkChange(MarkRow row, int style, int size) {
    // Sizes 0 to 8 are accepted. A style is checked just for being negative, so its upper limit is
    // up to the caller.
    if (!FMDateTime || style < 0 || size < 0 || size > 8) return;
    auto& e = *FMDateTime;
    switch (row) {
        case MarkRow::ThreeSixNine:
            e.Fmhrdotstyle = style, e.Fmhrdotsize = size;
            break;
        case MarkRow::Hour:
            e.Fhrdotstyle = style, e.Fhrdotsize = size;
            break;
        case MarkRow::Minute:
            e.Fmindotstyle = style, e.Fmindotsize = size;
            break;
    }
    // Any accepted change to a mark row switches FautoClockhand off, whichever row it was.
    e.FautoClockhand = false;
    Notify();
}

void ClockFrame::MarkColourChange(MarkRow row, int32_t bgr) {
    if (!TakeColour()) return;
    auto& e = *FMDateTime;
    (row == MarkRow::ThreeSixNine ? e.Fmhrdotcolor
     : row == MarkRow::Hour       ? e.Fhrdotcolor
                                  : e.Fmindotcolor) = bgr;
    Notify();
}

void ClockFrame::CenterChange(int style, int size) {
    if (!FMDateTime || style < 0 || size < 0) return;
    FMDateTime->FCenterStyle = style;
    FMDateTime->FCenterSize = size;
    Notify();
}

// Style and the three widths are written together, so the caller has to pass the current values of
// those that did not change. The widths are stored as given.
void ClockFrame::HandChange(int style, int hourWidth, int minuteWidth, int secondWidth) {
    if (!FMDateTime || !benter || style < 0) return;
    auto& e = *FMDateTime;
    e.FHandStyle = style;
    e.FHourHandWidth = hourWidth;
    e.FMinuteHandWidth = minuteWidth;
    e.FSecondhandWidth = secondWidth;
    Notify();
}

void ClockFrame::DialColourChange(DialColour which, int32_t bgr) {
    // This must come before the dereference below, since it also checks the binding.
    if (!TakeColour()) return;
    auto& e = *FMDateTime;
    switch (which) {
        case DialColour::Center:
            e.FCenterColor = bgr;
            break;
        case DialColour::HourHand:
            e.FHourHandColor = bgr;
            break;
        case DialColour::MinuteHand:
            e.FMinuteHandColor = bgr;
            break;
        case DialColour::SecondHand:
            e.FSecondHandColor = bgr;
            break;
    }
    Notify();
}

// --- lunar page

void ClockFrame::LunarLinesChange(bool single) {
    if (!FMDateTime) return;
    FMDateTime->FLunarSingal = single;
    Notify();
}

void ClockFrame::LunarAlignChange(int align) {
    if (!FMDateTime || align < 0 || align > 2) return;
    FMDateTime->FLunarAlign = align;
    Notify();
}

void ClockFrame::LunarTextCheck(bool on) {
    if (!FMDateTime || !benter) return;
    FMDateTime->FLunarShowTxt = on;
    Notify();
}

void ClockFrame::LunarText(const std::string& text) {
    if (!FMDateTime || !benter) return;
    FMDateTime->FLunarTxt = text;
    Notify();
}

void ClockFrame::LunarTextColour(int32_t bgr) {
    if (!TakeColour()) return;
    FMDateTime->FLunarTxtColor = bgr;
    Notify();
}

// The caller must have checked FMDateTime, because it is dereferenced here at once. The result
// points into the live element, so writing through it is the edit itself.
bool* ClockFrame::LunarFlag(LunarItem item) const {
    auto& e = *FMDateTime;
    return item == LunarItem::Year    ? &e.FLunarShowYear
           : item == LunarItem::Month ? &e.FLunarShowMonth
                                      : &e.FLunarShowSolar;
}

bool* ClockFrame::DigitalFlag(DigitalItem item) const {
    auto& e = *FMDateTime;
    return item == DigitalItem::Date ? &e.FShowYMD : item == DigitalItem::Week ? &e.FShowWeek : &e.FShowHNS;
}

void ClockFrame::LunarItemCheck(LunarItem item, bool on) {
    if (!FMDateTime || !benter) return;
    const auto& e = *FMDateTime;
    // The flags add up as 0 or 1. With Year and Month shown the sum is 2 and Year may go; the sum
    // is then 1, and switching Month off is refused without a notification.
    const int shown = e.FLunarShowYear + e.FLunarShowMonth + e.FLunarShowSolar;
    bool& flag = *LunarFlag(item);
    if (!on && flag && shown == 1) return;  // one item stays shown
    flag = on;
    Notify();
}

void ClockFrame::LunarItemColour(LunarItem item, int32_t bgr) {
    if (!TakeColour()) return;
    auto& e = *FMDateTime;
    (item == LunarItem::Year    ? e.FLunarYearColor
     : item == LunarItem::Month ? e.FLunarMonthColor
                                : e.FLunarSolarColor) = bgr;
    Notify();
}

// --- digital page

void ClockFrame::TimeLinesChange(bool single) {
    if (!FMDateTime) return;
    FMDateTime->FTimeSingal = single;
    Notify();
}

void ClockFrame::TimeAlignChange(int align) {
    if (!FMDateTime || align < 0 || align > 2) return;
    FMDateTime->FTimeAlign = align;
    Notify();
}

void ClockFrame::TimeTextCheck(bool on) {
    if (!FMDateTime || !benter) return;
    FMDateTime->FShowConstTxt = on;
    Notify();
}

void ClockFrame::TimeText(const std::string& text) {
    if (!FMDateTime || !benter) return;
    FMDateTime->FTimeTxt = text;
    Notify();
}

void ClockFrame::TimeTextColour(int32_t bgr) {
    if (!TakeColour()) return;
    FMDateTime->FConstTxtColor = bgr;
    Notify();
}

void ClockFrame::DigitalItemCheck(DigitalItem item, bool on) {
    if (!FMDateTime || !benter) return;
    const auto& e = *FMDateTime;
    const int shown = e.FShowYMD + e.FShowWeek + e.FShowHNS;
    bool& flag = *DigitalFlag(item);
    // Testing `flag` limits the refusal to the last shown item. With just Week shown, switching
    // off the already hidden Date passes and changes nothing, while switching off Week is refused.
    if (!on && flag && shown == 1) return;  // one item stays shown
    flag = on;
    Notify();
}

void ClockFrame::DigitalFormat(DigitalItem item, int index) {
    if (!FMDateTime || index < 0) return;
    auto& e = *FMDateTime;
    // Each item is checked against its own list, so an index that is valid for one may be refused
    // for another. The dates left out by showymdlist cannot be chosen here either.
    const auto& names = item == DigitalItem::Date   ? view_.ymdNames
                        : item == DigitalItem::Week ? view_.weekNames
                                                    : view_.hnsNames;
    if (index >= static_cast<int>(names.size())) return;
    (item == DigitalItem::Date   ? e.FYMDStyle
     : item == DigitalItem::Week ? e.FWeekStyle
                                 : e.FHNSStyle) = index;
    Notify();
}

void ClockFrame::DigitalItemColour(DigitalItem item, int32_t bgr) {
    if (!TakeColour()) return;
    auto& e = *FMDateTime;
    (item == DigitalItem::Date ? e.FYMDColor : item == DigitalItem::Week ? e.FWeekColor : e.FHNSColor) = bgr;
    Notify();
}

}  // namespace kav::editors::clockframe
