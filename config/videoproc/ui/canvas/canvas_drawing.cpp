/*
 * Paints the separate pictures of the layout canvas and blends them together. Each drawing
 * function starts from a transparent image, returns it at once if it is null, and otherwise paints
 * with its own painter. Sizes are canvas pixels, except for the numbers in the drag frame, which
 * are screen coordinates. DrawOnto then places a finished picture on a target by its alpha.
 */
#include "config/videoproc/ui/canvas/canvas_drawing.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <array>

#include "config/videoproc/ui/canvas/canvas_drag.h"
#include "config/videoproc/ui/canvas/caption_fit.h"
#include "platform/win/gettext.h"

namespace kav::vp {

namespace {

// "tahoma" at a point size, as pixels of a 96 dpi screen; no antialiasing, so the text keeps its
// colour exactly.
QFont CanvasFont(int points) {
    QFont font(QStringLiteral("tahoma"));
    // Adding 36, half of 72, rounds to the nearest pixel: 16 points give 1572 / 72 = 21, and 14
    // points give 1380 / 72 = 19.
    font.setPixelSize((points * 96 + 36) / 72);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QImage NewImage(int32_t w, int32_t h) {
    // Negative sizes become 0, and a QImage with a zero side is null, which the callers test
    // before painting. The fill is needed because new image memory is uninitialised.
    QImage image(std::max(w, 0), std::max(h, 0), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

QColor CanvasColor(TColor color, int alpha) {
    const TColor bgr = ResolveColor(color);
    // Red sits in the low byte and blue in the third, so 0x0000FF becomes pure red.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF), alpha);
}

std::string OutputLabel(int k, int32_t inputmode, uint16_t outcount) {
    switch (static_cast<TCanvasInputMode>(inputmode)) {
        case TCanvasInputMode::Single:
            return win::_("OUT");
        case TCanvasInputMode::Copy:
            // Copied outputs cover the same rectangle, so only the last one in use is labelled,
            // for all of them: with outcount 3, k = 3 gives "OUT1-3" and the others give nothing.
            if (k != outcount) return "";
            return win::_("OUT") + (outcount == 1 ? "1" : "1-" + std::to_string(outcount));
        default:
            return win::_("OUT") + std::to_string(k);
    }
}

QImage DrawBackground(int32_t w, int32_t h, const showspltrectinfo& outputs, const TBackgroundStyle& style) {
    QImage image = NewImage(w, h);
    if (image.isNull()) return image;
    image.fill(CanvasColor(style.backcolor));
    QPainter p(&image);
    p.setFont(CanvasFont(16));
    p.setPen(CanvasColor(style.fontcolor));
    for (int k = 1; k <= 4; ++k) {
        const TCanvasXYWH& r = outputs.caprect[k - 1];
        if (r.width == 0 || r.height == 0) continue;
        const std::string label = OutputLabel(k, style.inputmode, style.outcount);
        if (label.empty()) continue;
        p.drawText(QRect(r.x, r.y, r.width, r.height), Qt::AlignCenter | Qt::TextDontClip,
                   QString::fromStdString(label));
    }
    QPen pen(CanvasColor(style.framecolor));
    pen.setWidth(1);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    for (const TCanvasXYWH& r : outputs.caprect) {
        // An empty output has nothing to outline.
        if (r.width <= 0 || r.height <= 0) continue;
        // A one-pixel outline drawn by drawRect covers one pixel more than the given width and
        // height, so 1 is taken off to keep it inside the output.
        p.drawRect(r.x, r.y, r.width - 1, r.height - 1);
    }
    return image;
}

QImage DrawAreaBitmap(const areainputrect& area, TColor captionColor) {
    QImage image = NewImage(area.showrect.Width(), area.showrect.Height());
    if (image.isNull()) return image;
    image.fill(CanvasColor(area.backcolor, kAreaAlpha));
    {
        // From the top-left corner, within the area.
        const TCaptionFit fit = FitCaption(QString::fromStdString(area.msg), image.width(), image.height());
        const QFont font = CaptionFont(fit.pixelSize);
        const QFontMetrics metrics(font);
        QPainter p(&image);
        p.setFont(font);
        p.setPen(CanvasColor(captionColor));
        // drawText takes the baseline, so the ascent is added to put the top of the first line at
        // y = 0.
        for (int i = 0; i < fit.lines.size(); ++i)
            p.drawText(0, i * metrics.lineSpacing() + metrics.ascent(), fit.lines[i]);
    }
    // The flip comes after the caption is drawn, so the text is mirrored along with the fill. Mode
    // 1 flips left to right, 2 top to bottom, 3 both.
    switch (area.mirrormode) {
        case 1:
            return image.mirrored(true, false);
        case 2:
            return image.mirrored(false, true);
        case 3:
            return image.mirrored(true, true);
        default:
            return image;
    }
}

QImage DrawGrabPoints(int32_t w, int32_t h, TColor color) {
    QImage image = NewImage(w, h);
    if (image.isNull()) return image;
    QPainter p(&image);
    // Squares on the far sides start 7 pixels in and are 6 wide: for w = 100 they cover 93 to 98
    // and leave the last column free.
    for (const TCanvasPoint& pt : GrabPointOrigins({0, 0, w, h}))
        p.fillRect(pt.x, pt.y, kGrabSize, kGrabSize, CanvasColor(color));
    return image;
}

QImage DrawDragFrame(int32_t w, int32_t h, const TCanvasRect& screenRect, TColor framecolor,
                     TColor fontcolor) {
    QImage image = NewImage(w, h);
    if (image.isNull()) return image;
    QPainter p(&image);
    p.setPen(CanvasColor(framecolor));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, w - 1, h - 1);
    p.setFont(CanvasFont(14));
    p.setPen(CanvasColor(fontcolor));
    const QString text = QStringLiteral("%1,%2,%3,%4")
                             .arg(screenRect.left)
                             .arg(screenRect.top)
                             .arg(screenRect.Width())
                             .arg(screenRect.Height());
    p.drawText(QRect(0, 0, w, h), Qt::AlignCenter | Qt::TextDontClip, text);
    return image;
}

void DrawOnto(QImage& target, const QImage& picture, int32_t x, int32_t y) {
    if (picture.isNull() || target.isNull()) return;
    QPainter p(&target);
    p.drawImage(x, y, picture);
}

}  // namespace kav::vp
