/*
 * Turns a style number and packed colours into a linear gradient, painted on a rectangle, a fresh
 * PNG or a caller's bitmap. PaintGradient does the drawing for both picture makers: the style
 * gives the colour count, the count picks the stop table, and the style's remainder by 4 picks the
 * end points.
 */
#include "player/model/core/gradient.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <span>

#include "player/model/core/colors.h"

namespace kav::model {
namespace {

constexpr double kStops2[] = {0, 1};
constexpr double kStops3[] = {0, 0.5, 1};
constexpr double kStops4[] = {0, 0.35, 0.7, 1};
constexpr double kStops5[] = {0, 0.25, 0.5, 0.75, 1};
constexpr double kStops6[] = {0, 0.2, 0.4, 0.6, 0.8, 1};
// Not quite sixths, and the four-colour table is not quite thirds, so computing i / (count - 1)
// instead would move the bands.
constexpr double kStops7[] = {0, 0.17, 0.33, 0.49, 0.66, 0.84, 1};

}  // namespace

std::span<const double> GradientStops(int count) {
    switch (count) {
        case 2:
            return kStops2;
        case 3:
            return kStops3;
        case 4:
            return kStops4;
        case 5:
            return kStops5;
        case 6:
            return kStops6;
        case 7:
            return kStops7;
        default:
            return {};
    }
}

int GradientColourCount(int32_t style) {
    // -1 / 4 is 0 in C++, so without the sign test styles -1 to -3 would count as two-colour ones.
    return style < 0 || style > 23 ? 0 : style / 4 + 2;
}

void PaintGradient(QPainter& painter, const QRect& rect, int32_t style, const GradientColours& colours) {
    const int count = GradientColourCount(style);
    if (count == 0 || rect.isEmpty()) return;
    const double w = rect.width();
    const double h = rect.height();
    const QPointF origin = rect.topLeft();
    QPointF start = origin;
    QPointF end;
    switch (style % 4) {
        case 0:
            end = origin + QPointF(w, 0);
            break;
        case 1:
            end = origin + QPointF(0, h);
            break;
        default: {
            // Diagonals: the bands run parallel to the other diagonal, so that the two far corners
            // share a colour whatever the rectangle's shape.
            const double k = 2.0 * w * h / (w * w + h * h);
            // The step is at right angles to the other diagonal and puts both its corners halfway
            // along. For 200 x 100, k is 0.8 and the step (80, 160): corners (200, 0) and (0, 100)
            // both project to 0.5, and (200, 100) to 1.
            const QPointF step(k * h, k * w);
            if (style % 4 == 2) {
                end = origin + step;
            } else {
                start = origin + QPointF(w, 0);
                end = start + QPointF(-step.x(), step.y());
            }
        }
    }
    QLinearGradient gradient(start, end);
    const auto stops = GradientStops(count);
    for (int i = 0; i < count; ++i)
        gradient.setColorAt(stops[i], ColorFromBgr(colours[i]));
    painter.fillRect(rect, gradient);
}

QByteArray MakeGradientPngStream(int32_t style, const GradientColours& colours, int height, int width) {
    QImage image(std::max(0, width), std::max(0, height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!image.isNull()) {
        QPainter painter(&image);
        PaintGradient(painter, image.rect(), style, colours);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A null image (zero or negative size) is not saved, so the result is then an empty array.
    image.save(&buffer, "PNG");
    return png;
}

void PaintGradientBitmap(int32_t style, const GradientColours& colours, int height, int width,
                         QImage& bitmap) {
    bitmap = QImage(std::max(0, width), std::max(0, height), QImage::Format_RGB32);
    bitmap.fill(Qt::black);
    if (bitmap.isNull()) return;
    QPainter painter(&bitmap);
    PaintGradient(painter, bitmap.rect(), style, colours);
}

}  // namespace kav::model
