#pragma once
// TframTimer's logic: the timer element of a "timer" area (target time, font, alignment, static
// text, the shown parts with their units and digit counts, line mode and counting options), its
// background, its free-form format through TfrmTimeFormat, and the live preview of the area. Every
// accepted change is written into the live element and reported to the main window.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "player/editors/elementframe/element_frame.h"

namespace kav::model {
class TElementContainer;
class TMTimer;
}  // namespace kav::model

namespace kav::editors::timerframe {

// The four parts of the timer text.
enum class TimerPart : int32_t { Day = 0, Hour = 1, Minute = 2, Second = 3 };
// The option check boxes.
enum class TimerOption : int32_t { NoMinus, Zero, Accumulate };

// The custom format dialog: gets the current format (empty when none), answers the accepted text
// or nothing.
using EditFormat = std::function<std::optional<std::string>(const std::string&)>;

// The target time as the picker shows it: "yyyy-MM-dd HH:mm:ss".
std::string TargetText(const std::string& arriveDate, const std::string& arriveTime);

class TimerFrame {
  public:
    TimerFrame(kav::editors::elementframe::ElementFrameHost host, EditFormat editFormat = {});
    TimerFrame(const TimerFrame&) = delete;
    TimerFrame& operator=(const TimerFrame&) = delete;

    // Binds the area (1-based index `index`), creating its timer element when it has none, and
    // starts the preview.
    void addcontent(kav::model::TElementContainer* area, int32_t index);
    kav::model::TMTimer* Element() const { return FMTimer; }
    kav::editors::elementframe::BackgroundGroup& Background() { return background_; }

    // Guarded by benter.
    void FontNameChange(const std::string& family);
    int FontSizeChange(int size);  // returns what the edit shows
    void StaticTextCheck(bool on);
    void StaticText(const std::string& text);
    // Unchecking the last shown part is refused (the box is checked again).
    void PartCheck(TimerPart part, bool on);
    void UnitText(TimerPart part, const std::string& text);
    void DigitCount(TimerPart part, int index);
    void OptionCheck(TimerOption option, bool on);  // "Timing accumulate" acts at any time

    // At any time.
    void FontStyleChange(bool bold, bool italic, bool underline);
    void AlignChange(int align);
    void UnitShowCheck(bool on);
    void LinesChange(bool multiLine);
    // The picker's text "yyyy-MM-dd HH:mm:ss": the part before the blank is the date, after it the time.
    void TargetChange(const std::string& text);
    // The custom format button.
    void FormatButton();

    // Colour pickers (only while Colorenter).
    void FontColourChange(int32_t bgr);
    void StaticTextColourChange(int32_t bgr);

    void backgroundpic();
    void playtimer();

    // --- guards and flags of the binding (UI thread)
    bool benter = false;
    bool Colorenter = false;
    bool bimage_change = false;

  private:
    void Notify();
    bool TakeColour();

    // --- UI thread only
    kav::editors::elementframe::ElementFrameHost host_;
    EditFormat editFormat_;
    kav::model::TElementContainer* area_ = nullptr;  // borrowed
    int32_t index_ = 0;
    kav::model::TMTimer* FMTimer = nullptr;  // element 0 of the area, owned by it
    kav::editors::elementframe::BackgroundGroup background_;
};

}  // namespace kav::editors::timerframe
