/*
 * Draws one line of art text as a vector outline, keeps it as a PNG in the element, and moves the
 * element's settings to and from JSON. DrawTextPicture makes the unturned picture and its ink
 * offsets; SetGDIArtText turns that picture, asks PlaceArtText which window to copy, and encodes
 * the result into fpngstream. The stream holds the last drawing, so a changed setting shows only
 * after SetGDIArtText runs again, which getpngbitmap and PreviewPng both cause. Saving and reading
 * go through the same ObjectFields, which keeps their keys and types in step.
 */
#include "player/model/arttext/art_text_element.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/win/gettext.h"
#include "player/model/arttext/art_text_placement.h"
#include "player/model/core/colors.h"
#include "player/model/core/image_helpers.h"
#include "player/model/core/json_fields.h"
#include "player/model/core/picture_fit.h"
#include "player/model/core/project_json.h"

namespace kav::model {
namespace {

// The font at a pixel size with the element's style bits.
QFont ArtFont(const TMArtText& e, int32_t pixelSize) {
    QFont font(QString::fromStdString(e.FText_Fontname));
    // Qt needs a pixel size above zero, and an element read from JSON without the size key has 0
    // here.
    font.setPixelSize(std::max(1, pixelSize));
    font.setBold(e.FText_Bold);
    font.setItalic(e.FText_Italic);
    font.setUnderline(e.FText_Underline);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The text's outline with the top of its layout box at `origin` (the box starts at the font's
// ascent above the first base line).
QPainterPath TextOutline(const QString& text, const QFont& font, QPointF origin) {
    QPainterPath path;
    path.addText(origin + QPointF(0, QFontMetricsF(font).ascent()), font, text);
    return path;
}

// Integer box of the pixels the outline covers when filled without antialiasing (a pixel is
// covered when its centre is inside): the ink box of the drawn text.
QRect IntegerBounds(const QPainterPath& path) {
    const QRectF box = path.boundingRect();
    if (box.isEmpty()) return {};
    // A box from 0.6 to 3.4 gives left 1 and right 2: the centres 1.5 and 2.5 lie inside it, 0.5
    // and 3.5 do not.
    const int left = static_cast<int>(std::ceil(box.left() - 0.5));
    const int top = static_cast<int>(std::ceil(box.top() - 0.5));
    const int right = static_cast<int>(std::floor(box.right() - 0.5));
    const int bottom = static_cast<int>(std::floor(box.bottom() - 0.5));
    // A sliver between two pixel centres covers no pixel: 0.6 to 1.4 gives left 1 and right 0.
    if (right < left || bottom < top) return {};
    return QRect(left, top, right - left + 1, bottom - top + 1);
}

}  // namespace

TMArtText::TMArtText() : TMArtText(StoredId{NewUniqueId()}) {}

// Both constructors end up here. The fields set in the body belong to TElement, so they cannot go
// in this class's initialiser list.
TMArtText::TMArtText(StoredId id) : TElement(std::move(id)) {
    ElementType = kArtTextAreaType;
    FDirection = 0;
    FSpeed = 2;
    FInterval = 10;
    FFileName.clear();
}

void TMArtText::MeasureStr(const std::string& /*s*/, QRect& /*rect*/) const {}

TMArtText::TextPicture TMArtText::DrawTextPicture() const {
    const QString text = QString::fromStdString(FTextString);
    // Fitting: the ink bottom of the text at the nominal size becomes the real font's pixel size.
    const QRect nominal = IntegerBounds(TextOutline(text, ArtFont(*this, FText_Fontsize), {0, 0}));
    // y + height is the first row below the ink, counted from the top of the layout box. Ink
    // starting at row 7 and 21 rows high gives a 28 pixel font, whatever the nominal size was.
    // Text without ink, such as an empty string, keeps the nominal size.
    const QFont font = ArtFont(*this, nominal.isNull() ? FText_Fontsize : nominal.y() + nominal.height());
    const QPainterPath outline = TextOutline(text, font, {0, 0});
    const QRect box = IntegerBounds(outline);
    const int ow = Foutline_w;
    // The picture starts at the layout origin, not at the ink, so its size includes the blank
    // columns and rows before the ink. s and t record that blank part, and the placement uses them
    // to line up the ink itself.
    int pw = box.x() + box.width(), ph = box.y() + box.height();
    int s = box.x(), t = box.y();
    if (Fshadow) {
        pw += Fshadow_x;
        ph += Fshadow_y;
    }
    // The pen is 2 * ow wide and centred on the outline, so it reaches ow beyond the ink on each
    // side: the size grows by twice ow and the ink offsets move back by ow.
    if (Foutline) {
        pw += 2 * ow;
        ph += 2 * ow;
        s -= ow;
        t -= ow;
    }
    TextPicture picture{QImage(std::max(1, pw), std::max(1, ph), QImage::Format_ARGB32_Premultiplied), s, t};
    picture.image.fill(Qt::transparent);
    // Without ink the sizes can be zero; the caller then gets a transparent picture at least one
    // pixel in each direction, which can still be turned and copied.
    if (pw <= 0 || ph <= 0) return picture;
    QPainter painter(&picture.image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The shadow goes first so that the stroke and the fill cover it. It repeats the text's shape
    // at the shadow offset, stroke included when the outline is on.
    if (Fshadow) {
        const QColor shadow = ColorFromBgr(Fshadow_color, std::clamp(fshadow_alpha, 0, 255));
        const QPainterPath shadowOutline = TextOutline(text, font, QPointF(Fshadow_x, Fshadow_y));
        painter.fillPath(shadowOutline, shadow);
        if (Foutline)
            painter.strokePath(shadowOutline,
                               QPen(shadow, 2 * ow, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    if (Foutline)
        painter.strokePath(
            outline, QPen(ColorFromBgr(Foutline_color), 2 * ow, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The fill comes last because it must cover the inner half of the stroke, leaving only the ow
    // pixels outside the letters visible.
    painter.fillPath(outline, ColorFromBgr(FText_FontColor));
    return picture;
}

void TMArtText::SetGDIArtText(int32_t BmpWidth, int32_t Bmpheight) {
    const int32_t W = BmpWidth, H = Bmpheight, b = FBorderWith;
    const int32_t iw = W - 2 * b, ih = H - 2 * b;
    const TextPicture picture = DrawTextPicture();
    QImage output(std::max(1, W), std::max(1, H), QImage::Format_ARGB32);
    output.fill(Qt::transparent);
    // With a rotation code outside 0..3, or a position PlaceArtText does not know, nothing is
    // copied and the PNG stays fully transparent at the requested size.
    if (FRotate >= 0 && FRotate <= 3) {
        // The copy below moves raw QRgb values, so source and output must share one format;
        // DrawTextPicture delivers premultiplied pixels.
        const QImage turned = RotateByCode(picture.image, FRotate).convertToFormat(QImage::Format_ARGB32);
        const auto place = PlaceArtText(
            {FPosition, FRotate, W, H, b, turned.width(), turned.height(), picture.s, picture.t});
        if (place) {
            for (int j = 0; j < ih; ++j) {
                const int sy = place->source.y() + j, dy = place->destination.y() + j;
                // The window has the size of the inner rectangle, not of the text, so it can start
                // at a negative source row or run past either image. Such rows, and the columns
                // tested below, are skipped and stay transparent.
                if (sy < 0 || sy >= turned.height() || dy < 0 || dy >= output.height()) continue;
                const QRgb* from = reinterpret_cast<const QRgb*>(turned.constScanLine(sy));
                QRgb* to = reinterpret_cast<QRgb*>(output.scanLine(dy));
                for (int i = 0; i < iw; ++i) {
                    const int sx = place->source.x() + i, dx = place->destination.x() + i;
                    if (sx < 0 || sx >= turned.width() || dx < 0 || dx >= output.width()) continue;
                    to[dx] = from[sx];
                }
            }
        }
    }
    fpngstream = EncodePng(output);
}

void TMArtText::getpngbitmap() {
    SetGDIArtText(FWidth, FHeight);
}

// Self is const when writing and mutable when reading, while Io decides the direction. The order
// of the calls is the order of the keys in the saved text, and the font name goes through RawText,
// which writes it unescaped, unlike the text itself.
template <class Self, class Io>
void TMArtText::ObjectFields(Self& t, Io& io) {
    io.Int("Element_Direction", t.FDirection)
        .Int("Element_Speed", t.FSpeed)
        .Int("Element_Interval", t.FInterval)
        .Text("Element_Txt", t.FTextString)
        .Truth("Element_Txt_Bold", t.FText_Bold)
        .Truth("Element_Txt_Italic", t.FText_Italic)
        .Truth("Element_Txt_Underline", t.FText_Underline)
        .Int("Element_Txt_Aligment", t.FText_Aligment)
        .Int("Element_Txt_Fontsize", t.FText_Fontsize)
        .Int("Element_Txt_FontColor", t.FText_FontColor)
        .RawText("Element_Txt_Fontname", t.FText_Fontname)
        .Int("Element_Txt_Position", t.FPosition)
        .Truth("Element_Txt_Shadow", t.Fshadow)
        .Int("Element_Txt_Shadow_x", t.Fshadow_x)
        .Int("Element_Txt_Shadow_y", t.Fshadow_y)
        .Int("Element_Txt_Shadow_color", t.Fshadow_color)
        .Int("Element_Txt_Shadow_alpha", t.fshadow_alpha)
        .Truth("Element_Txt_Outline", t.Foutline)
        .Int("Element_Txt_Outline_w", t.Foutline_w)
        .Int("Element_Txt_Outline_color", t.Foutline_color)
        .Truth("Element_Gradient", t.FGradient)
        .Int("Element_Gradient_mode", t.FGradientbrushmode)
        .Int("Element_Gradient_Effection", t.FGradientEffection)
        .Int("Element_Gradient_Speed", t.FGradientSpeed);
    BackgroundFields(io, t.FBackground, true);
}

// With compare set, the identity block leaves the id and name blank, so two elements that differ
// only there give the same string.
std::string TMArtText::ObjectText(bool compare) const {
    JsonObjectWriter w;
    WriteIdentityBlock(w, *this, compare);
    ObjectFields(*this, w);
    return w.Finish();
}

void TMArtText::SaveElement(std::string& jsonstr) {
    jsonstr = ObjectText(false);
}

void TMArtText::SaveElement_compare(std::string& jsonstr) {
    jsonstr = ObjectText(true);
}

// A missing key does not keep the member's default: reading an empty object leaves numbers at 0,
// texts empty and switches off.
void TMArtText::ReadElement(const Json& json) {
    ReadIdentityBlock(json, *this);
    JsonFieldReader reader(json);
    ObjectFields(*this, reader);
}

QByteArray TMArtText::PreviewPng() {
    getpngbitmap();
    return pngstream();
}

namespace {

// A new art text's words in the interface language (the kind's own are Chinese).
void NewArtTextTexts(TElement& element) {
    // The cast leaves an element of another kind untouched.
    if (auto* art = dynamic_cast<TMArtText*>(&element))
        art->FTextString = kav::win::_("please input you text!");
}

}  // namespace

void RegisterArtTextKind(ElementFactory& factory) {
    factory.Register(std::string(kArtTextAreaType),
                     {.number = 4,
                      .displayName = kav::win::N_("Art Text"),
                      .picture = AreaPicture::Element,
                      .ownBackground = true,
                      .drawnPicture = DrawnPicture::ElementPreview,
                      .firstElementName = "\u70AB\u5F69\u5B571",
                      .selfContained = true,
                      .newElementTexts = &NewArtTextTexts},
                     [](StoredId id) { return std::make_unique<TMArtText>(std::move(id)); });
}

}  // namespace kav::model
