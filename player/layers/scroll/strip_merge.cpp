/*
 * Blends or copies columns of one picture into another, clipped to the rows and columns both have.
 * The three merges differ in which columns they pair and whether the target starts blank;
 * MergeColumns does the pixel work for all of them. Sources are converted to RGBA first, but
 * destinations are written in place, so the caller must supply them with four bytes per pixel and,
 * for the merges, alpha last.
 */
#include "player/layers/scroll/strip_merge.h"

#include <algorithm>
#include <cmath>

namespace kav::layers {

namespace {

// With a between 0 and 1 the result stays between src and dest, so the cast to a byte cannot wrap.
uint8_t Mix(int dest, int src, float a) {
    return static_cast<uint8_t>(
        std::nearbyint((static_cast<float>(dest) - static_cast<float>(src)) * a + src));
}

// Lays source column s over destination column d for every row both pictures have.
void MergeColumns(QImage& dest, const QImage& source, int destFrom, int destTo, int sourceFrom) {
    const int rows = std::min(dest.height(), source.height());
    for (int y = 0; y < rows; ++y) {
        auto* drow = reinterpret_cast<uint8_t*>(dest.scanLine(y));
        const auto* srow = reinterpret_cast<const uint8_t*>(source.constScanLine(y));
        for (int d = destFrom, s = sourceFrom; d < destTo && s < source.width(); ++d, ++s) {
            // Both indices still advance on a skipped column, so a negative start clips the
            // picture without shifting it.
            if (d < 0 || s < 0) continue;
            uint8_t* dp = drow + 4 * d;
            const uint8_t* sp = srow + 4 * s;
            // Read before the channel loop, because that loop overwrites dp[3] on its last turn.
            const float a = static_cast<float>(dp[3]) * 100.0f / 255.0f / 100.0f;
            for (int c = 0; c < 4; ++c)
                dp[c] = Mix(dp[c], sp[c], a);
        }
    }
}

QImage AsRgba(const QImage& image) {
    return image.format() == QImage::Format_RGBA8888 ? image : image.convertToFormat(QImage::Format_RGBA8888);
}

}  // namespace

QImage BlankStripImage(int width, int height) {
    // QImage would be null for a zero or negative size, so each side is at least 1.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGBA8888);
    image.fill(0u);
    return image;
}

void MergePNGDraw(QImage& destLayer, const QImage& sourceLayer, int aLeft, int) {
    MergeColumns(destLayer, AsRgba(sourceLayer), aLeft, destLayer.width(), 0);
}

void MergePNGLayernew(QImage& Layer1, const QImage& Layer2, int aLeft, int) {
    MergeColumns(Layer1, AsRgba(Layer2), 0, Layer1.width() - aLeft, aLeft);
}

void MergePNGDrawnull(QImage& destLayer, const QImage& sourceLayer, int aLeft, int aTop) {
    destLayer = BlankStripImage(sourceLayer.width(), sourceLayer.height());
    MergePNGDraw(destLayer, sourceLayer, aLeft, aTop);
}

// Overwrites whole pixels, alpha included, without blending.
void CopyColumns(QImage& dest, int to, const QImage& source, int from, int count) {
    const QImage src = AsRgba(source);
    const int rows = std::min(dest.height(), src.height());
    for (int y = 0; y < rows; ++y) {
        auto* drow = reinterpret_cast<uint32_t*>(dest.scanLine(y));
        const auto* srow = reinterpret_cast<const uint32_t*>(src.constScanLine(y));
        for (int i = 0; i < count; ++i) {
            const int d = to + i, s = from + i;
            if (d < 0 || s < 0 || d >= dest.width() || s >= src.width()) continue;
            drow[d] = srow[s];
        }
    }
}

}  // namespace kav::layers
