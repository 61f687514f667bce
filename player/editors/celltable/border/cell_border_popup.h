#pragma once
// tFrm_Cellborder's logic: ten buttons in two rows of five showing the editor's border states, the
// popup's placement by the screen, and a click, which sends WM_GRID_BORDER to the editor.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/win/messages.h"
#include "player/editors/celltable/grid_table.h"

namespace kav::editors::celltable {

struct BorderPopupButton {
    int index = 0;
    QRect rect;  // in the popup's client area
    bool down = false;
    bool enabled = true;  // a state of 2 shows the button disabled
    QString hint;
};

class CellBorderPopup {
  public:
    // The popup reads the editor's button states and hints; they outlive it.
    CellBorderPopup(kav::win::WindowHandle editor, const std::array<int32_t, kBorderButtonCount>& states,
                    const std::array<QString, kBorderButtonCount>& hints)
        : editor_(editor), states_(states), hints_(hints) {}

    bool Popup = true;     // behaves as a popup: closes on a click, a key or losing the focus
    bool FChosen = false;  // set by Enter
    int32_t style = 0;

    void Init() { FChosen = false; }
    // `rows` x `columns` buttons, numbered row by row; sets the client size.
    std::vector<BorderPopupButton> CreateButtons(int rows, int columns);
    QSize ClientSize() const { return client_; }

    // Top-left of the popup under `anchor` (screen coordinates), above it when the screen's
    // height would cut it, right-aligned when the width would; never negative.
    static QPoint PopupAt(const QRect& anchor, QSize client, QSize screen);

    // A click on button k that leaves it down (`nowDown`) or up: sends the message. Returns whether
    // the popup closes now.
    bool Click(int k, bool nowDown) const;

  private:
    // --- UI thread only
    kav::win::WindowHandle editor_;
    const std::array<int32_t, kBorderButtonCount>& states_;
    const std::array<QString, kBorderButtonCount>& hints_;
    QSize client_;
};

}  // namespace kav::editors::celltable
