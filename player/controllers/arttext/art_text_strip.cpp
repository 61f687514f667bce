/*
 * Draws a text with optional shadow and outline as vector paths, then copies it into a transparent
 * strip that is one page across and whole pages long. Both public strip functions go through
 * Rasterise: DrawArtTextImage measures and paints the unturned picture, ArtTextStripSize rounds
 * its length up, and PlaceIntoStrip turns it and copies the window that PlaceArtText chooses. No
 * state is kept between calls. Text or sizes that cannot be drawn end in an ArtTextRasterError,
 * which the caller has to catch.
 */
#include "player/controllers/arttext/art_text_strip.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <cmath>

#include "player/foundation/shared/font_smoothing.h"
#include "player/model/arttext/art_text_placement.h"

namespace kav::controllers {

namespace {

// The lowest byte is red: 0x00FF8000 gives red 0, green 128, blue 255. The unsigned cast keeps a
// negative colour from dragging its sign through the shifts.
QColor Bgr(int32_t colour, int alpha) {
    const auto c = static_cast<uint32_t>(colour);
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF), alpha);
}

QFont TextFont(const tarttextinfo& info, int32_t em) {
    QFont font(QString::fromStdString(info.FText_Fontname));
    font.setPixelSize(std::max(1, em));
    font.setBold(info.FText_Bold);
    font.setItalic(info.FText_Italic);
    font.setUnderline(info.FText_Underline);
    kav::foundation::SetFontSmoothing(font, false);
    return font;
}

// The text laid out as stored, one line under the other, its layout box's top left at `origin`.
QPainterPath TextPath(const tarttextinfo& info, const QFont& font, QPointF origin) {
    const QFontMetricsF metrics(font);
    QString text = QString::fromStdString(info.FTextString);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QPainterPath path;
    // addText takes the baseline, not the top, so the first line starts one ascent below the
    // origin. An empty line adds no shape but still moves y down.
    qreal y = origin.y() + metrics.ascent();
    for (const QString& line : text.split('\n')) {
        path.addText(QPointF(origin.x(), y), font, line);
        y += metrics.lineSpacing();
    }
    return path;
}

// The whole pixels the path covers when filled without smoothing.
QRect PixelBounds(const QPainterPath& path) {
    const QRectF box = path.boundingRect();
    if (box.isEmpty()) return {};
    // A pixel counts when its centre lies inside the box. From 1.2 to 4.6, left is ceil(0.7) = 1
    // and right is floor(4.1) = 4, so pixels 1 to 4 are covered.
    const int left = static_cast<int>(std::ceil(box.left() - 0.5));
    const int top = static_cast<int>(std::ceil(box.top() - 0.5));
    const int right = static_cast<int>(std::floor(box.right() - 0.5));
    const int bottom = static_cast<int>(std::floor(box.bottom() - 0.5));
    // A box between two centres covers nothing: 1.6 to 2.3 gives left 2 and right 1.
    return right < left || bottom < top ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage Turn(const QImage& image, int32_t t) {
    static constexpr qreal kAngles[4] = {0, 180, 90, 270};
    if (t <= 0 || t > 3) return image;
    return image.transformed(QTransform().rotate(kAngles[t])).convertToFormat(QImage::Format_ARGB32);
}

// The unit must not be zero; Rasterise refuses such pages before it asks for a size. With unit
// 100, 250 becomes 300 and 200 stays 200.
int32_t RoundUpTo(int32_t value, int32_t unit) {
    return value % unit == 0 ? value : (value / unit + 1) * unit;
}

// The turned text image placed into a transparent strip of `size` at opacity `a`.
QImage PlaceIntoStrip(const ArtTextImage& text, QSize size, const tarttextinfo& info, int32_t t, double a,
                      int32_t bw) {
    const QImage turned = Turn(text.image, t);
    QImage strip(size, QImage::Format_ARGB32);
    if (strip.isNull()) throw ArtTextRasterError("art text: the strip cannot be made");
    strip.fill(Qt::transparent);
    const auto place = kav::model::PlaceArtText({info.FPosition, t, size.width(), size.height(), bw,
                                                 turned.width(), turned.height(), text.L, text.T});
    if (!place) return strip;
    const int32_t cw = size.width() - 2 * bw, ch = size.height() - 2 * bw;
    if (cw <= 0 || ch <= 0) return strip;
    // One-to-one copy of the window; parts of it outside the text image stay transparent.
    QRect source(place->source, QSize(cw, ch));
    QPoint destination = place->destination;
    const QRect clipped = source & turned.rect();
    if (clipped.isEmpty()) return strip;
    // Cutting the source on its left or top moves the destination by the same amount, so the
    // remaining pixels keep their place: a source starting at x = -10 is drawn 10 pixels further
    // right.
    destination += clipped.topLeft() - source.topLeft();
    QPainter painter(&strip);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setOpacity(a);
    painter.drawImage(destination, turned, clipped);
    return strip;
}

double AlphaUnit(int32_t alpha) {
    return std::round(alpha) / 100.0;
}

}  // namespace

