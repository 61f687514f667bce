/*
 * Turns the latest sensor texts into a one-line picture and converts the element to and from
 * project JSON. A draw fetches the texts from the reading source, picks one, chooses its colour by
 * the threshold and paints caption, value and unit into fpicture, which Pngstream serves. The
 * display mode selects the temperature or the humidity half of the settings in drawing, saving and
 * reading alike, so a saved setting added to one half needs its twin in the other and a line in
 * both ObjectText and ReadElement.
 */
#include "player/model/sensor/sensor_element.h"

#include <QFontMetrics>
#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "platform/win/gettext.h"
#include "player/model/clock/masked_picture.h"
#include "player/model/core/colors.h"
#include "player/model/core/json_text.h"
#include "player/model/core/project_json.h"

namespace kav::model {
namespace {

// A reading may carry a decimal comma, while std::from_chars accepts only a point.
std::string PointsForCommas(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

// Trims spaces at both ends and requires the rest to be one whole number: " 12 " gives 12 and
// "-4,5" gives -4.5. An empty or all-space reading throws before the pointers are formed, since
// both searches then return npos.
double ReadingNumber(const std::string& reading) {
    const std::string text = PointsForCommas(reading);
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    if (first == std::string::npos) throw std::invalid_argument("no number: " + reading);
    double value = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // from_chars stops quietly at the first character it can't use, so "12abc" yields 12 without
    // an error code; comparing ptr with end is what rejects it.
    if (ec != std::errc() || ptr != end)
        throw std::invalid_argument("'" + reading + "' is not a valid number");
    return value;
}

}  // namespace

// The constructors take this as their default source. Draw calls it afresh each time, so the
// context is looked up when drawing and not when the element is built.
SensorTexts CurrentSensorTexts() {
    return CurrentAppContext().SensorReadings();
}

// Units 1 and 3 choose the Fahrenheit text and all others the Celsius one; humidity ignores the
// unit. Sensor 0 is the first sensor, and any other number means the second.
SensorReading PickReading(const SensorTexts& texts, int displayMode, int sensor, int unit) {
    std::string text;
    if (displayMode == 0) {
        const bool fahrenheit = unit == 1 || unit == 3;
        if (sensor == 0) {
            text = fahrenheit ? texts.temperature1Fahrenheit : texts.temperature1Celsius;
        } else {
            text = fahrenheit ? texts.temperature2Fahrenheit : texts.temperature2Celsius;
        }
    } else {
        text = sensor == 0 ? texts.humidity1 : texts.humidity2;
    }
    // "Unknow" is matched exactly as spelled here. Callers must check valid before parsing,
    // because the replacement text is a translated message and not a number.
    if (text.empty() || text == "Unknow") return {kav::win::_("Sensor not found"), false};
    return {PointsForCommas(text), true};
}

// Unit 3 gets no sign although PickReading gives it a Fahrenheit value.
std::string SensorUnitText(int displayMode, int unit) {
    if (displayMode == 0) {
        if (unit == 0) return "℃";
        if (unit == 1) return "℉";
        return {};
    }
    return unit == 0 ? "%RH" : std::string();
}

// A reading equal to the threshold stays normal under both conditions: with threshold 30,
// condition 1 alarms at 30.5 but not at 30. The number is parsed before the condition is looked
// at, so a reading that is no number throws even where the result would be the normal colour.
int32_t ReadingColour(const std::string& reading, int condition, int threshold, int32_t normal,
                      int32_t alarm) {
    const double value = ReadingNumber(reading);
    switch (condition) {
        case 0:
            return value >= threshold ? normal : alarm;
        case 1:
            return value > threshold ? alarm : normal;
        default:
            return normal;
    }
}

TMSensorTH::TMSensorTH(SensorReadingSource readings)
    : TMSensorTH(StoredId{NewUniqueId()}, std::move(readings)) {}

TMSensorTH::TMSensorTH(StoredId id, SensorReadingSource readings)
    : TElement(std::move(id)), readings_(std::move(readings)) {
    ElementType = kSensorAreaType;
    FStunt = -2;
    FInterval = 0;
}

QSize TMSensorTH::InnerSize() const {
    return InnerDrawingSize(*this);
}

// In other display modes the playing flag still changes, but Pngstream keeps the picture of the
// last successful draw.
void TMSensorTH::getpngbitmap(bool onplay) {
    fplaying = onplay;
    if (FDisplayMode == 0 || FDisplayMode == 1) Draw();
}

QImage TMSensorTH::GetBitmap(bool onplay) {
    getpngbitmap(onplay);
    return FShowedBitmap;
}

void TMSensorTH::SetGDIPictureMode(const QImage& Filebmp, int BmpWidth, int Bmpheight) {
    fpicture.SetPng(ComposeElementPng(Filebmp, BmpWidth, Bmpheight, FBorderWith, FRotate, FBackground));
}

void TMSensorTH::Draw() {
    const bool temperature = FDisplayMode == 0;
    // Calling an empty std::function would throw, so a missing source counts as empty texts and
    // draws the "not found" message.
    const SensorTexts texts = readings_ ? readings_() : SensorTexts{};
    const int unit = temperature ? FTempunit : FHumiunit;
    const SensorReading reading = PickReading(texts, FDisplayMode, temperature ? FTempmode : FHumimode, unit);
    const ElementFont& elementFont = temperature ? FTempFont : FHumiFont;
    const bool showCaption = temperature ? FTempShowTxt : FHumiShowTxt;
    const QString caption = QString::fromStdString(temperature ? FTempTxt : FHumiTxt);
    const int32_t normal = temperature ? FTempNormalColor : FHumiNormalColor;
    // An invalid reading skips ReadingColour, which would throw on the message text. When a valid
    // one does throw, fpicture has not been touched yet, so the previous picture survives.
    const int32_t colourValue =
        reading.valid ? ReadingColour(reading.text, temperature ? FTempThresholdCon : FHumiThresholdCon,
                                      temperature ? FTempThresholdValue : FHumiThresholdValue, normal,
                                      temperature ? FTempThresholdColor : FHumiThresholdColor)
                      : normal;

    const QSize size = InnerSize();
    const QFont font = elementFont.ToQFont();
    const QFontMetrics metrics(font);
    const QString value = QString::fromStdString(reading.text);
    const QString unitText = QString::fromStdString(SensorUnitText(FDisplayMode, unit));
    const int cw = showCaption ? metrics.horizontalAdvance(caption) : 0;
    const int vw = metrics.horizontalAdvance(value);
    const int vh = metrics.height();
    // The unit counts towards the width only when it is also drawn below; the two conditions must
    // agree or the line is no longer centred.
    const int total = cw + vw + (reading.valid ? metrics.horizontalAdvance(unitText) : 0);
    // With a width of 160 and a total of 60 the text starts at 50. A total of 130 in a width of
    // 100 gives -15, so an overlong line sticks out equally on both sides.
    int x = (size.width() - total) / 2;
    const int y = (size.height() - vh) / 2;
    MaskedPicture picture(size, font);
    const int baseline = y + metrics.ascent();
    // x is captured by reference, so each piece lands where the one before it ended, as long as x
    // is advanced between the calls.
    auto write = [&](const QString& text) {
        picture.DrawText(QPoint(x, baseline), text, ColorFromBgr(colourValue));
    };
    if (showCaption) {
        write(caption);
        x += cw;
    }
    write(value);
    x += vw;
    if (reading.valid) write(unitText);
    fpicture.SetImage(picture.WithAlpha());
}

// Only the half belonging to the display mode is written, under its own key prefix; the other
// half's settings are not saved. Any other mode gives an empty string, not an empty JSON object.
std::string TMSensorTH::ObjectText(bool compare) const {
    if (FDisplayMode != 0 && FDisplayMode != 1) return {};
    const bool temperature = FDisplayMode == 0;
    const std::string p = temperature ? "Element_Temp_" : "Element_Humi_";
    const ElementFont& font = temperature ? FTempFont : FHumiFont;
    JsonObjectWriter w;
    // The compare form keeps the parent id.
    WriteIdentityBlock(w, *this, compare, {.id = true, .parent = false, .name = true});
    w.Int("Element_Style", FDisplayMode);
    WriteBackgroundBlock(w, FBackground);
    w.Int("Element_VarMode", FvarMode)
        .Int("Element_CorrectValue", FCorrectValue)
        .Int("Element_ValueWidth", FValueWidth)
        .Int(p + "Mode", temperature ? FTempmode : FHumimode)
        .Int(p + "ThresholdValue", temperature ? FTempThresholdValue : FHumiThresholdValue)
        .Int(p + "ThresholdCon", temperature ? FTempThresholdCon : FHumiThresholdCon)
        .Int(p + "NormalColor", temperature ? FTempNormalColor : FHumiNormalColor)
        .Int(p + "ThresholdColor", temperature ? FTempThresholdColor : FHumiThresholdColor)
        .Text(p + "Txt", temperature ? FTempTxt : FHumiTxt)
        .Truth(p + "ShowTxt", temperature ? FTempShowTxt : FHumiShowTxt)
        .Raw(p + "Font_Name", RawJsonText(font.name))
        .Int(p + "Font_Size", font.size)
        .Truth(p + "Font_Bold", font.bold)
        .Truth(p + "Font_Italic", font.italic)
        .Truth(p + "Font_Underline", font.underline);
    return w.Finish();
}

void TMSensorTH::SaveElement(std::string& jsonstr) {
    jsonstr = ObjectText(false);
}

void TMSensorTH::SaveElement_compare(std::string& jsonstr) {
    jsonstr = ObjectText(true);
}

void TMSensorTH::ReadElement(const Json& json) {
    ReadIdentityBlock(json, *this);
    FDisplayMode = ReadInt(json, "Element_Style");
    ReadBackgroundBlock(json, FBackground);
    FvarMode = ReadInt(json, "Element_VarMode");
    FCorrectValue = ReadInt(json, "Element_CorrectValue");
    FValueWidth = ReadInt(json, "Element_ValueWidth");
    // The mode has to be known before this point, as it decides which keys to look up. Other modes
    // keep just the shared fields read above.
    if (FDisplayMode != 0 && FDisplayMode != 1) return;
    const bool temperature = FDisplayMode == 0;
    const std::string p = temperature ? "Element_Temp_" : "Element_Humi_";
    // A reference, so the assignments below reach the member itself. The bracketed conditionals
    // work the same way: both branches are members of one type, which makes the result assignable.
    ElementFont& font = temperature ? FTempFont : FHumiFont;
    (temperature ? FTempmode : FHumimode) = ReadInt(json, p + "Mode");
    font.color = ReadInt(json, p + "Font_Color");
    font.size = ReadInt(json, p + "Font_Size");
    font.name = ReadText(json, p + "Font_Name");
    font.bold = ReadTruth(json, p + "Font_Bold");
    font.italic = ReadTruth(json, p + "Font_Italic");
    font.underline = ReadTruth(json, p + "Font_Underline");
    (temperature ? FTempNormalColor : FHumiNormalColor) = ReadInt(json, p + "NormalColor");
    (temperature ? FTempThresholdColor : FHumiThresholdColor) = ReadInt(json, p + "ThresholdColor");
    (temperature ? FTempThresholdValue : FHumiThresholdValue) = ReadInt(json, p + "ThresholdValue");
    (temperature ? FTempThresholdCon : FHumiThresholdCon) = ReadInt(json, p + "ThresholdCon");
    (temperature ? FTempShowTxt : FHumiShowTxt) = ReadTruth(json, p + "ShowTxt");
    (temperature ? FTempTxt : FHumiTxt) = ReadText(json, p + "Txt");
}

// Redraws first, so a reading that is no number throws from here as well, and the playing flag is
// left false.
QByteArray TMSensorTH::PreviewPng() {
    getpngbitmap(false);
    return Pngstream();
}

void RegisterSensorKind(ElementFactory& factory) {
    factory.Register(std::string(kSensorAreaType),
                     {.number = 11,
                      .displayName = kav::win::N_("Sensor"),
                      .picture = AreaPicture::Element,
                      .ownBackground = true,
                      .drawnPicture = DrawnPicture::ElementPreview,
                      .firstElementName = "\u6E29\u6E7F\u5EA61",
                      .selfContained = true},
                     [](StoredId id) { return std::make_unique<TMSensorTH>(std::move(id)); });
}

}  // namespace kav::model
