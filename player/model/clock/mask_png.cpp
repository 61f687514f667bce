/*
 * Builds a transparent picture by using a mask's red channel as the alpha of a colour picture.
 */
#include "player/model/clock/mask_png.h"

namespace kav::model {

QImage MaskCreatePNG(const QImage& colour, const QImage& mask, bool inverseMask) {
    // Unpremultiplied ARGB keeps the colour values unchanged even where alpha becomes 0; any alpha
    // the source had is overwritten.
    QImage result = colour.convertToFormat(QImage::Format_ARGB32);
    const QImage maskPixels = mask.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        const bool inMask = y < maskPixels.height();
        const auto* maskLine = inMask ? reinterpret_cast<const QRgb*>(maskPixels.constScanLine(y)) : nullptr;
        for (int x = 0; x < result.width(); ++x) {
            // Pixels beyond a smaller mask count as black, so they end transparent, or opaque when
            // inverted.
            int alpha = maskLine != nullptr && x < maskPixels.width() ? qRed(maskLine[x]) : 0;
            if (inverseMask) alpha = 255 - alpha;
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), alpha);
        }
    }
    return result;
}

}  // namespace kav::model
