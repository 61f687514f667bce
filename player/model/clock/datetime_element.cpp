/*
 * Draws the clock element as lines of text or as a dial and stores the result in the element's
 * picture. getpngbitmap picks the drawing by FDisplayMode; both kinds take the time from
 * CurrentMoment and the names from Templates, paint a colour picture and a mask with the same
 * geometry, and pass the pair to Finish. Drawing a dial also changes the element, because computed
 * hand widths and, if so set, label places and mark sizes are written back to its fields.
 * RegisterClockKind at the end makes the kind known to the element factory.
 */
#include "player/model/clock/datetime_element.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <array>

#include "platform/win/gettext.h"
#include "player/foundation/lists/timer_defaults.h"
#include "player/model/clock/clock_layout.h"
#include "player/model/clock/dial_geometry.h"
#include "player/model/clock/mask_png.h"
#include "player/model/clock/masked_picture.h"
#include "player/model/core/colors.h"
#include "player/model/core/image_helpers.h"
#include "player/model/lunar/chn_cal.h"

namespace kav::model {
namespace {

// The size is raised to at least one pixel each way, as QPainter cannot paint on a null image. The
// fill is needed because a new QImage has undefined pixels.
QImage BlackPicture(QSize size) {
    QImage picture(std::max(1, size.width()), std::max(1, size.height()), QImage::Format_RGB32);
    picture.fill(Qt::black);
    return picture;
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A text label and its mask, cut to the text's size (0 x 0 when hidden).
struct Label {
    QImage colour;
    QImage mask;
    QSize size;
};

// A negative fieldWidth means the width of the text itself. With a wider field, right alignment
// moves the text by the difference: a field of 60 and a text of 42 start it at x = 18. The height
// is the font's, whatever the text, so labels in one font line up.
Label TextLabel(const std::string& text, const QFont& font, QColor colour, int fieldWidth,
                bool rightAligned) {
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(Q(text));
    Label label;
    label.size = QSize(fieldWidth < 0 ? textWidth : fieldWidth, metrics.height());
    const int x = rightAligned ? label.size.width() - textWidth : 0;
    MaskedPicture picture(label.size, font);
    picture.DrawText(QPoint(x, metrics.ascent()), Q(text), colour);
    label.colour = picture.Colour();
    label.mask = picture.Mask();
    return label;
}

}  // namespace

TMDateTimeN::TMDateTimeN(const kav::win::Clock& clock, const Catalog* catalog)
    : TMDateTimeN(StoredId{NewUniqueId()}, clock, catalog) {}

TMDateTimeN::TMDateTimeN(StoredId id, const kav::win::Clock& clock, const Catalog* catalog)
    : TElement(std::move(id)), clock_(clock), catalog_(catalog) {
    ElementType = kClockAreaType;
    FStunt = -2;
    FInterval = 0;
}

// A catalog given to the constructor wins; a null pointer selects the built-in defaults.
const Catalog& TMDateTimeN::Templates() const {
    return catalog_ != nullptr ? *catalog_ : kav::foundation::TimerDefaults();
}

QSize TMDateTimeN::DrawingSize() const {
    return InnerDrawingSize(*this);
}

ClockMoment TMDateTimeN::CurrentMoment() const {
    return ShiftClockTime(LocalNow(clock_), ClockOffset{FOffsetMode, FHourOffset, FMinuteOffset});
}

// The flag is kept because GetBitmapSteam redraws with the last one given. A display mode other
// than 0, 1 or 2 draws nothing and leaves the element's picture as it was.
void TMDateTimeN::getpngbitmap(bool onplay) {
    fplaying = onplay;
    switch (FDisplayMode) {
        case 0:
            DrawAnalogClock();
            break;
        case 1:
            DrawTextClock(true);
            break;
        case 2:
            DrawTextClock(false);
            break;
        default:
            break;
    }
}

QImage TMDateTimeN::GetBitmap(bool onplay) {
    getpngbitmap(onplay);
    return FShowedBitmap;
}

// Redraws before encoding, so the call also replaces the element's picture. A null FShowedBitmap
// gives an empty array instead of a BMP.
QByteArray TMDateTimeN::GetBitmapSteam() {
    getpngbitmap(fplaying);
    QByteArray bytes;
    if (FShowedBitmap.isNull()) return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    FShowedBitmap.save(&buffer, "BMP");
    return bytes;
}

// Builds the picture from the caller's image with the element's border, rotation and background,
// without reading the clock. The next getpngbitmap that draws replaces it.
void TMDateTimeN::SetGDIPictureMode(const QImage& Filebmp, int BmpWidth, int Bmpheight) {
    FPicture.SetPng(ComposeElementPng(Filebmp, BmpWidth, Bmpheight, FBorderWith, FRotate, FBackground));
}

// Common last step of both drawings. The two images must have the same size and geometry, since
// the mask tells which pixels of the colour image belong to the clock.
void TMDateTimeN::Finish(const QImage& colour, const QImage& mask) {
    FPicture.SetImage(MaskCreatePNG(colour, mask));
}

// Serves both text modes; `lunar` only selects which group of fields is read. The order matters:
// labels are drawn first because their sizes feed the layout, and the layout must be known before
// anything is put into the final picture.
void TMDateTimeN::DrawTextClock(bool lunar) {
    const QSize size = DrawingSize();
    const int W = size.width(), H = size.height();
    const Catalog& catalog = Templates();
    const ElementFont& elementFont = lunar ? FLunarFont : FTimeFont;
    const QFont font = elementFont.ToQFont();
    const QFontMetrics metrics(font);
    const ClockMoment moment = CurrentMoment();
    // Strips are clipped to this size: a fixed one for the lunar mode, the element's drawing size
    // for the other.
    const QSize stripLimit = lunar ? QSize(800, 600) : size;

    // The four positions are the same in every array of this method: constant text, year or date,
    // month or week day, solar term or time. An item's index therefore also selects its colour,
    // label, size and place.
    const bool show[4] = {lunar ? FLunarShowTxt : FShowConstTxt, lunar ? FLunarShowYear : FShowYMD,
                          lunar ? FLunarShowMonth : FShowWeek, lunar ? FLunarShowSolar : FShowHNS};
    const int32_t colours[4] = {lunar ? FLunarTxtColor : FConstTxtColor, lunar ? FLunarYearColor : FYMDColor,
                                lunar ? FLunarMonthColor : FWeekColor, lunar ? FLunarSolarColor : FHNSColor};
    const std::string& constText = lunar ? FLunarTxt : FTimeTxt;

    // Items 2..4 become label pictures; item 1 is written directly.
    std::array<Label, 4> labels;
    std::array<ClockItem, 4> items;
    // An empty constant text has no size, but stays shown if its flag is set. LayoutClockItems
    // then still counts it, so in one-line mode the next item starts one blank further right.
    items[0] = {show[0], constText.empty()
                             ? QSize(0, 0)
                             : QSize(metrics.horizontalAdvance(Q(constText)), metrics.height())};
    auto stripItem = [&](int index, std::string_view list, int templateIndex) {
        const auto pieces = TemplatePieces(catalog, CatalogTemplate(catalog, list, templateIndex), moment);
        TemplateStrip strip = DrawTemplateStrip(pieces, font, ColorFromBgr(colours[index]), stripLimit);
        labels[static_cast<size_t>(index)] = {strip.colour, strip.mask, strip.size};
    };
    if (lunar) {
        // The lunar mode uses two fixed entries of ymd_list instead of a style field. A catalog
        // with fewer than 22 entries there makes CatalogTemplate throw when the year is shown.
        if (show[1]) stripItem(1, "ymd_list", 21);
        if (show[2]) stripItem(2, "ymd_list", 20);
        if (show[3]) {
            std::string solar;
            SolarTermCountdown(solar, moment.date);
            // The field has the width of a sample text, not of the current one, so the layout
            // stays still while the number of days changes.
            const int field = metrics.horizontalAdvance(Q(std::string(kSolarFieldSample)));
            labels[3] = TextLabel(solar, font, ColorFromBgr(colours[3]), field, false);
        }
    } else {
        if (show[1]) stripItem(1, "ymd_list", FYMDStyle);
        if (show[2]) {
            const auto names = CatalogNames(catalog, "week_list", FWeekStyle);
            // The widest name of the list sets the field, so the items beside the week day keep
            // their places from day to day.
            int field = 0;
            for (const auto& name : names)
                field = std::max(field, metrics.horizontalAdvance(Q(name)));
            labels[2] = TextLabel(WeekDayText(catalog, FWeekStyle, moment.date), font,
                                  ColorFromBgr(colours[2]), field, false);
        }
        if (show[3]) stripItem(3, "hns_list", FHNSStyle);
    }
    // Must run after the labels are drawn, as it takes their sizes. Item 0 was filled above and
    // has no label picture.
    for (size_t i = 1; i < 4; ++i)
        items[i] = {show[i], show[i] ? labels[i].size : QSize(0, 0)};

    const bool oneLine = lunar ? FLunarSingal : FTimeSingal;
    const int align = lunar ? FLunarAlign : FTimeAlign;
    const auto places = LayoutClockItems(items, W, H, metrics.height(),
                                         metrics.horizontalAdvance(QStringLiteral(" ")), oneLine, align);

    MaskedPicture picture(size, font);
    if (show[0] && !constText.empty())
        picture.DrawText(places[0] + QPoint(0, metrics.ascent()), Q(constText), ColorFromBgr(colours[0]));
    for (size_t i = 1; i < 4; ++i) {
        if (!show[i] || labels[i].size.isEmpty()) continue;
        picture.DrawLabel(places[i], labels[i].colour, labels[i].mask, QRect(QPoint(0, 0), labels[i].size));
    }
    Finish(picture.Colour(), picture.Mask());
}

// Draws in layers: marks, then labels, then hands, each covering the one before. Everything before
// the painters only measures or computes, and part of it is stored in the element's fields, from
// where the painting code reads it.
void TMDateTimeN::DrawAnalogClock() {
    const QSize size = DrawingSize();
    const int W = size.width(), H = size.height();
    const Catalog& catalog = Templates();
    const ClockMoment moment = CurrentMoment();

    // Labels.
    Label constant, date, week;
    if (FBShowConst && !FClockConstTxt.empty()) {
        constant = TextLabel(FClockConstTxt, FConstFont.ToQFont(), ColorFromBgr(FConstFont.color), -1, false);
    }
    {
        const QFont font = FDateFont.ToQFont();
        // The template is looked up and drawn before FBShowDate is tested, so an FBDateStyle
        // outside ymd_list throws even when the date is hidden. The week list below is read in the
        // same way.
        const auto pieces =
            TemplatePieces(catalog, CatalogTemplate(catalog, "ymd_list", FBDateStyle), moment);
        TemplateStrip strip = DrawTemplateStrip(pieces, font, ColorFromBgr(FDateFont.color), size);
        if (FBShowDate) date = {strip.colour, strip.mask, strip.size};
    }
    {
        const QFont font = FWeekFont.ToQFont();
        const QFontMetrics metrics(font);
        int field = 0;
        for (const auto& name : CatalogNames(catalog, "week_list", FBWeekStyle))
            field = std::max(field, metrics.horizontalAdvance(Q(name)));
        // Right-aligned in a field as wide as the longest name, so the right edge of the text
        // stays put when the day changes.
        Label drawn = TextLabel(WeekDayText(catalog, FBWeekStyle, moment.date), font,
                                ColorFromBgr(FWeekFont.color), field, true);
        if (FBShowWeek) week = drawn;
    }
    // The computed places overwrite the stored ones; without FAutoReset the stored ones are used
    // as they are. A hidden label still has the default QSize, which counts as empty, so its place
    // becomes (0, 0).
    if (FAutoReset) {
        const DialLabels places = AutoDialLabels(constant.size, date.size, week.size, W, H);
        FConstLabelX = places.constant.x();
        FConstLabelY = places.constant.y();
        FDateLabelX = places.date.x();
        FDateLabelY = places.date.y();
        FWeekLabelX = places.week.x();
        FWeekLabelY = places.week.y();
    }
    const int S = std::min(W, H);
    // Replaces the stored mark sizes by ones derived from the shorter side of the drawing.
    // Otherwise the element's own sizes stay in force.
    if (FautoClockhand) {
        const DotSizes dots = GetClockDotSizes(S);
        Fmhrdotsize = dots.quarter;
        Fhrdotsize = dots.hour;
        Fmindotsize = dots.minute;
    }

    QImage dial = BlackPicture(size);
    QImage dialMask = BlackPicture(size);
    const QFont dialFont = FClockFont.ToQFont();
    const QFontMetrics dialMetrics(dialFont);
    // Measures a long numeral of the chosen kind as the room a numeral needs at the ring.
    const QSize numeralSize(dialMetrics.horizontalAdvance(Fmhrdotstyle == kMarkRoman ? QStringLiteral("VIII")
                                                                                     : QStringLiteral("12")),
                            dialMetrics.height());
    // Only the style and size of the quarter marks go into the ring. Larger hour or minute marks
    // don't change its radius.
    const MarkRing ring = ComputeMarkRing(W, H, Fmhrdotstyle, Fmhrdotsize, numeralSize);

    // Runs once for the picture and once for the mask. Only the colour depends on isMask; geometry
    // that depended on it would make the mask miss some painted pixels.
    auto drawMarks = [&](QPainter& p, bool isMask) {
        p.setFont(dialFont);
        // Sixty marks, six degrees apart. Multiples of 90 are quarter marks, other multiples of 30
        // hour marks and the rest minute marks: 36 is a minute mark, 60 an hour mark and 90 a
        // quarter mark.
        for (int a = 0; a < 360; a += 6) {
            const bool minuteMark = a % 30 != 0;
            const bool quarter = a % 90 == 0;
            const int style = minuteMark ? Fmindotstyle : (quarter ? Fmhrdotstyle : Fhrdotstyle);
            const int s = minuteMark ? Fmindotsize : (quarter ? Fmhrdotsize : Fhrdotsize);
            const QColor colour =
                isMask ? QColor(Qt::white)
                       : ColorFromBgr(minuteMark ? Fmindotcolor : (quarter ? Fmhrdotcolor : Fhrdotcolor));
            const QPoint outer = DialPoint(ring.centre, ring.radius, a);
            const QPoint inner = DialPoint(ring.centre, minuteMark ? ring.radius95 : ring.radius90, a);
            p.setPen(QPen(colour, 1));
            p.setBrush(colour);
            switch (style) {
                case kMarkTick:
                    // Needed because a QPen of width 0 is not invisible: Qt draws it one pixel
                    // wide.
                    if (s == 0) break;
                    // Quarter ticks are filled bars instead of lines. Their thickness s is added
                    // across the tick: in x for 0 and 180 degrees, in y for 90 and 270.
                    // normalized() is needed where the inner point lies above or to the left of
                    // the outer one.
                    if (minuteMark || !quarter) {
                        p.setPen(QPen(colour, s));
                        p.drawLine(outer, inner);
                    } else if (a == 0 || a == 180) {
                        p.fillRect(QRect(outer, QPoint(inner.x() + s, inner.y())).normalized(), colour);
                    } else {
                        p.fillRect(QRect(outer, QPoint(inner.x(), inner.y() + s)).normalized(), colour);
                    }
                    break;
                case kMarkRound:
                    // QRect built from two points includes both corners. With s = 3 and x = 50 it
                    // spans 46 to 52, to which the outline pen is added. Size 0 is not skipped
                    // here, unlike for ticks.
                    p.drawEllipse(QRect(QPoint(outer.x() - s - 1, outer.y() - s - 1),
                                        QPoint(outer.x() + s - 1, outer.y() + s - 1)));
                    break;
                case kMarkSquare:
                    // Spans 2 * s pixels: s = 3 at x = 50 fills 47 to 52. With s = 0 the rectangle
                    // is empty and nothing is painted.
                    p.fillRect(QRect(QPoint(outer.x() - s, outer.y() - s),
                                     QPoint(outer.x() + s - 1, outer.y() + s - 1)),
                               colour);
                    break;
                case kMarkArabic:
                case kMarkRoman: {
                    if (minuteMark) break;
                    // a / 30 runs from 0 to 11, so the numeral functions are given 0, not 12, for
                    // the mark at angle 0.
                    const QString text = style == kMarkArabic ? ArabicNumeral(a / 30) : RomanNumeral(a / 30);
                    // Centres the text on the ring point. drawText takes the baseline, so the
                    // ascent is added to the top edge.
                    const QPoint topLeft(outer.x() - RoundHalfEven(dialMetrics.horizontalAdvance(text) / 2.0),
                                         outer.y() - RoundHalfEven(dialMetrics.height() / 2.0));
                    p.setPen(colour);
                    p.drawText(topLeft + QPoint(0, dialMetrics.ascent()), text);
                    break;
                }
                default:
                    break;
            }
        }
    };

    // Unlike the mark sizes, the hand widths are recomputed at every drawing, so values set in
    // these three fields beforehand have no effect.
    const HandWidths widths = GetClockHandWidths(S);
    FHourHandWidth = widths.hour;
    FMinuteHandWidth = widths.minute;
    FSecondhandWidth = widths.second;
    const HandGeometry hands = ComputeHands(W, H, FHourHandLen, FMinuteHandLen, FSecondHandLen, moment.hour,
                                            moment.minute, moment.second);

    // `last` remembers the colour of the hand drawn most recently, which becomes the outline of
    // the centre disc. It starts with the hour hand's colour in case no hand is drawn.
    auto drawHands = [&](QPainter& p, bool isMask) {
        QColor last = isMask ? QColor(Qt::white) : ColorFromBgr(FHourHandColor);
        auto hand = [&](int width, int length, double angle, int32_t bgr, bool line) {
            // A width of 0 or less hides the hand and leaves `last` unchanged. Without this test a
            // pen of width 0 would still draw a thin line.
            if (width <= 0) return;
            const QColor colour = isMask ? QColor(Qt::white) : ColorFromBgr(bgr);
            last = colour;
            if (line) {
                p.setPen(QPen(colour, width));
                p.drawLine(hands.centre, DialPoint(hands.centre, length, angle));
            } else {
                const auto points = HandPolygon(hands.centre, hands.tail, width, length, angle);
                p.setPen(Qt::NoPen);
                p.setBrush(colour);
                p.drawPolygon(QPolygon({points[0], points[1], points[2], points[3]}));
            }
        };
        // The order sets what lies on top: hour, minute, second, then the disc that covers the
        // point where they meet. FHandStyle changes only the first two; the second hand is a line
        // in every style.
        hand(FHourHandWidth, hands.hourLength, hands.hourAngle, FHourHandColor, FHandStyle == 0);
        hand(FMinuteHandWidth, hands.minuteLength, hands.minuteAngle, FMinuteHandColor, FHandStyle == 0);
        hand(FSecondhandWidth, hands.secondLength, hands.secondAngle, FSecondHandColor, true);
        p.setPen(QPen(last, 1));
        p.setBrush(isMask ? QColor(Qt::white) : ColorFromBgr(FCenterColor));
        // Both corners belong to the rectangle: FCenterSize 5 around x = 100 spans 95 to 103, nine
        // pixels before the outline.
        p.drawEllipse(QRect(QPoint(hands.centre.x() - FCenterSize, hands.centre.y() - FCenterSize),
                            QPoint(hands.centre.x() + FCenterSize - 2, hands.centre.y() + FCenterSize - 2)));
    };

    {
        // The block ends both painters before Finish reads the images.
        QPainter colourPainter(&dial);
        QPainter maskPainter(&dialMask);
        drawMarks(colourPainter, false);
        drawMarks(maskPainter, true);
        // Labels: black pixels are not copied.
        const std::array<std::pair<const Label*, QPoint>, 3> placed = {
            std::pair{&constant, QPoint(FConstLabelX, FConstLabelY)},
            std::pair{&date, QPoint(FDateLabelX, FDateLabelY)},
            std::pair{&week, QPoint(FWeekLabelX, FWeekLabelY)}};
        // Painted after the marks and before the hands, so the hands pass over the labels. Picture
        // and mask get each label at the same place.
        for (const auto& [label, at] : placed) {
            if (label->size.isEmpty()) continue;
            const QRect source(QPoint(0, 0), label->size);
            colourPainter.drawImage(at, KeyOutBlack(label->colour), source);
            maskPainter.drawImage(at, KeyOutBlack(label->mask), source);
        }
        drawHands(colourPainter, false);
        drawHands(maskPainter, true);
    }
    Finish(dial, dialMask);
}

// Draws anew before the stream is taken, so the preview shows the current time and settings. It
// also leaves fplaying false, which a later GetBitmapSteam will use.
QByteArray TMDateTimeN::PreviewPng() {
    getpngbitmap(false);
    return Pngstream();
}

namespace {

// A new clock's label in the interface language (the kind's own is Chinese).
void NewClockTexts(TElement& element) {
    // The cast gives null for an element of another kind, which is then left as it is.
    if (auto* clock = dynamic_cast<TMDateTimeN*>(&element)) clock->FClockConstTxt = kav::win::_("Beijing");
}

}  // namespace

// The creator passes only the stored id on to the element. N_ merely marks the display name for
// translation, whereas _ in NewClockTexts looks the translation up when it runs, so the label
// keeps the language in force at that time.
void RegisterClockKind(ElementFactory& factory) {
    factory.Register(std::string(kClockAreaType),
                     {.number = 5,
                      .displayName = kav::win::N_("Date Time"),
                      .picture = AreaPicture::Element,
                      .ownBackground = true,
                      .drawnPicture = DrawnPicture::ElementPreview,
                      .firstElementName = "\u65E5\u671F\u65F6\u95F41",
                      .selfContained = true,
                      .fileReferences = FileReferences::FirstBackground,
                      .dropsLostElements = false,
                      .newElementTexts = &NewClockTexts},
                     [](StoredId id) { return std::make_unique<TMDateTimeN>(std::move(id)); });
}

}  // namespace kav::model
