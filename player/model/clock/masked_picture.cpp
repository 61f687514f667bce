/*
 * Keeps a colour picture and its mask in step by repeating each drawing call on both, until
 * WithAlpha joins them into one transparent picture.
 */
#include "player/model/clock/masked_picture.h"

#include <QPainter>
#include <algorithm>
#include <utility>

#include "player/model/clock/mask_png.h"

namespace kav::model {

MaskedPicture::MaskedPicture(QSize size, const QFont& font)
    : colour_(std::max(1, size.width()), std::max(1, size.height()), QImage::Format_RGB32),
      mask_(colour_.size(), QImage::Format_RGB32),
      font_(font) {
    colour_.fill(Qt::black);
    mask_.fill(Qt::black);
}

void MaskedPicture::DrawText(QPoint baseline, const QString& text, const QColor& colour) {
    // The same font and baseline are used for both, so the glyph shapes coincide; only the pen
    // differs.
    for (auto [picture, pen] : {std::pair{&colour_, colour}, std::pair{&mask_, QColor(Qt::white)}}) {
        QPainter painter(picture);
        painter.setFont(font_);
        painter.setPen(pen);
        painter.drawText(baseline, text);
    }
}

void MaskedPicture::DrawLabel(QPoint place, const QImage& colour, const QImage& mask, const QRect& source) {
    // Each temporary painter ends with its statement, releasing the picture.
    QPainter(&colour_).drawImage(place, colour, source);
    QPainter(&mask_).drawImage(place, mask, source);
}

QImage MaskedPicture::WithAlpha() const {
    return MaskCreatePNG(colour_, mask_);
}

}  // namespace kav::model
