#pragma once
// The temperature and humidity element ("sensor"): the latest reading of one sensor of the screen's
// multi-function card, with an optional caption and a unit, in the normal colour or, when the
// threshold condition holds, in the alarm colour; drawn as a PNG with alpha into Pngstream each
// time a caller asks (every 200 ms while playing).
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <functional>
#include <string>
#include <string_view>

#include "player/model/clock/element_font.h"
#include "player/model/core/app_context.h"
#include "player/model/core/element.h"
#include "player/model/core/element_background.h"
#include "player/model/core/element_factory.h"
#include "player/model/core/png_on_demand.h"

namespace kav::model {

// The type string of temperature and humidity areas.
inline constexpr std::string_view kSensorAreaType = "sensor";

// The reading texts as the main window's sensor poll last stored them, copied whole.
using SensorReadingSource = std::function<SensorTexts()>;

// The sensor texts of the installed application context.
SensorTexts CurrentSensorTexts();

// One reading to show, and whether it is a value at all.
struct SensorReading {
    std::string text;  // the value text, commas turned into points, or the "not found" text
    bool valid = false;
};

// Picks the reading of display mode 0 (temperature) or 1 (humidity) from the six texts.
SensorReading PickReading(const SensorTexts& texts, int displayMode, int sensor, int unit);
// The unit sign: temperature 0 "℃", 1 "℉", others none; humidity 0 "%RH", others none.
std::string SensorUnitText(int displayMode, int unit);
// The colour of a valid reading: condition 0 alarms below the threshold, 1 above it. Throws
// std::invalid_argument when the reading is no number.
int32_t ReadingColour(const std::string& reading, int condition, int threshold, int32_t normal,
                      int32_t alarm);

class TMSensorTH : public TElement {
  public:
    explicit TMSensorTH(SensorReadingSource readings = CurrentSensorTexts);
    // The same with the id a project file gives.
    explicit TMSensorTH(StoredId id, SensorReadingSource readings = CurrentSensorTexts);

    QImage GetBitmap(bool onplay) override;
    void SaveElement(std::string& jsonstr) override;
    void SaveElement_compare(std::string& jsonstr) override;
    void ReadElement(const Json& json) override;

    // Draws the current reading; display modes other than 0 and 1 draw nothing. Throws
    // std::invalid_argument for a reading that is no number, leaving the previous picture.
    void getpngbitmap(bool onplay);
    // The edit canvas's preview: a fresh picture at the element's size.
    bool DrawsPreview() const override { return true; }
    QByteArray PreviewPng() override;
    const ElementBackground* PreviewBackground() const override { return &FBackground; }
    const QByteArray& Pngstream() const { return fpicture.Png(); }
    const QImage& Pngshowimage() const { return fpicture.Image(); }
    const QImage& ShowedBitmap() const { return FShowedBitmap; }
    QSize InnerSize() const;
    // Lays `Filebmp` over the element's background into Pngstream, turned by the element's
    // rotation; Pngshowimage is loaded from it when it can be. The sensor's own drawing does not use it.
    void SetGDIPictureMode(const QImage& Filebmp, int BmpWidth, int Bmpheight);

    int32_t FDisplayMode = 0;
    int32_t FvarMode = 0;
    int32_t FCorrectValue = 0;
    int32_t FValueWidth = 6;
    ElementBackground FBackground;
    int32_t FTempmode = 0;
    int32_t FTempunit = 0;
    ElementFont FTempFont{"宋体", 16, false, false, false, 0x00FF00};
    bool FTempShowTxt = false;
    std::string FTempTxt;
    int32_t FTempNormalColor = 0x00FF00;
    int32_t FTempThresholdColor = 0x0000FF;
    int32_t FTempThresholdValue = 0;
    int32_t FTempThresholdCon = 0;
    int32_t FHumimode = 0;
    int32_t FHumiunit = 0;
    ElementFont FHumiFont{"宋体", 16, false, false, false, 0x00FF00};
    bool FHumiShowTxt = false;
    std::string FHumiTxt;
    int32_t FHumiNormalColor = 0x00FF00;
    int32_t FHumiThresholdColor = 0x0000FF;
    int32_t FHumiThresholdValue = 0;
    int32_t FHumiThresholdCon = 0;
    bool fplaying = false;

  private:
    std::string ObjectText(bool compare) const;
    void Draw();

    SensorReadingSource readings_;
    QImage FShowedBitmap;
    PngOnDemand fpicture;
};

// Registers the kind under its type string "sensor".
void RegisterSensorKind(ElementFactory& factory);

}  // namespace kav::model
