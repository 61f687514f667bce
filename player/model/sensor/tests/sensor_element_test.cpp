/*
 * Tests the sensor element from the choice of a reading text up to the decoded PNG and the saved
 * JSON. Most element tests pass in a lambda as the reading source, so no application context is
 * needed and a test can change the readings between two draws. Pictures are judged by their
 * colours, ink bounds and size, not by comparison with stored images.
 */
#include "player/model/sensor/sensor_element.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <set>

#include "platform/win/guid.h"
#include "player/model/core/tests/image_test_helpers.h"

namespace kav::model {
namespace {

// Mixes decimal points and commas and leaves the second humidity sensor unknown, so one set covers
// the conversion and the "not found" path.
SensorTexts Readings() {
    SensorTexts texts;
    texts.temperature1Celsius = "23.5";
    texts.temperature1Fahrenheit = "74.3";
    texts.temperature2Celsius = "-4,5";
    texts.temperature2Fahrenheit = "23,9";
    texts.humidity1 = "45";
    texts.humidity2 = "Unknow";
    return texts;
}

// Units 2 and 3 show that value and sign are chosen separately: 2 reads Celsius and 3 Fahrenheit,
// both without a sign. The last row still expects "%RH", because SensorUnitText knows nothing of
// validity; leaving the unit out is up to Draw.
TEST(SensorReadings, PickedBySensorAndUnit) {
    const struct {
        int mode, sensor, unit;
        const char* text;
        bool valid;
        const char* unitText;
    } cases[] = {{0, 0, 0, "23.5", true, "℃"},
                 {0, 0, 1, "74.3", true, "℉"},
                 {0, 0, 3, "74.3", true, ""},
                 {0, 0, 2, "23.5", true, ""},
                 {0, 1, 0, "-4.5", true, "℃"},
                 {0, 1, 1, "23.9", true, "℉"},
                 {1, 0, 0, "45", true, "%RH"},
                 {1, 0, 1, "45", true, ""},
                 {1, 1, 0, "Sensor not found", false, "%RH"}};
    for (const auto& c : cases) {
        const SensorReading reading = PickReading(Readings(), c.mode, c.sensor, c.unit);
        EXPECT_EQ(reading.text, c.text) << c.mode << c.sensor << c.unit;
        EXPECT_EQ(reading.valid, c.valid);
        EXPECT_EQ(SensorUnitText(c.mode, c.unit), c.unitText);
    }
    SensorTexts empty;
    empty.temperature1Celsius = "";
    EXPECT_FALSE(PickReading(empty, 0, 0, 0).valid);
}

// The rows with 10 against 10 and 30 against 30 pin down that equality is normal for both
// conditions. Condition 2 stands for the unknown ones, which stay normal even at 99 against 10.
TEST(SensorThresholds, ColourByCondition) {
    const int32_t normal = 1, alarm = 2;
    const struct {
        const char* reading;
        int condition, threshold;
        int32_t colour;
    } cases[] = {{"9", 0, 10, alarm},  {"10", 0, 10, normal}, {"9.99", 0, 10, alarm},
                 {"31", 1, 30, alarm}, {"30", 1, 30, normal}, {"30.5", 1, 30, alarm},
                 {"-5", 0, 0, alarm},  {"99", 2, 10, normal}, {" 12 ", 0, 10, normal}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadingColour(c.reading, c.condition, c.threshold, normal, alarm), c.colour)
            << c.reading << " " << c.condition;
    EXPECT_THROW(ReadingColour("warm", 0, 10, normal, alarm), std::invalid_argument);
    EXPECT_THROW(ReadingColour("12abc", 0, 10, normal, alarm), std::invalid_argument);
}

// EXPECT is used because ASSERT works only in functions returning void. A null image has no
// pixels, so a failed decode leads to an empty colour set and not to a crash.
QImage Rendered(const TMSensorTH& sensor) {
    const QImage image = testing::DecodedPng(sensor.Pngstream());
    EXPECT_FALSE(image.isNull());
    return image;
}

// The opaque colours drawn in the picture.
std::set<QRgb> Colours(const QImage& image) {
    // Partly transparent pixels at the glyph edges are left out, so a text in one colour yields a
    // set of exactly one entry.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255) colours.insert(image.pixel(x, y));
    return colours;
}

// The lambda holds texts by reference, so each draw sees the latest assignment. Colours are stored
// with blue in the high byte: the default alarm colour 0x0000FF therefore comes out as red. 31 is
// above the threshold of 30, while 30 itself is not.
TEST(SensorElement, DrawsInTheAlarmColourWhenTheConditionHolds) {
    SensorTexts texts = Readings();
    TMSensorTH sensor([&texts] { return texts; });
    sensor.SetWidth(160);
    sensor.SetHeight(40);
    sensor.FTempThresholdCon = 1;
    sensor.FTempThresholdValue = 30;
    texts.temperature1Celsius = "31";
    sensor.getpngbitmap(true);
    EXPECT_EQ(Colours(Rendered(sensor)), (std::set<QRgb>{qRgba(255, 0, 0, 255)}));
    texts.temperature1Celsius = "30";
    sensor.getpngbitmap(true);
    EXPECT_EQ(Colours(Rendered(sensor)), (std::set<QRgb>{qRgba(0, 255, 0, 255)}));
}

// Default texts are empty, which takes the "not found" path. If the message were 100 pixels wide,
// its ink would have to lie between 100 and 200; a unit drawn after it would push the ink to the
// right.
TEST(SensorElement, MissingSensorIsCentredWithoutUnit) {
    SensorTexts texts;
    TMSensorTH sensor([&texts] { return texts; });
    sensor.SetWidth(300);
    sensor.SetHeight(40);
    sensor.getpngbitmap(false);
    const QImage image = Rendered(sensor);
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    const QFontMetrics metrics(sensor.FTempFont.ToQFont());
    const int width = metrics.horizontalAdvance(QStringLiteral("Sensor not found"));
    EXPECT_GE(ink.left(), (300 - width) / 2);
    EXPECT_LE(ink.right(), (300 - width) / 2 + width);
    EXPECT_EQ(Colours(image), (std::set<QRgb>{qRgba(0, 255, 0, 255)}));
}

// The first draw succeeds with "23.5" and supplies the bytes to compare. Mode 5 then returns
// without drawing, so the unusable "hot" is not parsed and nothing is thrown.
TEST(SensorElement, ReadingThatIsNoNumberKeepsThePreviousPicture) {
    SensorTexts texts = Readings();
    TMSensorTH sensor([&texts] { return texts; });
    sensor.getpngbitmap(true);
    const QByteArray before = sensor.Pngstream();
    texts.temperature1Celsius = "hot";
    EXPECT_THROW(sensor.getpngbitmap(true), std::invalid_argument);
    EXPECT_EQ(sensor.Pngstream(), before);
    sensor.FDisplayMode = 5;
    sensor.getpngbitmap(true);
    EXPECT_EQ(sensor.Pngstream(), before);
}

// The border takes 2 pixels from each side, so 100x40 becomes 96x36, and rotation 3 swaps the
// sides to 36x96.
TEST(SensorElement, PictureSizeFollowsBorderAndRotation) {
    TMSensorTH sensor([] { return Readings(); });
    sensor.SetWidth(100);
    sensor.SetHeight(40);
    sensor.SetBorderWith(2);
    sensor.SetRotate(3);
    sensor.getpngbitmap(true);
    EXPECT_EQ(Rendered(sensor).size(), QSize(36, 96));
}

// The quotation marks in the caption check that JSON escaping survives both directions. Saving the
// element that was read must give the same text again, which also covers fields not compared one
// by one.
TEST(SensorElement, HumidityRoundTripsItsFontAndCaption) {
    TMSensorTH sensor([] { return Readings(); });
    sensor.FDisplayMode = 1;
    sensor.FHumiFont = {"黑体", 22, true, true, false, 0};
    sensor.FHumiTxt = "湿度 \"RH\"";
    sensor.FHumiShowTxt = true;
    sensor.FHumiThresholdValue = 80;
    sensor.FHumiThresholdCon = 1;
    sensor.FValueWidth = 4;
    std::string text;
    sensor.SaveElement(text);
    EXPECT_NE(text.find("\"Element_Humi_Font_Name\":\"黑体\""), std::string::npos) << text;
    EXPECT_EQ(text.find("Element_Temp_"), std::string::npos);
    TMSensorTH read([] { return Readings(); });
    read.ReadElement(Json::parse(text));
    EXPECT_EQ(read.FDisplayMode, 1);
    EXPECT_EQ(read.FHumiFont, sensor.FHumiFont);
    EXPECT_EQ(read.FHumiTxt, "湿度 \"RH\"");
    EXPECT_TRUE(read.FHumiShowTxt);
    EXPECT_EQ(read.FHumiThresholdValue, 80);
    EXPECT_EQ(read.FHumiThresholdCon, 1);
    EXPECT_EQ(read.FValueWidth, 4);
    std::string again;
    read.SaveElement(again);
    EXPECT_EQ(again, text);
}

// The compare form blanks the id and the name but keeps the parent id. In mode 2 the save must
// overwrite the JSON still held in text with an empty string, not leave it as it was.
TEST(SensorElement, CompareFormAndUnknownModes) {
    TMSensorTH sensor([] { return Readings(); });
    sensor.SetParentuniqulid("{AAAAAAAA-2222-3333-4444-555555555555}");
    std::string text;
    sensor.SaveElement_compare(text);
    const Json json = Json::parse(text);
    EXPECT_EQ(json["Element_uniquid"], "");
    EXPECT_EQ(json["Element_Name"], "");
    EXPECT_EQ(json["Element_Parent_Uniqulid"], "{AAAAAAAA-2222-3333-4444-555555555555}");
    sensor.FDisplayMode = 2;
    sensor.SaveElement(text);
    EXPECT_EQ(text, "");
}

// Nothing is drawn here, so the default reading source is not called and no application context
// has to be installed.
TEST(SensorKind, NewElementsGetTheirOwnIds) {
    ElementFactory factory;
    RegisterSensorKind(factory);
    auto a = factory.Create("sensor");
    auto b = factory.Create("sensor");
    ASSERT_NE(dynamic_cast<TMSensorTH*>(a.get()), nullptr);
    EXPECT_TRUE(kav::win::IsGuidText(a->Uniqulid()));
    EXPECT_NE(a->Uniqulid(), b->Uniqulid());
    EXPECT_EQ(a->Stunt(), -2);
}

}  // namespace
}  // namespace kav::model
