/*
 * Runs the clock element in its three display modes, dial (0), lunar (1) and digital (2), against
 * a clock that is set by hand. Tests set fields, call getpngbitmap and look at the pixels decoded
 * from Pngstream, or call SaveElement and read the text back through ReadElement. Drawing also
 * writes hand widths, mark sizes and label places back into the element, so those fields are
 * checked after the drawing call. The other tests cover modes and template indexes out of range,
 * the time offset, the background and the registration of the kind.
 */
#include "player/model/clock/datetime_element.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "player/foundation/lists/timer_defaults.h"
#include "player/model/core/colors.h"
#include "player/model/core/tests/image_test_helpers.h"
#include "player/model/core/tests/object_keys.h"

namespace kav::model {
namespace {

// The date and time are taken as local time, so the hour a test sets is the hour the element
// shows, whatever the time zone of the machine.
kav::win::Clock::WallTime At(QDate date, QTime time) {
    return kav::win::Clock::WallTime(std::chrono::milliseconds(QDateTime(date, time).toMSecsSinceEpoch()));
}

Json Parse(const std::string& text) {
    return Json::parse(text);
}

// The check for a null image is an EXPECT because an ASSERT can only stand in a function that
// returns nothing. A test that goes on with a null image fails at its own checks too.
QImage Rendered(const TMDateTimeN& clock) {
    const QImage image = testing::DecodedPng(clock.Pngstream());
    EXPECT_FALSE(image.isNull());
    return image;
}

// Whether a pixel within one pixel of `at` has exactly `colour`.
bool NearColour(const QImage& image, QPoint at, QRgb colour) {
    // The 3 x 3 block allows for rounding along a hand's edge. The comparison includes alpha, so a
    // half transparent edge pixel does not count. The point must lie at least one pixel inside the
    // image, because pixel() has no valid value outside it.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.pixel(at.x() + dx, at.y() + dy) == colour) return true;
    return false;
}

class ClockElement : public ::testing::Test {
  protected:
    // Tests move this clock after the element is built and expect the element to follow, so both
    // must share this object. Members are built in the order of their declaration and destroyed in
    // reverse, which means the clock has to stay above the element.
    kav::win::ManualClock clock_{At(QDate(2024, 3, 5), QTime(15, 30, 0))};
    TMDateTimeN element_{clock_};
};

TEST_F(ClockElement, NewClockSavesTheDialDefaults) {
    element_.SetUniqulid("{11111111-2222-3333-4444-555555555555}");
    std::string text;
    element_.SaveElement(text);
    EXPECT_NE(text.find("\"Element_Style\":0,"), std::string::npos);
    EXPECT_NE(text.find("\"Element_BAutoReset\":-1,\"Element_BAutoClockHand\":-1"), std::string::npos);
    EXPECT_NE(text.find("\"Element_ClockConstTxt\":\"\\u5317\\u4EAC\""), std::string::npos);
    const Json json = Parse(text);
    EXPECT_EQ(json["Element_ClockConstTxt"], "北京");
    EXPECT_EQ(json["Element_BkColor"], 0x333333);
    // The identity is written first. An object sorted by key would begin with one of the Element_B
    // keys, so this line also relies on Json keeping the order of the text.
    EXPECT_EQ(json.begin().key(), "Element_uniquid");
    // One key of the lunar mode and one of the digital mode stand for the settings that a dial
    // leaves out.
    EXPECT_FALSE(json.contains("Element_LunarAlign"));
    EXPECT_FALSE(json.contains("Element_TimeTxt"));
}

TEST_F(ClockElement, LunarObjectWithoutKeysReadsAsZeros) {
    // Only the mode is given. Missing keys of that mode are read as zero, false or empty text and
    // replace what the new element held, so an incomplete object does not bring back the defaults.
    element_.ReadElement(Parse("{\"Element_Style\":1}"));
    EXPECT_EQ(element_.FDisplayMode, 1);
    EXPECT_FALSE(element_.FLunarShowTxt);
    EXPECT_FALSE(element_.FLunarShowYear);
    EXPECT_FALSE(element_.FLunarShowMonth);
    EXPECT_FALSE(element_.FLunarShowSolar);
    EXPECT_EQ(element_.FLunarAlign, 0);
    EXPECT_FALSE(element_.FLunarSingal);
    EXPECT_EQ(element_.FLunarYearColor, 0);
    EXPECT_EQ(element_.FLunarFont.name, "");
    // Settings of the other modes are left alone.
    EXPECT_EQ(element_.FClockConstTxt, "北京");
}

TEST_F(ClockElement, EachModeRoundTripsItsOwnSettings) {
    for (int mode = 0; mode <= 2; ++mode) {
        TMDateTimeN source(clock_);
        source.FDisplayMode = mode;
        source.FOffsetMode = 1;
        source.FHourOffset = 5;
        source.FMinuteOffset = 30;
        // The quotes, here and in the time text, have to be escaped on saving, or the text could
        // not be parsed again.
        source.FClockConstTxt = "say \"hi\"";
        source.FDateFont = {"Arial", 14, true, false, true, 0x123456};
        source.Fmindotstyle = 2;
        source.FLunarTxt = "农历";
        source.FLunarSingal = true;
        source.FLunarFont = {"Serif", 11, false, true, false, 0x00AA00};
        source.FTimeTxt = "time \"now\"";
        source.FShowWeek = false;
        source.FHNSStyle = 15;
        source.FTimeFont = {"Mono", 12, true, true, true, 0xABCDEF};
        // Never saved: come back with the defaults.
        source.FHourHandLen = 9;
        source.FBDateStyle = 3;
        source.FBWeekStyle = 4;
        std::string text;
        source.SaveElement(text);
        TMDateTimeN read(clock_);
        read.ReadElement(Parse(text));
        std::string again;
        read.SaveElement(again);
        // Saving the read element again compares all saved keys of the mode at once. A key missing
        // from both texts would go unnoticed, which is why single fields are compared as well.
        EXPECT_EQ(again, text) << mode;
        EXPECT_EQ(read.FOffsetMode, 1);
        EXPECT_EQ(read.FHourOffset, 5);
        EXPECT_EQ(read.FMinuteOffset, 30);
        EXPECT_EQ(read.FHourHandLen, 5);
        EXPECT_EQ(read.FMinuteHandLen, 7);
        EXPECT_EQ(read.FSecondHandLen, 8);
        EXPECT_EQ(read.FBDateStyle, 6);
        EXPECT_EQ(read.FBWeekStyle, 0);
        // The text holds the settings of one mode, so only that mode's fields can match the
        // source. The offset checked above is saved in all three modes.
        if (mode == 0) {
            EXPECT_EQ(read.FClockConstTxt, "say \"hi\"");
            EXPECT_EQ(read.FDateFont, source.FDateFont);
            EXPECT_EQ(read.Fmindotstyle, 2);
        } else if (mode == 1) {
            EXPECT_EQ(read.FLunarTxt, "农历");
            EXPECT_TRUE(read.FLunarSingal);
            EXPECT_EQ(read.FLunarFont, source.FLunarFont);
        } else {
            EXPECT_EQ(read.FTimeTxt, "time \"now\"");
            EXPECT_FALSE(read.FShowWeek);
            EXPECT_EQ(read.FHNSStyle, 15);
            EXPECT_EQ(read.FTimeFont, source.FTimeFont);
        }
    }
}

TEST_F(ClockElement, EachModeWritesItsKeysInOrder) {
    // These keys open the object in all three modes, and the key lists below start with a space
    // because they are appended to this string. Comparing one joined string makes a missing, added
    // or moved key fail.
    const std::string head = "Element_uniquid Element_Parent_Uniqulid Element_Name Element_Style " +
                             testing::kBackgroundKeys +
                             " Element_OffsetMode Element_HourOffset Element_MinuteOffset";
    const struct {
        int mode;
        std::string keys;
    } cases[] = {
        {0,
         " Element_ClockConstTxt Element_BShowConst Element_BShowDate Element_BShowWeek"
         " Element_BAutoReset Element_BAutoClockHand Element_ConstLabelX Element_ConstLabelY"
         " Element_DateLabelX Element_DateLabelY Element_WeekLabelX Element_WeekLabelY"
         " Element_ConstFont_Color Element_ConstFont_Name Element_ConstFont_Size"
         " Element_ConstFont_Bold Element_ConstFont_Italic Element_ConstFont_Underline"
         " Element_DateFont_Color Element_DateFont_Name Element_DateFont_Size"
         " Element_DateFont_Bold Element_DateFont_Italic Element_DateFont_Underline"
         " Element_WeekFont_Color Element_WeekFont_Name Element_WeekFont_Size"
         " Element_WeekFont_Bold Element_WeekFont_Italic Element_WeekFont_Underline"
         " Element_ClockFont_Color Element_ClockFont_Name Element_ClockFont_Size"
         " Element_ClockFont_Bold Element_ClockFont_Italic Element_ClockFont_Underline"
         " Element_CenterStyle Element_CenterSize Element_CenterColor Element_Mhrdotstyle"
         " Element_Mhrdotsize Element_Mhrdotcolor Element_Hrdotstyle Element_Hrdotsize"
         " Element_Hrdotcolor Element_Mindotstyle Element_Mindotsize Element_Mindotcolor"
         " Element_HandStyle Element_HourHandWidth Element_HourHandColor Element_MinuteHandWidth"
         " Element_MinuteHandColor Element_SecondhandWidth Element_Secondhandcolor"},
        {1,
         " Element_LunarAlign Element_LunarTxt Element_LunarTxtColor Element_LunarYearColor"
         " Element_LunarMonthColor Element_LunarSolarColor Element_LunarSingal"
         " Element_LunarShowTxt Element_LunarShowYear Element_LunarShowMonth"
         " Element_LunarShowSolar Element_Font_Color Element_Font_Name Element_Font_Size"
         " Element_Font_Bold Element_Font_Italic Element_Font_Underline"},
        {2,
         " Element_TimeTxt Element_TimeAlign Element_ConstTxtColor Element_YMDStyle"
         " Element_WeekStyle Element_HNSStyle Element_YMDColor Element_WeekColor Element_HNSColor"
         " Element_TimeSingal Element_ShowConstTxt Element_ShowYMD Element_ShowWEEK"
         " Element_ShowHNS Element_Font_Color Element_Font_Name Element_Font_Size"
         " Element_Font_Bold Element_Font_Italic Element_Font_Underline"},
    };
    for (const auto& c : cases) {
        // The same element is switched from mode to mode, so the keys must follow the current mode
        // and nothing left from the save before.
        element_.FDisplayMode = c.mode;
        std::string text;
        element_.SaveElement(text);
        EXPECT_EQ(testing::ObjectKeys(text), head + c.keys) << c.mode;
    }
}

TEST_F(ClockElement, CompareFormBlanksIdentityByMode) {
    element_.SetUniqulid("{11111111-2222-3333-4444-555555555555}");
    element_.SetParentuniqulid("{AAAAAAAA-2222-3333-4444-555555555555}");
    element_.SetFileName("clock");
    // With the id and name blank, two elements with equal settings can give equal text. The parent
    // is blanked for the dial only: in modes 1 and 2, elements under different parents still
    // differ in this form.
    const struct {
        int mode;
        bool parentKept;
    } cases[] = {{0, false}, {1, true}, {2, true}};
    for (const auto& c : cases) {
        element_.FDisplayMode = c.mode;
        std::string text;
        element_.SaveElement_compare(text);
        const Json json = Parse(text);
        EXPECT_EQ(json["Element_uniquid"], "") << c.mode;
        EXPECT_EQ(json["Element_Name"], "") << c.mode;
        EXPECT_EQ(json["Element_Parent_Uniqulid"], c.parentKept ? element_.Parentuniqulid() : "") << c.mode;
    }
}

TEST_F(ClockElement, UnknownModeDrawsAndSavesNothing) {
    element_.SetWidth(100);
    element_.SetHeight(100);
    // A first drawing in dial mode provides a picture that the unknown mode must then leave in
    // place.
    element_.getpngbitmap(false);
    const QByteArray before = element_.Pngstream();
    ASSERT_FALSE(before.isEmpty());
    element_.FDisplayMode = 3;
    // Going from 15:30 to 15:37 would move the hands, so an unchanged stream shows that no drawing
    // took place, not that the new picture happened to look the same.
    clock_.Advance(std::chrono::minutes(7));
    element_.getpngbitmap(true);
    EXPECT_EQ(element_.Pngstream(), before);
    // The string starts filled, so a SaveElement that merely returned early would fail here: it
    // has to empty the caller's string.
    std::string text = "x";
    element_.SaveElement(text);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(element_.GetBitmap(true).isNull());
}

TEST_F(ClockElement, TemplateIndexBeyondTheCatalogKeepsThePreviousPicture) {
    element_.FDisplayMode = 2;
    element_.SetWidth(200);
    element_.SetHeight(60);
    element_.getpngbitmap(true);
    const QByteArray before = element_.Pngstream();
    element_.FYMDStyle = 99;
    // The exception must leave getpngbitmap before the stored stream is touched, so a caller that
    // catches it still has the last good picture.
    EXPECT_THROW(element_.getpngbitmap(true), std::out_of_range);
    EXPECT_EQ(element_.Pngstream(), before);
}

TEST_F(ClockElement, PictureSizeFollowsBorderAndRotation) {
    // The border comes off both ends of a side: 120 x 80 with border 2 gives 116 x 76. Rotation
    // codes 2 and 3 swap the sides afterwards, giving 76 x 116 for the same border, while code 1
    // keeps them, as 114 x 74 for border 3 shows.
    const struct {
        int border, rotate;
        QSize size;
    } cases[] = {
        {0, 0, {120, 80}}, {2, 0, {116, 76}}, {2, 2, {76, 116}}, {1, 3, {78, 118}}, {3, 1, {114, 74}}};
    for (int mode = 0; mode <= 2; ++mode) {
        for (const auto& c : cases) {
            // A new element for each case keeps values written back by an earlier drawing out of
            // the next one.
            TMDateTimeN clock(clock_);
            clock.FDisplayMode = mode;
            clock.SetWidth(120);
            clock.SetHeight(80);
            clock.SetBorderWith(c.border);
            clock.SetRotate(c.rotate);
            clock.getpngbitmap(false);
            EXPECT_EQ(Rendered(clock).size(), c.size) << mode << " " << c.border << " " << c.rotate;
        }
    }
}

TEST_F(ClockElement, DialHandsAtHalfPastThree) {
    element_.SetWidth(100);
    element_.SetHeight(100);
    element_.FHourHandWidth = 0;  // replaced by the table value
    element_.getpngbitmap(true);
    const QImage image = Rendered(element_);
    // A dial of 100 pixels falls into the lowest size step, which gives widths 2, 1 and 1 and
    // marks of size 1.
    EXPECT_EQ(element_.FHourHandWidth, 2);
    EXPECT_EQ(element_.FMinuteHandWidth, 1);
    EXPECT_EQ(element_.FSecondhandWidth, 1);
    EXPECT_EQ(element_.Fmhrdotsize, 1);
    EXPECT_EQ(element_.Fhrdotsize, 1);
    EXPECT_EQ(element_.Fmindotsize, 1);
    // Minute hand straight down (lime), second hand straight up (red), hour hand at 105 degrees
    // (yellow), all opaque.
    EXPECT_TRUE(NearColour(image, {50, 62}, qRgba(0, 255, 0, 255)));
    // The centre is (50, 50) and the second hand is 40 long, so a point 30 above the centre lies
    // on it.
    EXPECT_TRUE(NearColour(image, {50, 20}, qRgba(255, 0, 0, 255)));
    // At 105 degrees the hour hand points 15 degrees below the horizontal: 8 pixels to the right
    // it has dropped 8 x tan 15 = 2.1, hence (58, 52).
    EXPECT_TRUE(NearColour(image, {58, 52}, qRgba(255, 255, 0, 255)));
    EXPECT_FALSE(NearColour(image, {50, 20}, qRgba(0, 255, 0, 255)));
    // This is the mirror image of the point on the hour hand, where a hand turning anticlockwise
    // would lie.
    EXPECT_FALSE(NearColour(image, {42, 52}, qRgba(255, 255, 0, 255)));
    // Nothing drawn between the hands away from the marks.
    EXPECT_EQ(qAlpha(image.pixel(30, 30)), 0);
    // The quarter mark at 3 o'clock: round dot around (96, 49) in white.
    EXPECT_EQ(image.pixel(96, 49), qRgba(255, 255, 255, 255));
    // No labels shown: their places are all 0.
    EXPECT_EQ(element_.FConstLabelX + element_.FConstLabelY + element_.FDateLabelX + element_.FDateLabelY +
                  element_.FWeekLabelX + element_.FWeekLabelY,
              0);
}

TEST_F(ClockElement, DialKeepsStoredMarkSizesWithoutAutoSizes) {
    element_.SetWidth(100);
    element_.SetHeight(100);
    // The flag governs the mark sizes as well as the hands. Left on, it would set both sizes below
    // to 1 on a dial of 100 pixels.
    element_.FautoClockhand = false;
    element_.Fmindotstyle = 0;
    // With automatic sizes off, 0 is a real setting that hides the minute marks, not a request for
    // a size from the table.
    element_.Fmindotsize = 0;
    element_.Fhrdotsize = 3;
    element_.getpngbitmap(true);
    EXPECT_EQ(element_.Fmindotsize, 0);
    EXPECT_EQ(element_.Fhrdotsize, 3);
    const QImage image = Rendered(element_);
    // The minute mark at 6 degrees (outer point (54, 2)) is not drawn.
    EXPECT_EQ(qAlpha(image.pixel(54, 3)), 0);
}

TEST_F(ClockElement, DialLabelsArePlacedAutomatically) {
    element_.SetWidth(300);
    element_.SetHeight(200);
    element_.FBShowConst = true;
    element_.FBShowDate = true;
    element_.getpngbitmap(true);
    // The metrics come from the label's own font, so the expected places hold for whatever font
    // the machine supplies.
    const QFontMetrics metrics(element_.FConstFont.ToQFont());
    // The constant text is centred in the upper half of the dial, which is 100 of the 200 pixels
    // high. A text 20 pixels high would start at (100 - 20) / 2 = 40.
    EXPECT_EQ(element_.FConstLabelY, (100 - metrics.height()) / 2);
    EXPECT_EQ(element_.FConstLabelX, (300 - metrics.horizontalAdvance(QString::fromUtf8("北京"))) / 2);
    // The date belongs to the lower half. The week stays hidden, so its place remains 0.
    EXPECT_GT(element_.FDateLabelY, 100);
    EXPECT_EQ(element_.FWeekLabelX, 0);
    EXPECT_EQ(element_.FWeekLabelY, 0);
}

TEST_F(ClockElement, DigitalTimeAloneIsCentred) {
    element_.FDisplayMode = 2;
    element_.FShowYMD = false;
    element_.FShowWeek = false;
    element_.FTimeSingal = true;
    element_.FHNSStyle = 2;
    element_.SetWidth(200);
    element_.SetHeight(60);
    element_.getpngbitmap(true);
    const QImage image = Rendered(element_);
    const QFont font = element_.FTimeFont.ToQFont();
    const QFontMetrics metrics(font);
    // Widths are added piece by piece because the strip is made of separate pieces. Measuring
    // "15:30:00" in one go could differ where the font moves neighbouring characters closer
    // together.
    int stripWidth = 0;
    for (QString piece : {"15", ":", "30", ":", "00"})
        stripWidth += metrics.horizontalAdvance(piece);
    // The strip is centred both ways: 60 pixels wide, it would start at (200 - 60) / 2 = 70.
    const QRect strip((200 - stripWidth) / 2, (60 - metrics.height()) / 2, stripWidth, metrics.height());
    const QRect ink = testing::InkBounds(image);
    ASSERT_FALSE(ink.isEmpty());
    // The ink has to lie within the strip, not fill it, since glyphs leave room at the sides and
    // within the line height.
    EXPECT_TRUE(strip.contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x"
                                     << ink.height();
    // A single stray character would also lie inside the strip, so the ink must cover more than
    // half its width.
    EXPECT_GT(ink.width(), stripWidth / 2);
    // Drawn in the time colour (red).
    const QPoint p = ink.center();
    // One pixel of pure red is enough. Smoothed edges hold blends of the colour, so a fixed point
    // in the text could not be tested reliably.
    bool red = false;
    for (int y = ink.top(); y <= ink.bottom() && !red; ++y)
        for (int x = ink.left(); x <= ink.right() && !red; ++x)
            red = image.pixel(x, y) == qRgba(255, 0, 0, 255);
    EXPECT_TRUE(red) << p.x();
}

TEST_F(ClockElement, OffsetMovesTheClockToThePreviousDay) {
    clock_.SetNow(At(QDate(2024, 3, 5), QTime(2, 0, 0)));
    element_.FOffsetMode = 1;
    element_.FHourOffset = 5;
    // Mode 1 subtracts, so 02:00 less 5 hours falls on the evening before. Mode 0 below adds, and
    // 22:30 plus 3 hours passes into the next day.
    EXPECT_EQ(element_.CurrentMoment(), (ClockMoment{QDate(2024, 3, 4), 21, 0, 0}));
    clock_.SetNow(At(QDate(2024, 3, 5), QTime(22, 30, 0)));
    element_.FOffsetMode = 0;
    element_.FHourOffset = 3;
    EXPECT_EQ(element_.CurrentMoment(), (ClockMoment{QDate(2024, 3, 6), 1, 30, 0}));
}

TEST_F(ClockElement, LunarModeDrawsItsShownItems) {
    element_.FDisplayMode = 1;
    element_.SetWidth(160);
    element_.SetHeight(100);
    element_.getpngbitmap(true);
    // The first drawing uses the show flags of a new element and serves as the counterpart to the
    // empty picture below.
    const QRect withAll = testing::InkBounds(Rendered(element_));
    element_.FLunarShowYear = false;
    element_.FLunarShowMonth = false;
    element_.FLunarShowSolar = false;
    element_.getpngbitmap(true);
    // The constant text is not switched off here, so this also shows that a new element draws
    // none.
    EXPECT_TRUE(testing::InkBounds(Rendered(element_)).isEmpty());
    EXPECT_GT(withAll.height(), 40);  // three lines of text
}

TEST_F(ClockElement, BackgroundCompositingLaysTheContentOverTheBackground) {
    element_.SetWidth(40);
    element_.SetHeight(20);
    element_.FBackground.FBkground = true;
    element_.FBackground.FBkShowMode = kBackgroundColour;
    // Colours are stored with blue in the high byte and red in the low one, so 0xFF0000 comes out
    // as qRgb(0, 0, 255).
    element_.FBackground.FBkColor = 0xFF0000;  // blue
    // The content has no alpha channel. Its black pixels let the background through, so (20, 10)
    // turns blue, while the white pixel at (5, 5) stays on top.
    QImage content(40, 20, QImage::Format_RGB32);
    content.fill(Qt::black);
    content.setPixel(5, 5, qRgb(255, 255, 255));
    element_.SetGDIPictureMode(content, 40, 20);
    // Equal bytes show that the element uses the shared compositor. The pixel checks after it are
    // still needed, because a wrong compositor would give the same wrong bytes on both sides.
    EXPECT_EQ(element_.Pngstream(), ComposeElementPng(content, 40, 20, 0, 0, element_.FBackground));
    EXPECT_EQ(element_.Pngshowimage().convertToFormat(QImage::Format_ARGB32).pixel(5, 5),
              qRgba(255, 255, 255, 255));
    EXPECT_EQ(element_.Pngshowimage().convertToFormat(QImage::Format_ARGB32).pixel(20, 10),
              qRgba(0, 0, 255, 255));
}

TEST(ClockKind, RegistersDatetime) {
    ElementFactory factory;
    RegisterClockKind(factory);
    auto element = factory.Create("datetime");
    ASSERT_NE(element, nullptr);
    // The type name alone would not prove which class was built, so the cast checks the object
    // itself.
    EXPECT_NE(dynamic_cast<TMDateTimeN*>(element.get()), nullptr);
    EXPECT_EQ(element->EType(), "datetime");
    EXPECT_EQ(element->Stunt(), -2);
    EXPECT_EQ(element->Interval(), 0);
}

}  // namespace
}  // namespace kav::model
