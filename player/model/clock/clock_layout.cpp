/*
 * Turns measured text sizes into top-left corners and draws nothing itself. LayoutClockItems
 * collects the indices of the shown items, places those items in a row or a stack, and stores each
 * corner under the item's own index, so callers can use one index for sizes and places.
 * AutoDialLabels places the dial's labels from the upper and lower half of the height. Both use
 * integer division, so odd pixels are dropped or end up in one of the gaps.
 */
#include "player/model/clock/clock_layout.h"

#include <vector>

namespace kav::model {
namespace {

// An item wider than the drawing gets a negative x: width 100 and item 120 give -10 when centred
// and -20 when right-aligned. Any alignment other than 1 or 2 counts as left.
int AlignedX(int align, int width, int itemWidth) {
    switch (align) {
        case 1:
            return (width - itemWidth) / 2;
        case 2:
            return width - itemWidth;
        default:
            return 0;
    }
}

}  // namespace

std::array<QPoint, 4> LayoutClockItems(const std::array<ClockItem, 4>& items, int width, int height,
                                       int textHeight, int blank, bool oneLine, int align) {
    std::array<QPoint, 4> places{};
    std::vector<size_t> shown;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].shown) shown.push_back(i);
    }
    const int n = static_cast<int>(shown.size());
    if (n == 0) return places;

    if (oneLine) {
        // There is one gap fewer than there are shown items. A shown item of zero width still
        // counts, so it adds a gap to the line.
        int lineWidth = (n - 1) * blank;
        for (size_t i : shown)
            lineWidth += items[i].size.width();
        const int top = height - textHeight < 1 ? 0 : (height - textHeight) / 2;
        int x = AlignedX(align, width, lineWidth);
        for (size_t i : shown) {
            places[i] = QPoint(x, top);
            x += items[i].size.width() + blank;
        }
        return places;
    }

    std::vector<int> h;
    int total = 0;
    for (size_t i : shown) {
        h.push_back(items[i].size.height());
        total += items[i].size.height();
    }
    // Negative when the items are taller than the drawing together; the cases below then let them
    // overlap instead of leaving gaps.
    const int spare = height - total;
    std::vector<int> y(static_cast<size_t>(n), 0);
    switch (n) {
        case 1:
            y[0] = height - h[0] < 1 ? 0 : (height - h[0]) / 2;
            break;
        case 2:
            if (spare < 1) {
                y[0] = 0;
                y[1] = height - h[1];
            } else {
                // Three equal gaps: height 100 with two items of 20 leaves 60, so g is 20 and the
                // tops are 20 and 60. The last item is placed from the bottom, so a division
                // remainder falls into the gap above it.
                const int g = spare / 3;
                y[0] = g;
                y[1] = height - g - h[1];
            }
            break;
        case 3:
            if (spare < 1) {
                y[0] = 0;
                y[1] = (height - h[1]) / 2;
                y[2] = height - h[2];
            } else {
                const int g = spare / 4;
                y[0] = g;
                y[2] = height - g - h[2];
                // The two forms differ by at most one pixel of rounding. With height 103 and items
                // of 20, spare is 43 and g is 10, so the middle top is 41 when item 0 is shown and
                // 40 when it is hidden.
                y[1] = shown[0] == 0 ? h[0] + spare / 2 : h[0] + 2 * g;
            }
            break;
        default:
            if (spare < 1) {
                // Zero or negative here, so the overlap is shared between the items: height 70
                // with four items of 20 gives t = -3 and the tops 0, 17, 34 and 50.
                const int t = spare / 3;
                y[0] = 0;
                y[1] = h[0] + t;
                y[2] = h[0] + h[1] + 2 * t;
                y[3] = height - h[3];
            } else {
                const int g = spare / 5;
                y[0] = g;
                y[1] = h[0] + 2 * g;
                y[2] = h[0] + h[1] + 3 * g;
                y[3] = height - g - h[3];
            }
            break;
    }
    for (size_t k = 0; k < shown.size(); ++k) {
        const size_t i = shown[k];
        places[i] = QPoint(AlignedX(align, width, items[i].size.width()), y[k]);
    }
    return places;
}

DialLabels AutoDialLabels(QSize constant, QSize date, QSize week, int width, int height) {
    DialLabels labels;
    const int half = height / 2;
    if (!constant.isEmpty()) {
        const int spare = half - constant.height();
        labels.constant = QPoint((width - constant.width()) / 2, spare < 1 ? 0 : spare / 2);
    }
    const bool showDate = !date.isEmpty();
    const bool showWeek = !week.isEmpty();
    auto lowerAlone = [&](QSize size) {
        const int spare = half - size.height();
        return QPoint((width - size.width()) / 2, spare < 1 ? half : half + spare / 2);
    };
    if (showDate && showWeek) {
        // Free height in the lower half, split above the date and below the week with none between
        // them. Height 200 and two labels of 30 give g = 40, date at 120 and week at 150. Without
        // free height, the date starts at the middle and the week ends at the bottom edge, so they
        // may overlap.
        const int g = half - week.height() - date.height();
        const int dateX = (width - date.width()) / 2;
        const int weekX = (width - week.width()) / 2;
        if (g < 1) {
            labels.date = QPoint(dateX, half);
            labels.week = QPoint(weekX, height - week.height());
        } else {
            labels.date = QPoint(dateX, half + g / 2);
            labels.week = QPoint(weekX, height - g / 2 - week.height());
        }
    } else if (showDate) {
        labels.date = lowerAlone(date);
    } else if (showWeek) {
        labels.week = lowerAlone(week);
    }
    return labels;
}

}  // namespace kav::model
