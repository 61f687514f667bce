/*
 * Drives the timer element with a hand-moved clock and checks what callers can observe: the text,
 * the decoded PNG, the JSON object and the kind's registration. The fixture's timer reads the
 * fixture's clock on every call, so moving the clock changes the next text without touching the
 * timer. Settings reach the picture only when getpngbitmap runs, so the picture tests set up
 * first, draw second and decode last.
 */
#include "player/model/timer/timer_element.h"

#include <gtest/gtest.h>

#include "player/model/core/tests/image_test_helpers.h"
#include "player/model/core/tests/object_keys.h"

namespace kav::model {
namespace {

// A QDateTime built from a date and a time alone is in the local zone, so the epoch value differs
// between machines while the local time the timer works with stays the same.
kav::win::Clock::WallTime At(QDate date, QTime time) {
    return kav::win::Clock::WallTime(std::chrono::milliseconds(QDateTime(date, time).toMSecsSinceEpoch()));
}

// EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void; a null
// image goes on to the caller's own checks.
QImage Rendered(const TMTimer& timer) {
    const QImage image = testing::DecodedPng(timer.Pngstream());
    EXPECT_FALSE(image.isNull());
    return image;
}

class TimerElement : public ::testing::Test {
  protected:
    // Declared before timer_, which keeps a reference to it: members are built in this order and
    // destroyed in reverse. The start lies 30 seconds before midnight, so a short step crosses
    // into the next day.
    kav::win::ManualClock clock_{At(QDate(2024, 3, 5), QTime(23, 59, 30))};
    TMTimer timer_{clock_};
};

TEST_F(TimerElement, TextFollowsTheInjectedClock) {
    timer_.FArriveDate = "2024-03-06";
    timer_.FArriveTime = "00:00:00";
    timer_.FText.showSecond = true;
    EXPECT_EQ(timer_.FormatTimerText(), "0天30秒");
    // Now 23:59:50, ten seconds short. The 15 seconds after that reach 00:00:05 on 6 March, where
    // target day and current day are equal and only the time of day tells that the target has
    // passed.
    clock_.Advance(std::chrono::seconds(20));
    EXPECT_EQ(timer_.FormatTimerText(), "0天10秒");
    clock_.Advance(std::chrono::seconds(15));
    EXPECT_EQ(timer_.FormatTimerText(), "0天05秒");  // counting up after the target
}

TEST_F(TimerElement, PictureSizeFollowsBorderAndRotation) {
    const struct {
        int border, rotate;
        QSize size;
    } cases[] = {
        {0, 0, {120, 50}}, {2, 0, {116, 46}}, {2, 2, {46, 116}}, {1, 3, {48, 118}}, {0, 1, {120, 50}}};
    // Width and height each lose twice the border, 120 - 2 * 2 = 116 and 50 - 2 * 2 = 46; codes 2
    // and 3 then exchange them, while code 1 leaves them as they are.
    for (const auto& c : cases) {
        TMTimer timer(clock_);
        timer.SetWidth(120);
        timer.SetHeight(50);
        timer.SetBorderWith(c.border);
        timer.SetRotate(c.rotate);
        timer.getpngbitmap();
        EXPECT_EQ(Rendered(timer).size(), c.size) << c.border << " " << c.rotate;
    }
}

TEST_F(TimerElement, CaptionAloneWhenNoPartIsShown) {
    timer_.SetWidth(160);
    timer_.SetHeight(60);
    timer_.FText.showDay = false;
    timer_.getpngbitmap();
    // Days are the one part shown by default, so hiding them empties the text. The drawing still
    // yields a valid picture, only without ink.
    EXPECT_TRUE(testing::InkBounds(Rendered(timer_)).isEmpty());
    timer_.FShowtxt = true;
    timer_.FConstText = "Caption";
    timer_.FConstTextcolor = 0x00FF00;
    timer_.getpngbitmap();
    const QImage image = Rendered(timer_);
    const QRect ink = testing::InkBounds(image);
    ASSERT_FALSE(ink.isEmpty());
    // The empty timer text still takes a line of the font's height, so the caption stays above the
    // middle of the 60 pixel picture instead of being centred in it.
    EXPECT_LT(ink.bottom(), 30);  // the caption sits in the upper part
    // Glyph edges may be blended, so a single fully covered pixel in the exact colour is enough.
    bool green = false;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x)
            green = green || image.pixel(x, y) == qRgba(0, 255, 0, 255);
    EXPECT_TRUE(green);
}

TEST_F(TimerElement, BadTargetKeepsThePreviousPicture) {
    timer_.SetWidth(100);
    timer_.SetHeight(40);
    timer_.getpngbitmap();
    const QByteArray before = timer_.Pngstream();
    ASSERT_FALSE(before.isEmpty());
    // The target is parsed before any drawing starts, so the exception leaves the stored PNG byte
    // for byte as it was.
    timer_.FArriveTime = "noon";
    EXPECT_THROW(timer_.getpngbitmap(), TimerFormatError);
    EXPECT_EQ(timer_.Pngstream(), before);
}

TEST_F(TimerElement, ProjectObjectRoundTrips) {
    timer_.SetUniqulid("{11111111-2222-3333-4444-555555555555}");
    timer_.FConstText = "还有 \"days\"";
    timer_.FArriveDate = "2030-10-01";
    timer_.FArriveTime = "08:00:00";
    // The font colour 0x00FFFF appears in the JSON as the decimal number 65535.
    timer_.FMFont = {"黑体", 20, true, false, true, 0x00FFFF};
    timer_.FText.showHour = true;
    timer_.FText.dayLength = 3;
    timer_.FText.hourUnit = "h";
    timer_.FShowMultLine = false;
    std::string text;
    timer_.SaveElement(text);
    EXPECT_NE(text.find("\"Element_ArriveDate\":\"2030-10-01\",\"Element_ArriveTime\":\"08:00:00\","
                        "\"Element_TimerFont_Color\":65535,\"Element_TimerFont_Name\":\"黑体\""),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Element_Stunt"), std::string::npos);
    // A second timer with default values shows that the settings come from the JSON. Equal texts
    // cover the written keys; the field checks below also catch a value lost in the same way by
    // writing and reading.
    TMTimer read(clock_);
    read.ReadElement(Json::parse(text));
    std::string again;
    read.SaveElement(again);
    EXPECT_EQ(again, text);
    EXPECT_EQ(read.FConstText, "还有 \"days\"");
    EXPECT_EQ(read.FMFont, timer_.FMFont);
    EXPECT_TRUE(read.FText.showHour);
    EXPECT_EQ(read.FText.dayLength, 3);

    std::string compare;
    timer_.SaveElement_compare(compare);
    const Json json = Json::parse(compare);
    // The id was set above, so the blank here comes from the compare form, which lets two elements
    // with equal settings give equal text.
    EXPECT_EQ(json["Element_uniquid"], "");
    EXPECT_EQ(json["Element_Name"], "");
}

TEST_F(TimerElement, ObjectKeysInTheirOrder) {
    std::string text;
    timer_.SaveElement(text);
    // The order of the calls in ObjectFields decides this string, so moving a field there fails
    // here.
    EXPECT_EQ(
        testing::ObjectKeys(text),
        "Element_uniquid Element_Parent_Uniqulid Element_Name " + testing::kBackgroundKeys +
            " Element_ConstText Element_Dayunit Element_Hourunit Element_Minuteunit Element_Secondunit"
            " Element_FormatStr Element_ArriveDate Element_ArriveTime Element_TimerFont_Color"
            " Element_TimerFont_Name Element_TimerFont_Size Element_TimerFont_Bold Element_TimerFont_Italic"
            " Element_TimerFont_Underline Element_TimerFont_Showtxt Element_ConstTextcolor Element_Showalign"
            " Element_TimerFont_ShowDay Element_TimerFont_ShowHour Element_TimerFont_ShowMinute"
            " Element_TimerFont_ShowSecond Element_TimerFont_ShowMultLine Element_TimerFont_ShowMinus"
            " Element_TimerFont_ShowZero Element_TimerFont_ShowAdd Element_TimerFont_ShowUnit"
            " Element_DayLength Element_HourLength Element_MinLength Element_SecLength");
}

TEST_F(TimerElement, MissingKeysReadAsOff) {
    std::string text;
    timer_.SaveElement(text);
    Json json = Json::parse(text);
    json.erase("Element_TimerFont_ShowUnit");
    json.erase("Element_TimerFont_ShowDay");
    // Read into the same timer, whose two flags were on: a missing key switches its flag off
    // rather than leaving the old value.
    timer_.ReadElement(json);
    EXPECT_FALSE(timer_.FText.showUnit);
    EXPECT_FALSE(timer_.FText.showDay);
    EXPECT_TRUE(timer_.FText.showAdd);
}

TEST_F(TimerElement, BackgroundCompositingUsesTheElementsRotation) {
    timer_.SetWidth(40);
    timer_.SetHeight(20);
    timer_.SetRotate(2);
    timer_.FBackground.FBkShowMode = kBackgroundColour;
    // 20 x 40 is the inner size of a 40 x 20 element with rotation code 2 and no border.
    QImage content(20, 40, QImage::Format_RGB32);
    content.fill(Qt::white);
    timer_.SetGDIPictureMode(content, 40, 20);
    EXPECT_EQ(timer_.Pngstream(), ComposeElementPng(content, 40, 20, 0, 2, timer_.FBackground));
    EXPECT_FALSE(timer_.Pngshowimage().isNull());
}

TEST(TimerKind, RegistersTimer) {
    ElementFactory factory;
    RegisterTimerKind(factory);
    auto element = factory.Create("timer");
    ASSERT_NE(dynamic_cast<TMTimer*>(element.get()), nullptr);
    EXPECT_EQ(element->Stunt(), -2);
    EXPECT_EQ(element->Interval(), 0);
}

}  // namespace
}  // namespace kav::model
