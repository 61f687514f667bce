/*
 * Joins the timer's settings to its picture and to its JSON form. A drawing formats the text for
 * the clock's current time, measures it, asks LayoutTimer for the places and stores the finished
 * picture in fpicture, from which Pngstream and Pngshowimage are served. Nothing redraws by
 * itself: after a change of settings or time a caller must ask again. Saving and loading share one
 * field list, so the two cannot drift apart.
 */
#include "player/model/timer/timer_element.h"

#include <QFontMetrics>

#include "platform/win/gettext.h"
#include "player/model/clock/clock_time.h"
#include "player/model/clock/masked_picture.h"
#include "player/model/core/colors.h"
#include "player/model/core/json_fields.h"
#include "player/model/core/project_json.h"

namespace kav::model {

TMTimer::TMTimer(const kav::win::Clock& clock) : TMTimer(StoredId{NewUniqueId()}, clock) {}

// The clock is kept by reference and must outlive the timer.
TMTimer::TMTimer(StoredId id, const kav::win::Clock& clock) : TElement(std::move(id)), clock_(clock) {
    ElementType = kTimerAreaType;
    FStunt = -2;
    FInterval = 0;
}

QSize TMTimer::InnerSize() const {
    return InnerDrawingSize(*this);
}

// Computed anew on each call, so the result follows the clock; a target that cannot be parsed
// throws TimerFormatError from here through each drawing method.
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

// Replaces the same stored picture that DrawTimerText fills, so whichever of the two ran last is
// what Pngstream returns.
void TMTimer::SetGDIPictureMode(const QImage& Filebmp, int BmpWidth, int Bmpheight) {
    fpicture.SetPng(ComposeElementPng(Filebmp, BmpWidth, Bmpheight, FBorderWith, FRotate, FBackground));
}

void TMTimer::DrawTimerText() {
    // Comes first because it can throw: fpicture is assigned only in the last line, so a bad
    // target leaves the previous picture in place.
    const std::string text = FormatTimerText();
    const QSize size = InnerSize();
    const int W = size.width(), H = size.height();
    const QFont font = FMFont.ToQFont();
    const QFontMetrics metrics(font);
    const QString timerText = QString::fromStdString(text);
    const QString caption = QString::fromStdString(FConstText);
    // The height comes from the font and not from the text, so an empty text still takes up a line
    // in the layout.
    const int tw = metrics.horizontalAdvance(timerText), th = metrics.height();
    // A hidden caption counts as 0 x 0; the zero height makes the multi-line layout centre the
    // timer text alone, and the zero width does the same on a single line.
    const int cw = FShowtxt ? metrics.horizontalAdvance(caption) : 0;
    const int ch = FShowtxt ? metrics.height() : 0;
    const TimerPlaces places = LayoutTimer(W, H, tw, th, cw, ch, FShowMultLine, FShowalign);
    MaskedPicture picture(size, font);
    // LayoutTimer gives top left corners while text is drawn from its baseline, so both places
    // move down by the ascent. Without it the text would sit too high and lose its top at the
    // picture's upper edge.
    const QPoint ascent(0, metrics.ascent());
    if (FShowtxt) picture.DrawText(places.caption + ascent, caption, ColorFromBgr(FConstTextcolor));
    picture.DrawText(places.timer + ascent, timerText, ColorFromBgr(FMFont.color));
    fpicture.SetImage(picture.WithAlpha());
}

template <class Self, class Io>
void TMTimer::ObjectFields(Self& t, Io& io) {
    // Runs with a const timer and a writer to save, and with a mutable timer and a reader to load.
    // The chain's order is the key order in the saved text, and the key strings must stay as
    // spelled or projects already saved would lose those values.
    io.Text("Element_ConstText", t.FConstText)
        .Text("Element_Dayunit", t.FText.dayUnit)
        .Text("Element_Hourunit", t.FText.hourUnit)
        .Text("Element_Minuteunit", t.FText.minuteUnit)
        .Text("Element_Secondunit", t.FText.secondUnit)
        .Text("Element_FormatStr", t.FFormatStr)
        .RawText("Element_ArriveDate", t.FArriveDate)
        .RawText("Element_ArriveTime", t.FArriveTime);
    FontFields(io, "Element_TimerFont", t.FMFont, true);
    io.Truth("Element_TimerFont_Showtxt", t.FShowtxt)
        .Int("Element_ConstTextcolor", t.FConstTextcolor)
        .Int("Element_Showalign", t.FShowalign)
        .Truth("Element_TimerFont_ShowDay", t.FText.showDay)
        .Truth("Element_TimerFont_ShowHour", t.FText.showHour)
        .Truth("Element_TimerFont_ShowMinute", t.FText.showMinute)
        .Truth("Element_TimerFont_ShowSecond", t.FText.showSecond)
        .Truth("Element_TimerFont_ShowMultLine", t.FShowMultLine)
        .Truth("Element_TimerFont_ShowMinus", t.FShowMinus)
        .Truth("Element_TimerFont_ShowZero", t.FText.showZero)
        .Truth("Element_TimerFont_ShowAdd", t.FText.showAdd)
        .Truth("Element_TimerFont_ShowUnit", t.FText.showUnit)
        .Int("Element_DayLength", t.FText.dayLength)
        .Int("Element_HourLength", t.FText.hourLength)
        .Int("Element_MinLength", t.FText.minLength)
        .Int("Element_SecLength", t.FText.secLength);
}

// The identity and background blocks come before the timer's own keys. `compare` affects only the
// identity block, which then leaves id and name blank.
std::string TMTimer::ObjectText(bool compare) const {
    JsonObjectWriter w;
    WriteIdentityBlock(w, *this, compare);
    WriteBackgroundBlock(w, FBackground);
    ObjectFields(*this, w);
    return w.Finish();
}

void TMTimer::SaveElement(std::string& jsonstr) {
    jsonstr = ObjectText(false);
}

void TMTimer::SaveElement_compare(std::string& jsonstr) {
    jsonstr = ObjectText(true);
}

// Goes through the same three groups as ObjectText. A flag whose key is missing becomes false,
// even where a new timer has it on.
void TMTimer::ReadElement(const Json& json) {
    ReadIdentityBlock(json, *this);
    ReadBackgroundBlock(json, FBackground);
    JsonFieldReader reader(json);
    ObjectFields(*this, reader);
}

// Draws first so that the preview shows the current time and settings; a bad target throws instead
// of returning the old picture.
QByteArray TMTimer::PreviewPng() {
    getpngbitmap();
    return Pngstream();
}

namespace {

// A new timer's units in the interface language (the kind's own are Chinese).
void NewTimerTexts(TElement& element) {
    // Elements of another type are left alone. The translated units become ordinary field values
    // that are saved with the element, so a later change of language does not alter them.
    if (auto* timer = dynamic_cast<TMTimer*>(&element)) {
        timer->FText.dayUnit = kav::win::_("d");
        timer->FText.hourUnit = kav::win::_("h");
        timer->FText.minuteUnit = kav::win::_("min");
        timer->FText.secondUnit = kav::win::_("s");
    }
}

}  // namespace

void RegisterTimerKind(ElementFactory& factory) {
    factory.Register(std::string(kTimerAreaType),
                     {.number = 6,
                      .displayName = kav::win::N_("Timer"),
                      .picture = AreaPicture::Element,
                      .ownBackground = true,
                      .drawnPicture = DrawnPicture::ElementPreview,
                      .firstElementName = "\u8BA1\u65F61",
                      .selfContained = true,
                      .fileReferences = FileReferences::FirstBackground,
                      .dropsLostElements = false,
                      .newElementTexts = &NewTimerTexts},
                     [](StoredId id) { return std::make_unique<TMTimer>(std::move(id)); });
}

}  // namespace kav::model
