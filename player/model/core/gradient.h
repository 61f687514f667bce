#pragma once
// Linear gradients of 2 to 7 colours. Style s (0..23) uses s div 4 + 2 colours from the first, in the
// direction s mod 4: 0 left to right, 1 top to bottom, 2 top-left to bottom-right, 3 top-right to
// bottom-left. Styles outside 0..23 paint nothing.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <array>
#include <cstdint>
#include <span>

class QPainter;

namespace kav::model {

using GradientColours = std::array<int32_t, 7>;  // blue-green-red colours A..G

// Where the colours of a gradient of `count` colours (2..7) stand along it, from 0 to 1; empty for
// other counts.
std::span<const double> GradientStops(int count);
// Number of colours of a style, 0 for a style outside 0..23.
int GradientColourCount(int32_t style);
// Fills `rect` with the gradient.
void PaintGradient(QPainter& painter, const QRect& rect, int32_t style, const GradientColours& colours);
// The gradient on a transparent width x height picture, as PNG bytes.
QByteArray MakeGradientPngStream(int32_t style, const GradientColours& colours, int height, int width);
// Sizes `bitmap` to width x height, fills it black and paints the gradient.
void PaintGradientBitmap(int32_t style, const GradientColours& colours, int height, int width,
                         QImage& bitmap);

}  // namespace kav::model
