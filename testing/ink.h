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

// Bands of consecutive rows that hold an opaque pixel (lines of text on a transparent page).
inline int OpaqueRowBands(const QImage& page) {
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < page.height(); ++y) {
        bool opaque = false;
        for (int x = 0; x < page.width() && !opaque; ++x)
            opaque = qAlpha(page.pixel(x, y)) != 0;
        if (opaque && !inBand) ++bands;
        inBand = opaque;
    }
    return bands;
}

}  // namespace kav::testing
