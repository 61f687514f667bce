#pragma once
// Where a picture has ink: the box around the pixels a drawing touched.

#include <QImage>
#include <QRect>

namespace kav::testing {

enum class InkRule {
    NonBlack,  // any colour but black counts (pictures drawn on black)
    Opaque,    // any alpha but zero counts (pictures drawn on transparency)
};

inline QRect InkBounds(const QImage& image, InkRule rule = InkRule::NonBlack) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const bool ink = rule == InkRule::NonBlack ? (pixel & 0xFFFFFF) != 0 : qAlpha(pixel) != 0;
            if (ink) box |= QRect(x, y, 1, 1);
        }
    return box;
}

}  // namespace kav::testing
