#pragma once
// TUFramSensorTH's logic: the temperature and humidity element of a "sensor" area (display type,
// value mode, correction and width, and per reading its sensor, unit, font, static text, colours
// and threshold), its background, and the live preview of the area. Every accepted change is
// written into the live element and reported to the main window.
#include <cstdint>
#include <string>

#include "player/editors/elementframe/element_frame.h"

namespace kav::model {
class TElementContainer;
class TMSensorTH;
struct ElementFont;
}  // namespace kav::model

namespace kav::editors::sensorframe {

// The two readings, each with a page of its own.
enum class Reading : int32_t { Temperature = 0, Humidity = 1 };
// The colours of a reading.
enum class ReadingColour : int32_t { Normal, Threshold };

class SensorFrame {
  public:
    explicit SensorFrame(kav::editors::elementframe::ElementFrameHost host);
    SensorFrame(const SensorFrame&) = delete;
    SensorFrame& operator=(const SensorFrame&) = delete;

    // Binds the area (1-based index `index`), creating its sensor element when it has none, and
    // starts the preview.
    void addcontent(kav::model::TElementContainer* area, int32_t index);
    kav::model::TMSensorTH* Element() const { return FMSensorTH; }
    kav::editors::elementframe::BackgroundGroup& Background() { return background_; }
    kav::model::ElementFont* Font(Reading reading) const;

    void DisplayTypeChange(int index);
    void ValueModeChange(int index);
    void CorrectionChange(int value);
    void ValueWidthChange(int value);
    void SensorChange(Reading reading, int index);
    void UnitChange(Reading reading, int index);
    void ConditionChange(Reading reading, int index);
    void ThresholdChange(Reading reading, int value);
    void FontNameChange(Reading reading, const std::string& family);
    void FontStyleChange(Reading reading, bool bold, bool italic, bool underline);
    // Only while benter: a size below 7 becomes 7; no notification. Returns what the box shows.
    int FontSizeChange(Reading reading, int size);
    void StaticTextCheck(Reading reading, bool on);
    void StaticText(Reading reading, const std::string& text);
    // Only while Colorenter.
    void ColourChange(Reading reading, ReadingColour which, int32_t bgr);

    void backgroundpic();
    void playsensor();

    // --- guards and flags of the binding (UI thread)
    bool benter = false;
    bool Colorenter = false;
    bool bimage_change = false;

  private:
    void Notify();

    // --- UI thread only
    kav::editors::elementframe::ElementFrameHost host_;
    kav::model::TElementContainer* area_ = nullptr;  // borrowed
    int32_t index_ = 0;
    kav::model::TMSensorTH* FMSensorTH = nullptr;  // element 0 of the area, owned by it
    kav::editors::elementframe::BackgroundGroup background_;
};

}  // namespace kav::editors::sensorframe
