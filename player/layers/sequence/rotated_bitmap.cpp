/*
 * Builds the turned picture backwards: each target pixel is turned back into the source and takes
 * the pixel found there, so the result has no holes. All positions are integers, scaled by 65536
 * for the sine and cosine.
 */
#include "player/layers/sequence/rotated_bitmap.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

namespace kav::layers {

namespace {

// Rounds down where plain division rounds towards zero: -1 / 2 gives 0, this gives -1. Otherwise
// positions just outside the left or top edge would land on column or row 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

QImage CreateRotatedBitmap(const QImage& Bitmap, double Angle, QRgb bgColor) {
    const QImage source = Bitmap.convertToFormat(QImage::Format_ARGB32);
    const double radians = std::fmod(Angle, 360.0) * std::numbers::pi / 180.0;
    const auto s = static_cast<int64_t>(std::sin(radians) * 65536.0);
    const auto c = static_cast<int64_t>(std::cos(radians) * 65536.0);
    const int64_t w = source.width(), h = source.height();
    // A quarter turn has c = 0 and s = ±65536, so 60 x 100 becomes 100 x 60.
    const int64_t nw = (std::llabs(c) * w + std::llabs(s) * h) >> 16;
    const int64_t nh = (std::llabs(s) * w + std::llabs(c) * h) >> 16;
    QImage result(static_cast<int>(std::max<int64_t>(nw, 1)), static_cast<int>(std::max<int64_t>(nh, 1)),
                  QImage::Format_ARGB32);
    for (int64_t y = 0; y < result.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(static_cast<int>(y)));
        for (int64_t x = 0; x < result.width(); ++x) {
            // Doubled offsets from the centres keep whole and half pixels exact.
            const int64_t dx2 = 2 * x + 1 - result.width();
            const int64_t dy2 = 2 * y + 1 - result.height();
            const int64_t sx2 = FloorDiv(dx2 * c - dy2 * s, 65536);
            const int64_t sy2 = FloorDiv(dx2 * s + dy2 * c, 65536);
            // Unturned with a width of 4, x = 0 gives sx2 = -3, and (-3 + 4 - 1) / 2 = 0.
            const int64_t sx = FloorDiv(sx2 + w - 1, 2);
            const int64_t sy = FloorDiv(sy2 + h - 1, 2);
            row[x] = (sx >= 0 && sy >= 0 && sx < w && sy < h)
                         ? source.pixel(static_cast<int>(sx), static_cast<int>(sy))
                         : bgColor;
        }
    }
    return result;
}

}  // namespace kav::layers
