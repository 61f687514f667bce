/*
 * Arranges controls in rows that wrap at the available width. DoLayout does the arithmetic both
 * for measuring (heightForWidth) and for placing (setGeometry), so the height promised to Qt
 * matches the rows drawn. Items that report themselves empty are skipped in sizes and placing
 * alike.
 */
#include "player/dialogs/formkit/flow_layout.h"

#include <QGuiApplication>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace kav::dialogs {

namespace {

// A hidden control's item normally reports itself empty, so it takes neither room nor a gap.
bool Shown(const QLayoutItem* item) {
    return !item->isEmpty();
}

}  // namespace

int FlowLayout::Gap() const {
    if (spacing() >= 0) return spacing();
    // As a row of the style's own layouts would space its controls.
    const QWidget* owner = parentWidget();
    const int styled =
        owner ? owner->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, owner) : -1;
    // A style may answer -1 when it has no single spacing value; that and a missing parent both
    // become 0.
    return std::max(0, styled);
}

FlowLayout::FlowLayout(QWidget* parent) : QLayout(parent) {}

// QLayout leaves its items to the derived class. takeAt answers null once the list is empty, which
// ends the loop.
FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    invalidate();
}

int FlowLayout::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

// The item now belongs to the caller. Null for a bad index is what Qt expects when it walks a
// layout to its end.
QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

int FlowLayout::heightForWidth(int width) const {
    return DoLayout(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : items_)
        if (Shown(item)) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
    int width = 0, height = 0, shown = 0;
    for (const QLayoutItem* item : items_) {
        if (!Shown(item)) continue;
        const QSize hint = item->sizeHint();
        width += hint.width();
        height = std::max(height, hint.height());
        ++shown;
    }
    const QMargins m = contentsMargins();
    // One gap fewer than there are controls: three of width 50 with a gap of 6 need 162 plus
    // margins. The max keeps an empty row from counting -1 gaps.
    return QSize(width + std::max(0, shown - 1) * Gap() + m.left() + m.right(),
                 height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    DoLayout(rect, true);
}

int FlowLayout::DoLayout(const QRect& rect, bool place) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = Gap();
    // Rows run from the right edge in a right-to-left layout, as the box layouts' rows do.
    const Qt::LayoutDirection direction =
        parentWidget() ? parentWidget()->layoutDirection() : QGuiApplication::layoutDirection();
    int x = area.x(), y = area.y(), rowHeight = 0;
    for (QLayoutItem* item : items_) {
        if (!Shown(item)) continue;
        const QSize hint = item->sizeHint();
        // A control that does not fit after others starts the next row.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            // right() is one less than the true edge, hence the + 1 above. In a width of 100 with
            // a gap of 6, a control of 40 after one of 60 would end at 106 and wraps; one of 34
            // ends at 100 and stays.
            x = area.x();
            y += rowHeight + gap;
            rowHeight = 0;
        }
        if (place) {
            // A control wider than the area is cut to it, since wrapping cannot help.
            const QRect at(QPoint(x, y), QSize(std::min(hint.width(), area.width()), hint.height()));
            // Positions are reckoned from the left; visualRect mirrors them inside `rect` for
            // right-to-left layouts.
            item->setGeometry(QStyle::visualRect(direction, rect, at));
        }
        x += hint.width() + gap;
        rowHeight = std::max(rowHeight, hint.height());
    }
    const QMargins m = contentsMargins();
    // y already includes the top margin. Two rows of 30 with a gap of 6 and margins of 9 give 9 +
    // 36 + 30 + 9 = 84.
    return y + rowHeight - rect.y() + m.bottom();
}

}  // namespace kav::dialogs
