/*
 * Paints the round or triangular state picture of a result row in code, so no image files are
 * needed. Each case fills a coloured shape without an outline and then draws a white mark over it,
 * and that order keeps the mark visible.
 */
#include "envcheck/dialog/state_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kav::envcheck {

QIcon StateIcon(int state) {
    QPixmap pixmap(18, 18);
    // A new pixmap has undefined content, so it is cleared before the antialiased edges blend into
    // it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPen mark(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (state) {
        case 0:  // passed: a tick on green
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(46, 160, 67));
            p.drawEllipse(QRectF(1, 1, 16, 16));
            p.setPen(mark);
            p.drawPolyline(QPolygonF({QPointF(5, 9.5), QPointF(8, 12.5), QPointF(13, 6)}));
            break;
        case 1: {  // warning: an exclamation mark on amber
            QPainterPath triangle;
            triangle.moveTo(9, 1.5);
            triangle.lineTo(17, 16.5);
            triangle.lineTo(1, 16.5);
            triangle.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(230, 162, 20));
            p.drawPath(triangle);
            p.setPen(mark);
            p.drawLine(QPointF(9, 7), QPointF(9, 11));
            // The round cap of the 2.2 wide pen turns this single point into the dot.
            p.drawPoint(QPointF(9, 14));
            break;
        }
        // Also takes values outside 0 to 2, so an unexpected state shows as a failure.
        default:  // failed: a cross on red
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(207, 34, 46));
            p.drawEllipse(QRectF(1, 1, 16, 16));
            p.setPen(mark);
            p.drawLine(QPointF(6, 6), QPointF(12, 12));
            p.drawLine(QPointF(12, 6), QPointF(6, 12));
            break;
    }
    return QIcon(pixmap);
}

}  // namespace kav::envcheck
