/*
 * Edits pixels on an unpremultiplied ARGB copy, so that alpha can change without touching colour
 * and the caller's picture stays as it was, and encodes pictures as PNG in memory.
 */
#include "player/model/core/image_helpers.h"

#include <QBuffer>
#include <algorithm>
#include <cmath>

namespace kav::model {

// The test masks alpha out: half-transparent black is cleared too, while (0, 0, 1) stays.
QImage KeyOutBlack(const QImage& content) {
    QImage keyed = content.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if ((line[x] & 0x00FFFFFF) == 0) line[x] = 0;
    }
    return keyed;
}

QImage MultiplyAlpha(const QImage& picture, double factor) {
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    factor = std::clamp(factor, 0.0, 1.0);
    if (factor == 1.0) return out;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // In the default rounding mode halves go to even: 255 * 0.5 = 127.5 gives 128, 5 * 0.5
            // = 2.5 gives 2.
            const int alpha = static_cast<int>(std::nearbyint(qAlpha(line[x]) * factor));
            line[x] = (line[x] & 0x00FFFFFF) | (static_cast<QRgb>(alpha) << 24);
        }
    }
    return out;
}

QByteArray EncodePng(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

}  // namespace kav::model
