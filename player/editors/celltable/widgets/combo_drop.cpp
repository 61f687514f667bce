/*
 * Measures a combo box and its surroundings, passes the numbers to AdjustComboDropWidth and
 * applies the resulting width to the popup's view. The result is a snapshot, so it needs another
 * call after the items, font or position change.
 */
#include "player/editors/celltable/widgets/combo_drop.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>

#include <algorithm>

#include "player/foundation/shared/combo_drop_width.h"

namespace kav::editors::celltable {

void AdjustComboDrop(QComboBox* box) {
    kav::foundation::ComboDropInputs in;
    const QFontMetrics metrics(box->font());
    for (int i = 0; i < box->count(); ++i)
        in.widestItemText = std::max(in.widestItemText, metrics.horizontalAdvance(box->itemText(i)));
    in.scrollBarSize = box->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    in.shownLines = box->maxVisibleItems();
    in.itemCount = box->count();
    in.boxWidth = box->width();
    in.boxLeftOnForm = box->mapTo(box->window(), QPoint(0, 0)).x();
    // Without a screen the box is measured against a width of 1920.
    in.screenWidth = box->screen() ? box->screen()->geometry().width() : 1920;
    const kav::foundation::ComboDropWidth out = kav::foundation::AdjustComboDropWidth(in);
    box->view()->setMinimumWidth(out.dropWidth);
}

}  // namespace kav::editors::celltable
