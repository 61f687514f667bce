/*
 * Blends one picture over a region of another, pixel by pixel. Both are first converted to 32-bit
 * ARGB, so a pixel can be read and written as one QRgb whose colours are not premultiplied by
 * alpha. The source is replaced at the very end and is then in that format even when no pixel was
 * mixed.
 */
#include "player/foundation/shared/png_blend.h"

#include <cmath>

namespace kav::foundation {
namespace {

// Gives d at a = 0 and s at a = 1; s = 200 over d = 100 with alpha 128 (a about 0.502) gives 150.
int Mix(float a, int s, int d) {
    return static_cast<int>(std::nearbyint(a * static_cast<float>(s - d) + static_cast<float>(d)));
}

}  // namespace

void BlendPngIntoPng(QImage& source, const QImage& destination, const QRect& sourceRect,
                     const QRect& destRect) {
    QImage result = source.convertToFormat(QImage::Format_ARGB32);
    const QImage dst = destination.convertToFormat(QImage::Format_ARGB32);
    if (dst.width() >= destRect.width()) {
        for (int r = 0; r < result.height(); ++r) {
            const int dr = destRect.top() + r;
            if (dr < 0 || dr >= dst.height()) continue;
            auto* out = reinterpret_cast<QRgb*>(result.scanLine(r));
            const auto* under = reinterpret_cast<const QRgb*>(dst.constScanLine(dr));
            int dc = destRect.left();
            for (int sc = sourceRect.left(); sc < sourceRect.left() + sourceRect.width(); ++sc) {
                if (dc < 0 || dc >= dst.width()) break;
                if (sc < 0 || sc >= result.width()) continue;
                const QRgb s = out[sc];
                const QRgb d = under[dc];
                const float a = static_cast<float>(qAlpha(s)) / 255.0f;
                // Alpha is mixed by the same formula: 128 over 255 gives 191, so the result can be
                // less opaque than the destination.
                out[sc] =
                    qRgba(Mix(a, qRed(s), qRed(d)), Mix(a, qGreen(s), qGreen(d)), Mix(a, qBlue(s), qBlue(d)),
                          static_cast<int>(std::nearbyint(static_cast<float>(qAlpha(s) - qAlpha(d)) * a +
                                                          static_cast<float>(qAlpha(d)))));
                ++dc;
            }
        }
    }
    source = std::move(result);
}

}  // namespace kav::foundation
