/*
 * Paints an area's preview in layers on a transparent canvas: background, turned content, then
 * border or dotted frame. Both public functions use Compose; one keys out black and allows a
 * background, the other decodes a PNG and leaves the background out.
 */
#include "player/model/core/element_preview.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "player/model/core/colors.h"
#include "player/model/core/image_helpers.h"
#include "player/model/core/picture_fit.h"

namespace kav::model {
namespace {

// 50 gives 0.5, while 150 is held at 1 and -20 at 0.
double Factor(int32_t percent) {
    return std::clamp(percent / 100.0, 0.0, 1.0);
}

QImage Compose(const QImage& content, const PreviewOptions& o, bool withBackground) {
    QImage canvas(std::max(0, o.width), std::max(0, o.height), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    if (canvas.isNull()) return canvas;
    QPainter painter(&canvas);
    const QSize size(o.width, o.height);
    if (withBackground) {
        // A named picture file rules out the colour, even when the fit mode is outside 0 to 2 and
        // no picture is drawn.
        if (!o.pictureFile.empty()) {
            const QImage picture(QString::fromStdString(o.pictureFile));
            if (o.fitMode >= 0 && o.fitMode <= 2)
                DrawFitted(painter, MultiplyAlpha(picture, Factor(o.backgroundAlpha)), size, o.fitMode);
        } else if (o.colourBackground) {
            // 50 percent gives 127.5, which rounds to 128.
            const int alpha = static_cast<int>(std::nearbyint(Factor(o.backgroundAlpha) * 255.0));
            painter.fillRect(canvas.rect(), ColorFromBgr(o.backgroundColour, alpha));
        }
    }
    // Only the content is turned, not the background; it is not scaled, and the canvas cuts off
    // what reaches past it.
    const QImage turned = RotateByCode(content, o.rotate);
    painter.drawImage(QPoint(o.borderWidth, o.borderWidth), MultiplyAlpha(turned, Factor(o.contentAlpha)));
    const int b = o.borderWidth;
    if (b > 0) {
        // A pen of width 2b on the outline shows b pixels inside the picture.
        const QColor colour = ColorFromBgr(o.borderColour);
        const int w = o.width, h = o.height;
        // Painted after the content so that the border covers its edges. At 100 x 60 with b = 3,
        // the bottom strip starts at 57 and the right one at 97.
        painter.fillRect(QRect(0, 0, w, b), colour);
        painter.fillRect(QRect(0, h - b, w, b), colour);
        painter.fillRect(QRect(0, 0, b, h), colour);
        painter.fillRect(QRect(w - b, 0, b, h), colour);
    } else if (o.frame) {
        QPen pen(Qt::white, 2, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(0, 0, o.width, o.height));
    }
    return canvas.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

QImage BitmapToBackgroundPng(const QImage& content, const PreviewOptions& options) {
    return Compose(KeyOutBlack(content), options, true);
}

QImage PngStreamToBackgroundPng(const QByteArray& contentPng, const PreviewOptions& options) {
    return Compose(QImage::fromData(contentPng, "PNG"), options, false);
}

}  // namespace kav::model
