/*
 * Works out a popup's top left corner from plain sizes, keeping it on a screen whose origin is 0,
 * 0.
 */
#include "player/editors/framebase/popup_placement.h"

#include <algorithm>

namespace kav::editors::framebase {

QPoint PopupAtRect(const QRect& r, QSize popup, QSize screen) {
    // Rectangles here are Windows-style: right and bottom exclusive.
    const int right = r.x() + r.width();
    const int bottom = r.y() + r.height();
    int left = r.x();
    int top = bottom;
    // Flips above the rectangle: with y 700, height 20, popup 100 and screen 768, 820 exceeds 768,
    // so top becomes 600.
    if (screen.height() < bottom + popup.height()) top = r.y() - popup.height();
    if (screen.width() < r.x() + popup.width()) left = right - popup.width();
    return {std::max(left, 0), std::max(top, 0)};
}

QPoint PopupAtMouse(QPoint cursor, QSize popup, QSize screen) {
    int left = cursor.x();
    int top = cursor.y();
    // Slides back instead of flipping: cursor 1000, width 100 and screen 1024 give 924.
    if (left + popup.width() > screen.width()) left = screen.width() - popup.width();
    if (top + popup.height() > screen.height()) top = screen.height() - popup.height();
    return {std::max(left, 0), std::max(top, 0)};
}

QPoint PopupEndingAtMouse(QPoint cursor, QSize popup) {
    return {std::max(cursor.x() - popup.width(), 0), std::max(cursor.y() - popup.height(), 0)};
}

}  // namespace kav::editors::framebase