// Works in two passes: the text is measured at the nominal size, and the bottom edge of its ink
// becomes the em size of the real drawing. Ink in rows 5 to 27 gives y 5, height 23 and so E = 28.
// The image starts at the layout origin, not at L and T, so the margin before the ink stays in the
// picture.
ArtTextImage DrawArtTextImage(const tarttextinfo& info, bool colourful) {
    // The em size that makes the ink bottom of the text at the nominal size.
    const QRect nominal = PixelBounds(TextPath(info, TextFont(info, info.FText_Fontsize), {0, 0}));
    const int32_t E = nominal.isNull() ? 0 : nominal.y() + nominal.height();
    if (E <= 0) throw ArtTextRasterError("art text: the text has no outline");
    const QFont font = TextFont(info, E);
    const QPainterPath P = TextPath(info, font, {0, 0});
    const QRect bounds = PixelBounds(P);
    int32_t L = bounds.x(), T = bounds.y(), R = bounds.x() + bounds.width(), B = bounds.y() + bounds.height();
    const int32_t w = info.Foutline_w;
    if (info.Fshadow) {
        R += info.Fshadow_x;
        B += info.Fshadow_y;
    }
    if (info.Foutline) {
        L -= w;
        T -= w;
        R += 2 * w;
        B += 2 * w;
    }
    if (R <= 0 || B <= 0) throw ArtTextRasterError("art text: the text image has no size");
    ArtTextImage out{QImage(R, B, QImage::Format_ARGB32), QImage(), L, T};
    out.image.fill(Qt::transparent);
    QPainter painter(&out.image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (info.Fshadow) {
        const QColor shadow = Bgr(info.Fshadow_color, std::clamp(info.fshadow_alpha, 0, 255));
        const QPainterPath S = TextPath(info, font, QPointF(info.Fshadow_x, info.Fshadow_y));
        const QPen pen(shadow, 2 * w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        if (colourful) painter.fillPath(S, shadow);
        if (info.Foutline) painter.strokePath(S, pen);
        if (!colourful) painter.fillPath(S, shadow);
    }
    // The pen is centred on the path, so a width of 2 * w leaves w outside the glyph; the later
    // fill covers the inner half. Qt draws a zero-width pen as a one-pixel line, hence the test.
    if (info.Foutline && w > 0)
        painter.strokePath(
            P, QPen(Bgr(info.Foutline_color, 255), 2 * w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(P, colourful ? QColor(255, 255, 255, 255) : Bgr(info.FText_FontColor, 255));
    painter.end();
    if (colourful) {
        // The glyph interiors become holes in a second image; `image` keeps the mask picture.
        out.holes = out.image.copy();
        QPainter cutter(&out.holes);
        cutter.setRenderHint(QPainter::Antialiasing, false);
        // With the default mode, painting a transparent colour would change nothing; Source
        // replaces the pixels.
        cutter.setCompositionMode(QPainter::CompositionMode_Source);
        cutter.fillPath(P, Qt::transparent);
    }
    return out;
}

// A quarter turn lays the text's width along the page height. For R = 250 and a 100 x 40 page,
// code 0 gives 300 x 40 and code 2 gives 100 x 280.
QSize ArtTextStripSize(int32_t R, int32_t B, int32_t Wi, int32_t Hi, int32_t t) {
    if (t == 2 || t == 3) return {Wi, RoundUpTo(R, Hi)};
    (void)B;
    return {RoundUpTo(R, Wi), Hi};
}

namespace {

ArtTextStrips Rasterise(int32_t Wi, int32_t Hi, const tarttextinfo& info, int32_t t, int32_t alpha,
                        int32_t bw, bool colourful) {
    if (Wi <= 0 || Hi <= 0) throw ArtTextRasterError("art text: the page has no size");
    const ArtTextImage text = DrawArtTextImage(info, colourful);
    const int32_t R = text.image.width(), B = text.image.height();
    ArtTextStrips out;
    const bool quarter = t == 2 || t == 3;
    out.width = quarter ? B : R;
    out.height = quarter ? R : B;
    const QSize size = ArtTextStripSize(R, B, Wi, Hi, t);
    const double a = AlphaUnit(alpha);
    if (colourful) {
        out.mask = PlaceIntoStrip(text, size, info, t, a, bw);
        // PlaceIntoStrip reads the `image` member, so the cut-out picture is passed in that place.
        // Equal L, T and size keep both strips aligned pixel for pixel.
        out.text = PlaceIntoStrip({text.holes, QImage(), text.L, text.T}, size, info, t, a, bw);
    } else {
        out.text = PlaceIntoStrip(text, size, info, t, a, bw);
    }
    return out;
}

}  // namespace

ArtTextStrips drawarttextstrip(int32_t Wi, int32_t Hi, const tarttextinfo& info, int32_t t, int32_t alpha,
                               int32_t bw) {
    return Rasterise(Wi, Hi, info, t, alpha, bw, false);
}

ArtTextStrips drawarttextstrip_colorful(int32_t Wi, int32_t Hi, const tarttextinfo& info, int32_t t,
                                        int32_t alpha, int32_t bw) {
    return Rasterise(Wi, Hi, info, t, alpha, bw, true);
}

}  // namespace kav::controllers
