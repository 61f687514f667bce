#pragma once
// Mixing one picture with alpha over a part of another.
#include <QImage>
#include <QRect>

namespace kav::foundation {

// Mixes `source` over `destination` and keeps the result in `source`; `destination` is left as it
// was. Source row r meets destination row destRect.top() + r; the source columns from
// sourceRect.left() to sourceRect.left() + width - 1 meet the destination columns from destRect.left()
// on, while those lie inside the destination (and only when the destination is at least as wide as
// destRect). With a = source alpha / 255: alpha = round((sa - da) * a + da) and each colour
// channel = round(a * (s - d) + d). Rows and columns outside either picture are left as they are.
void BlendPngIntoPng(QImage& source, const QImage& destination, const QRect& sourceRect,
                     const QRect& destRect);

}  // namespace kav::foundation
