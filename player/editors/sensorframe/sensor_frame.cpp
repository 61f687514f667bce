/*
 * Edits the first element of a sensor area in place, with no draft in between. addcontent binds
 * the area, and the change methods then write a field of the element and call Notify, which passes
 * the news to the host; FontSizeChange is the exception and leaves Notify out. With no element
 * bound, edits have no effect. The static text and font size edits also wait for benter and the
 * colours for Colorenter, flags that addcontent clears and that have to be set from outside.
 */
#include "player/editors/sensorframe/sensor_frame.h"

#include "player/model/core/element_container.h"
#include "player/model/sensor/sensor_element.h"

namespace kav::editors::sensorframe {

namespace elementframe = kav::editors::elementframe;
using kav::model::TMSensorTH;

// background_ is built from host_, which therefore has to stay declared before it. Its callback
// captures this, so the frame must not be copied or moved.
SensorFrame::SensorFrame(elementframe::ElementFrameHost host)
    : host_(std::move(host)), background_(host_.choosePicture, [this] { backgroundpic(); }) {}

void SensorFrame::addcontent(kav::model::TElementContainer* area, int32_t index) {
    area_ = area;
    index_ = index;
    // Cleared before anything can fail, so that an early return leaves no element bound and later
    // edits are ignored.
    FMSensorTH = nullptr;
    if (!area_) return;
    if (area_->ElementList.empty()) {
        if (kav::model::TElement* made =
                area_->AddItem("温湿度1", kav::model::kSensorAreaType, area_->ECuniqulid(), ""))
            made->SetFileName(made->ElementName);
    }
    // Tested again because AddItem may have added nothing.
    if (area_->ElementList.empty()) return;
    // The cast gives null when the first element is of another kind, and the frame then stays
    // without an element.
    FMSensorTH = dynamic_cast<TMSensorTH*>(area_->ElementList.front().element.get());
    if (!FMSensorTH) return;
    area_->SetSelElementName(FMSensorTH->Uniqulid());
    benter = false;
    Colorenter = false;
    background_.Bind(&FMSensorTH->FBackground);
    background_.ApplyKindWhenOn();
    elementframe::InstalledOrFallback(FMSensorTH->FTempFont, host_.fontInstalled);
    elementframe::InstalledOrFallback(FMSensorTH->FHumiFont, host_.fontInstalled);
    // bimage_change silences the notification of one bind and is then reset. A bind that returns
    // earlier leaves it set for the next.
    if (!bimage_change) Notify();
    bimage_change = false;
    playsensor();
}

void SensorFrame::playsensor() {
    elementframe::PlayPreview(host_.datetimeplay, area_, index_, kav::render::canvas::DatetimeStyle::Sensor);
}

void SensorFrame::Notify() {
    if (FMSensorTH && host_.updateareaproper) host_.updateareaproper(false, false);
}

void SensorFrame::backgroundpic() {
    Notify();
}

// The pointer leads into the live element, so a caller should not keep it past the next bind or
// the element's life.
kav::model::ElementFont* SensorFrame::Font(Reading reading) const {
    if (!FMSensorTH) return nullptr;
    return reading == Reading::Temperature ? &FMSensorTH->FTempFont : &FMSensorTH->FHumiFont;
}

void SensorFrame::DisplayTypeChange(int index) {
    // The range test also drops the -1 a combo box reports when it has no selection.
    if (!FMSensorTH || index < 0 || index > 1) return;
    FMSensorTH->FDisplayMode = index;
    Notify();
}

void SensorFrame::ValueModeChange(int index) {
    if (!FMSensorTH || index < 0 || index > 1) return;
    FMSensorTH->FvarMode = index;
    Notify();
}

void SensorFrame::CorrectionChange(int value) {
    if (!FMSensorTH) return;
    // Stored without a range check; any limits have to come from the caller.
    FMSensorTH->FCorrectValue = value;
    Notify();
}

void SensorFrame::ValueWidthChange(int value) {
    if (!FMSensorTH) return;
    FMSensorTH->FValueWidth = value;
    Notify();
}

void SensorFrame::SensorChange(Reading reading, int index) {
    // Below, the conditional picks the field itself, not its value, so the assignment writes to
    // the chosen reading.
    if (!FMSensorTH || index < 0 || index > 1) return;
    (reading == Reading::Temperature ? FMSensorTH->FTempmode : FMSensorTH->FHumimode) = index;
    Notify();
}

void SensorFrame::UnitChange(Reading reading, int index) {
    // The readings have different numbers of units: index 2 is taken for temperature and ignored
    // for humidity.
    if (!FMSensorTH || index < 0 || index > (reading == Reading::Temperature ? 3 : 1)) return;
    (reading == Reading::Temperature ? FMSensorTH->FTempunit : FMSensorTH->FHumiunit) = index;
    Notify();
}

void SensorFrame::ConditionChange(Reading reading, int index) {
    if (!FMSensorTH || index < 0 || index > 2) return;
    (reading == Reading::Temperature ? FMSensorTH->FTempThresholdCon : FMSensorTH->FHumiThresholdCon) = index;
    Notify();
}

void SensorFrame::ThresholdChange(Reading reading, int value) {
    if (!FMSensorTH) return;
    (reading == Reading::Temperature ? FMSensorTH->FTempThresholdValue : FMSensorTH->FHumiThresholdValue) =
        value;
    Notify();
}

void SensorFrame::FontNameChange(Reading reading, const std::string& family) {
    kav::model::ElementFont* font = Font(reading);
    // An empty family is ignored and the element keeps its font name.
    if (!font || family.empty()) return;
    font->name = family;
    Notify();
}

void SensorFrame::FontStyleChange(Reading reading, bool bold, bool italic, bool underline) {
    kav::model::ElementFont* font = Font(reading);
    if (!font) return;
    // The three flags are replaced together, so a caller changing one has to pass the current
    // state of the others.
    font->bold = bold;
    font->italic = italic;
    font->underline = underline;
    Notify();
}

int SensorFrame::FontSizeChange(Reading reading, int size) {
    // Worked out before the guards, so the box gets a size to show even when nothing is written.
    const int shown = elementframe::FontSize(size);
    if (kav::model::ElementFont* font = Font(reading); font && benter) font->size = shown;
    return shown;
}

void SensorFrame::StaticTextCheck(Reading reading, bool on) {
    if (!FMSensorTH || !benter) return;
    (reading == Reading::Temperature ? FMSensorTH->FTempShowTxt : FMSensorTH->FHumiShowTxt) = on;
    Notify();
}

void SensorFrame::StaticText(Reading reading, const std::string& text) {
    // Once past the guards an empty text is stored too, unlike an empty font family.
    if (!FMSensorTH || !benter) return;
    (reading == Reading::Temperature ? FMSensorTH->FTempTxt : FMSensorTH->FHumiTxt) = text;
    Notify();
}

void SensorFrame::ColourChange(Reading reading, ReadingColour which, int32_t bgr) {
    if (!FMSensorTH || !Colorenter) return;
    // Each setting of Colorenter allows one colour change. Clearing it before Notify means that a
    // colour call made during the notification is ignored.
    Colorenter = false;
    auto& e = *FMSensorTH;
    const bool temperature = reading == Reading::Temperature;
    if (which == ReadingColour::Normal)
        (temperature ? e.FTempNormalColor : e.FHumiNormalColor) = bgr;
    else
        (temperature ? e.FTempThresholdColor : e.FHumiThresholdColor) = bgr;
    Notify();
}

}  // namespace kav::editors::sensorframe
