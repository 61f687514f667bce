#pragma once
// Placement of the clock's texts: the up to four items of the lunar and digital modes, and the
// constant, date and week labels of the analogue dial.
#include <QPoint>
#include <QSize>
#include <array>

namespace kav::model {

struct ClockItem {
    bool shown = false;
    QSize size;  // 0 x 0 for a shown item with nothing to draw
};

// Top-left corners of the four items in a `width` x `height` drawing. `textHeight` is the font's
// text height and `blank` the width of " ". Alignment 0 left, 1 centre, 2 right. Hidden items get
// (0, 0).
std::array<QPoint, 4> LayoutClockItems(const std::array<ClockItem, 4>& items, int width, int height,
                                       int textHeight, int blank, bool oneLine, int align);

struct DialLabels {
    QPoint constant;
    QPoint date;
    QPoint week;
    friend bool operator==(const DialLabels&, const DialLabels&) = default;
};

// The automatic label places: the constant text centred in the upper half, the date and week
// labels in the lower half. A label whose size is empty counts as hidden and gets (0, 0).
DialLabels AutoDialLabels(QSize constant, QSize date, QSize week, int width, int height);

}  // namespace kav::model
