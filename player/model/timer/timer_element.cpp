#include "player/model/timer/timer_element.h"

#include <QFontMetrics>
#include <QPainter>

#include "player/model/clock/clock_time.h"
#include "player/model/clock/mask_png.h"
#include "player/model/core/json_text.h"
#include "player/model/core/colors.h"
#include "player/model/core/project_json.h"

namespace kav::model {

TMTimer::TMTimer(const kav::win::Clock& clock) : clock_(clock) {
    ElementType = "timer";
    FStunt = -2;
    FInterval = 0;
}

QSize TMTimer::InnerSize() const {
    int w = FWidth, h = FHeight;
    if (FBorderWith >= 1) {
        w -= 2 * FBorderWith;
        h -= 2 * FBorderWith;
    }
    if (FRotate == 2 || FRotate == 3) std::swap(w, h);
    return {w, h};
}

std::string TMTimer::FormatTimerText() const {
    return kav::model::FormatTimerText(LocalNow(clock_), FArriveDate, FArriveTime, FText);
}

void TMTimer::getpngbitmap() {
    fplaying = false;
    DrawTimerText();
}

QImage TMTimer::GetBitmap(bool onplay) {
    fplaying = onplay;
    DrawTimerText();
    return FTextBitmap;
}

void TMTimer::SetGDIPictureMode(const QImage& Filebmp, int BmpWidth, int Bmpheight) {
    fpngstream = ComposeElementPng(Filebmp, BmpWidth, Bmpheight, FBorderWith, FRotate, FBackground);
    QImage loaded;
    if (loaded.loadFromData(fpngstream, "PNG")) fpngshowimage = loaded;
}

void TMTimer::DrawTimerText() {
    const std::string text = FormatTimerText();
    const QSize size = InnerSize();
    const int W = size.width(), H = size.height();
    QImage colour(std::max(1, W), std::max(1, H), QImage::Format_RGB32);
    QImage mask(colour.size(), QImage::Format_RGB32);
    colour.fill(Qt::black);
    mask.fill(Qt::black);
    const QFont font = FMFont.ToQFont();
    const QFontMetrics metrics(font);
    const QString timerText = QString::fromStdString(text);
    const QString caption = QString::fromStdString(FConstText);
    const int tw = metrics.horizontalAdvance(timerText), th = metrics.height();
    const int cw = FShowtxt ? metrics.horizontalAdvance(caption) : 0;
    const int ch = FShowtxt ? metrics.height() : 0;
    const TimerPlaces places = LayoutTimer(W, H, tw, th, cw, ch, FShowMultLine, FShowalign);
    {
        QPainter colourPainter(&colour);
        QPainter maskPainter(&mask);
        colourPainter.setFont(font);
        maskPainter.setFont(font);
        maskPainter.setPen(Qt::white);
        const QPoint ascent(0, metrics.ascent());
        if (FShowtxt) {
            colourPainter.setPen(ColorFromBgr(FConstTextcolor));
            colourPainter.drawText(places.caption + ascent, caption);
            maskPainter.drawText(places.caption + ascent, caption);
        }
        colourPainter.setPen(ColorFromBgr(FMFont.color));
        colourPainter.drawText(places.timer + ascent, timerText);
        maskPainter.drawText(places.timer + ascent, timerText);
    }
    fpngshowimage = MaskCreatePNG(colour, mask);
    fpngstream = PngBytes(fpngshowimage);
}

std::string TMTimer::ObjectText(bool compare) const {
    JsonObjectWriter w;
    WriteIdentityBlock(w, *this, compare);
    WriteBackgroundBlock(w, FBackground);
    w.Text("Element_ConstText", FConstText)
        .Text("Element_Dayunit", FText.dayUnit)
        .Text("Element_Hourunit", FText.hourUnit)
        .Text("Element_Minuteunit", FText.minuteUnit)
        .Text("Element_Secondunit", FText.secondUnit)
        .Text("Element_FormatStr", FFormatStr)
        .Raw("Element_ArriveDate", RawJsonText(FArriveDate))
        .Raw("Element_ArriveTime", RawJsonText(FArriveTime))
        .Int("Element_TimerFont_Color", FMFont.color)
        .Raw("Element_TimerFont_Name", RawJsonText(FMFont.name))
        .Int("Element_TimerFont_Size", FMFont.size)
        .Truth("Element_TimerFont_Bold", FMFont.bold)
        .Truth("Element_TimerFont_Italic", FMFont.italic)
        .Truth("Element_TimerFont_Underline", FMFont.underline)
        .Truth("Element_TimerFont_Showtxt", FShowtxt)
        .Int("Element_ConstTextcolor", FConstTextcolor)
        .Int("Element_Showalign", FShowalign)
        .Truth("Element_TimerFont_ShowDay", FText.showDay)
        .Truth("Element_TimerFont_ShowHour", FText.showHour)
        .Truth("Element_TimerFont_ShowMinute", FText.showMinute)
        .Truth("Element_TimerFont_ShowSecond", FText.showSecond)
        .Truth("Element_TimerFont_ShowMultLine", FShowMultLine)
        .Truth("Element_TimerFont_ShowMinus", FShowMinus)
        .Truth("Element_TimerFont_ShowZero", FText.showZero)
        .Truth("Element_TimerFont_ShowAdd", FText.showAdd)
        .Truth("Element_TimerFont_ShowUnit", FText.showUnit)
        .Int("Element_DayLength", FText.dayLength)
        .Int("Element_HourLength", FText.hourLength)
        .Int("Element_MinLength", FText.minLength)
        .Int("Element_SecLength", FText.secLength);
    return w.Finish();
}

void TMTimer::SaveElement(std::string& jsonstr) {
    jsonstr = ObjectText(false);
}

void TMTimer::SaveElement_compare(std::string& jsonstr) {
    jsonstr = ObjectText(true);
}

void TMTimer::ReadElement(const Json& json) {
    ReadIdentityBlock(json, *this);
    ReadBackgroundBlock(json, FBackground);
    FConstText = ReadText(json, "Element_ConstText");
    FText.dayUnit = ReadText(json, "Element_Dayunit");
    FText.hourUnit = ReadText(json, "Element_Hourunit");
    FText.minuteUnit = ReadText(json, "Element_Minuteunit");
    FText.secondUnit = ReadText(json, "Element_Secondunit");
    FFormatStr = ReadText(json, "Element_FormatStr");
    FArriveDate = ReadText(json, "Element_ArriveDate");
    FArriveTime = ReadText(json, "Element_ArriveTime");
    FMFont.color = ReadInt(json, "Element_TimerFont_Color");
    FMFont.name = ReadText(json, "Element_TimerFont_Name");
    FMFont.size = ReadInt(json, "Element_TimerFont_Size");
    FMFont.bold = ReadTruth(json, "Element_TimerFont_Bold");
    FMFont.italic = ReadTruth(json, "Element_TimerFont_Italic");
    FMFont.underline = ReadTruth(json, "Element_TimerFont_Underline");
    FShowtxt = ReadTruth(json, "Element_TimerFont_Showtxt");
    FConstTextcolor = ReadInt(json, "Element_ConstTextcolor");
    FShowalign = ReadInt(json, "Element_Showalign");
    FText.showDay = ReadTruth(json, "Element_TimerFont_ShowDay");
    FText.showHour = ReadTruth(json, "Element_TimerFont_ShowHour");
    FText.showMinute = ReadTruth(json, "Element_TimerFont_ShowMinute");
    FText.showSecond = ReadTruth(json, "Element_TimerFont_ShowSecond");
    FShowMultLine = ReadTruth(json, "Element_TimerFont_ShowMultLine");
    FShowMinus = ReadTruth(json, "Element_TimerFont_ShowMinus");
    FText.showZero = ReadTruth(json, "Element_TimerFont_ShowZero");
    FText.showAdd = ReadTruth(json, "Element_TimerFont_ShowAdd");
    FText.showUnit = ReadTruth(json, "Element_TimerFont_ShowUnit");
    FText.dayLength = ReadInt(json, "Element_DayLength");
    FText.hourLength = ReadInt(json, "Element_HourLength");
    FText.minLength = ReadInt(json, "Element_MinLength");
    FText.secLength = ReadInt(json, "Element_SecLength");
}

void RegisterTimerKind(ElementFactory& factory) {
    factory.Register("timer", [] { return std::make_unique<TMTimer>(); });
}

}  // namespace kav::model
