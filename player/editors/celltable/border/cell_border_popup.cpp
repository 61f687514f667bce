/*
 * Computes the button grid and the popup's place on the screen, and reports clicks to the editor
 * window. CreateButtons must run before ClientSize is used, because it sets that size.
 */
#include "player/editors/celltable/border/cell_border_popup.h"

#include <algorithm>

#include "player/editors/celltable/grid_messages.h"

namespace kav::editors::celltable {

std::vector<BorderPopupButton> CellBorderPopup::CreateButtons(int rows, int columns) {
    std::vector<BorderPopupButton> buttons;
    for (int k = 0; k < rows * columns; ++k) {
        const int row = k / columns, column = k % columns;
        BorderPopupButton b;
        b.index = k;
        // With five columns, button 7 is row 1, column 2, so its corner is at x = 4 + 46 = 50, y =
        // 4 + 22 = 26.
        b.rect = QRect(4 + 23 * column, 4 + 22 * row, 22, 23);
        // Buttons beyond the editor's states count as 0: up, enabled and without a hint.
        const int32_t state = k < kBorderButtonCount ? states_[static_cast<size_t>(k)] : 0;
        b.down = state == 1;
        b.enabled = state != 2;
        if (k < kBorderButtonCount) b.hint = hints_[static_cast<size_t>(k)];
        buttons.push_back(b);
    }
    client_ = QSize(columns * 23 + 8, rows * 23 + 4 + 4);
    return buttons;
}

QPoint CellBorderPopup::PopupAt(const QRect& anchor, QSize client, QSize screen) {
    int left = anchor.left();
    int top = anchor.top() + anchor.height();
    // With an anchor at top 1000 and height 20, a client height of 54 and a screen height of 1050,
    // 1020 + 54 exceeds 1050, so top becomes 1000 - 54 = 946.
    if (screen.height() < top + client.height()) top = anchor.top() - client.height();
    if (screen.width() < left + client.width()) left = anchor.left() + anchor.width() - client.width();
    return {std::max(0, left), std::max(0, top)};
}

bool CellBorderPopup::Click(int k, bool nowDown) const {
    // The first parameter is inverted: 0 means the button is now down, 1 that it was released.
    kav::win::SendMessage(editor_, WM_GRID_BORDER, nowDown ? 0 : 1, k);
    return Popup;
}

}  // namespace kav::editors::celltable
