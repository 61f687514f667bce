/*
 * Holds the marked rectangle and corrects every change to it. The constructor and all the changing
 * methods hand their wanted rectangle to Keep, the one place that writes rect_, so size and
 * position limits are applied alike everywhere.
 */
#include "helperlibs/mirvan/region_selection.h"

#include <algorithm>

namespace kav::mirvan {

RegionSelection::RegionSelection(QRect desktop, QRect start) : desktop_(desktop.normalized()) {
    // An empty start, such as 0 x 0, becomes one pixel at the desktop's top left corner.
    Keep(start.isValid() ? start : QRect(desktop_.topLeft(), QSize(1, 1)));
}

void RegionSelection::Keep(QRect wanted) {
    wanted = wanted.normalized();
    // The size is settled before the position, because the furthest left and top depend on it: on
    // an 800-wide desktop a 10-wide rectangle can start at 790 at most.
    const int width = std::clamp(wanted.width(), 1, std::max(1, desktop_.width()));
    const int height = std::clamp(wanted.height(), 1, std::max(1, desktop_.height()));
    const int left = std::clamp(wanted.left(), desktop_.left(), desktop_.left() + desktop_.width() - width);
    const int top = std::clamp(wanted.top(), desktop_.top(), desktop_.top() + desktop_.height() - height);
    rect_ = QRect(left, top, width, height);
}

void RegionSelection::Drag(QPoint from, QPoint to) {
    // Both corners are limited before Keep sees them, so a drag past the edge is cut off, not
    // shifted. From 700 to 900 on an 800-wide desktop gives 700 to 799, 100 wide; Keep alone would
    // move a 201-wide rectangle to 599.
    const QPoint a = QPoint(std::clamp(from.x(), desktop_.left(), desktop_.right()),
                            std::clamp(from.y(), desktop_.top(), desktop_.bottom()));
    const QPoint b = QPoint(std::clamp(to.x(), desktop_.left(), desktop_.right()),
                            std::clamp(to.y(), desktop_.top(), desktop_.bottom()));
    Keep(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))));
}

void RegionSelection::Move(int dx, int dy) {
    Keep(rect_.translated(dx, dy));
}

void RegionSelection::Resize(int dw, int dh) {
    Keep(QRect(rect_.topLeft(), QSize(std::max(1, rect_.width() + dw), std::max(1, rect_.height() + dh))));
}

}  // namespace kav::mirvan
