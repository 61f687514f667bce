#pragma once
// TUFramTimeN's logic: the clock element of a "datetime" area in its three display modes (analogue
// dial, lunar calendar texts, digital date and time texts), its background, and the live preview
// of the area. Every accepted change is written into the live element and reported to the main
// window; the form (clock_frame_form.h) shows the element and View() and forwards the edits.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "player/editors/elementframe/element_frame.h"

namespace kav::model {
class TElementContainer;
class TMDateTimeN;
struct ElementFont;
}  // namespace kav::model

namespace kav::editors::clockframe {

// Which dial text the dial's font controls edit.
enum class DialUnit : int32_t { ConstText = 0, Date = 1, Week = 2, Clock = 3 };
// The nudge buttons of the dial texts.
enum class MoveDirection : int32_t { Up, Down, Left, Right };
// The three fonts with controls of their own.
enum class FontSlot : int32_t { Dial, Lunar, Time };
// The dial's mark rows.
enum class MarkRow : int32_t { ThreeSixNine, Hour, Minute };
// The shown items of the lunar page and of the digital page (one of each group stays shown).
enum class LunarItem : int32_t { Year, Month, Solar };
enum class DigitalItem : int32_t { Date, Week, Time };
// Colour pickers of the dial's hands and centre.
enum class DialColour : int32_t { Center, HourHand, MinuteHand, SecondHand };

// What the form shows besides the element's own fields.
struct ClockFrameView {
    // The names the date, weekday and time combos offer.
    std::vector<std::string> ymdNames;
    std::vector<std::string> weekNames;
    std::vector<std::string> hnsNames;
    DialUnit unit = DialUnit::ConstText;
};

class ClockFrame {
  public:
    // `catalog` gives the format lists (the program's "timerdefault" catalog when null).
    explicit ClockFrame(kav::editors::elementframe::ElementFrameHost host,
                        const nlohmann::ordered_json* catalog = nullptr);
    ClockFrame(const ClockFrame&) = delete;
    ClockFrame& operator=(const ClockFrame&) = delete;

    // Binds the area (1-based index `index`), creating its clock element when it has none, fills
    // the view and starts the preview.
    void addcontent(kav::model::TElementContainer* area, int32_t index);
    kav::model::TMDateTimeN* Element() const { return FMDateTime; }
    const ClockFrameView& View() const { return view_; }
    kav::editors::elementframe::BackgroundGroup& Background() { return background_; }
    // The font of a slot (the dial slot follows the unit selector).
    kav::model::ElementFont* Font(FontSlot slot) const;

    // Filling the format combos (once, at the first addcontent).
    void showhnslist();
    void showweeklist();
    void showymdlist();

    // --- general
    void DisplayModeChange(int index);
    void OffsetModeChange(int index);
    void HourOffsetChange(int hours);
    void MinuteOffsetChange(int minutes);

    // --- fonts (the size edits return what they show afterwards)
    void FontNameChange(FontSlot slot, const std::string& family);
    int FontSizeChange(FontSlot slot, int size);
    void FontStyleChange(FontSlot slot, bool bold, bool italic, bool underline);
    void DialFontColourChange(int32_t bgr);

    // --- dial
    void UnitChange(int index);
    void DialConstCheck(bool on);
    void DialConstText(const std::string& text);
    void DialDateCheck(bool on);
    void DialDateStyle(int index);
    void DialWeekCheck(bool on);
    void DialWeekStyle(int index);
    void Move(MoveDirection direction);
    void RestoreDefault();
    void MarkChange(MarkRow row, int style, int size);
    void MarkColourChange(MarkRow row, int32_t bgr);
    void CenterChange(int style, int size);
    void HandChange(int style, int hourWidth, int minuteWidth, int secondWidth);
    void DialColourChange(DialColour which, int32_t bgr);

    // --- lunar page
    void LunarLinesChange(bool single);
    void LunarAlignChange(int align);
    void LunarTextCheck(bool on);
    void LunarText(const std::string& text);
    void LunarTextColour(int32_t bgr);
    void LunarItemCheck(LunarItem item, bool on);
    void LunarItemColour(LunarItem item, int32_t bgr);

    // --- digital page
    void TimeLinesChange(bool single);
    void TimeAlignChange(int align);
    void TimeTextCheck(bool on);
    void TimeText(const std::string& text);
    void TimeTextColour(int32_t bgr);
    void DigitalItemCheck(DigitalItem item, bool on);
    void DigitalFormat(DigitalItem item, int index);
    void DigitalItemColour(DigitalItem item, int32_t bgr);

    // The background changed: the area's pages are rebuilt.
    void backgroundpic();
    // Starts the live preview of the bound area.
    void playdatetime();

    // --- guards and flags of the binding (UI thread)
    bool benter = false;         // the operator is in a guarded control
    bool Colorenter = false;     // a colour picker has opened
    bool addstunt = false;       // the format lists are filled
    bool bimage_change = false;  // the next fill sends no notification

  private:
    void Notify();
    bool TakeColour();
    bool* LunarFlag(LunarItem item) const;
    bool* DigitalFlag(DigitalItem item) const;

    // --- UI thread only
    kav::editors::elementframe::ElementFrameHost host_;
    const nlohmann::ordered_json* catalog_;
    kav::model::TElementContainer* area_ = nullptr;  // borrowed
    int32_t index_ = 0;
    kav::model::TMDateTimeN* FMDateTime = nullptr;  // element 0 of the area, owned by it
    ClockFrameView view_;
    kav::editors::elementframe::BackgroundGroup background_;
};

}  // namespace kav::editors::clockframe
