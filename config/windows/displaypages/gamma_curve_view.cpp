/*
 * Paints a gamma curve from its own copy, so the caller's curve may change or go away after
 * SetCurve. Setting a curve only stores it and asks for a repaint; the scale and the number of
 * lines are worked out anew in each paint.
 */
#include "config/windows/displaypages/gamma_curve_view.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kav::cfgwin {
namespace {

constexpr int kMargin = 4;

// Spreads the entries evenly from the left to the right edge. Widget y grows downwards, so the
// level is subtracted from the bottom: 0 lies on the lower edge and `top` on the upper one. `top`
// must not be 0.
QPainterPath CurvePath(const cfg::TGAM_TABLE& table, const QRectF& area, double top) {
    QPainterPath path;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const QPointF p(area.left() + area.width() * static_cast<double>(i) / (table.size() - 1),
                        area.bottom() - area.height() * table[i] / top);
        if (i == 0) {
            path.moveTo(p);
        } else {
            path.lineTo(p);
        }
    }
    return path;
}

}  // namespace

TGammaCurveView::TGammaCurveView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(160, 110);
}

void TGammaCurveView::SetCurve(const cfg::TCustomGammaCurve& curve) {
    curve_ = curve;
    update();
}

void TGammaCurveView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(Qt::lightGray, 1, Qt::DashLine));
    painter.drawLine(area.bottomLeft(), area.topRight());
    painter.setPen(Qt::gray);
    painter.drawRect(area);
    // Starting at 1 keeps the division by the highest level valid for an all-zero curve, which is
    // then drawn along the bottom.
    std::uint16_t highest = 1;
    for (const cfg::TGAM_TABLE* t : {&curve_.red, &curve_.green, &curve_.blue})
        highest = std::max(highest, *std::max_element(t->begin(), t->end()));
    const bool oneCurve = curve_.green == curve_.red && curve_.blue == curve_.red;
    if (oneCurve) {
        painter.setPen(QPen(Qt::black, 1.5));
        painter.drawPath(CurvePath(curve_.red, area, highest));
        return;
    }
    const std::pair<const cfg::TGAM_TABLE*, QColor> lines[] = {{&curve_.red, QColor(200, 0, 0)},
                                                               {&curve_.green, QColor(0, 150, 0)},
                                                               {&curve_.blue, QColor(0, 0, 220)}};
    // One common scale for the three keeps their heights comparable; blue is drawn last and covers
    // the others where they meet.
    for (const auto& [table, colour] : lines) {
        painter.setPen(QPen(colour, 1.5));
        painter.drawPath(CurvePath(*table, area, highest));
    }
}

}  // namespace kav::cfgwin
