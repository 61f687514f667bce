#pragma once
// tFrm_Cellborder: the popup window with the ten border buttons. It frees itself when it closes.
#include <QWidget>

#include <vector>

#include "player/editors/celltable/border/cell_border_popup.h"

class QToolButton;

namespace kav::editors::celltable {

class tFrm_Cellborder : public QWidget {
  public:
    tFrm_Cellborder(kav::win::WindowHandle editor, const std::array<int32_t, kBorderButtonCount>& states,
                    const std::array<QString, kBorderButtonCount>& hints, QWidget* parent = nullptr);

    // Shows the popup under `control` (above it near the screen's bottom).
    void PopupAtControl(QWidget* control);

    CellBorderPopup& popup() { return popup_; }
    std::vector<QToolButton*> CellButtons;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // --- UI thread only
    CellBorderPopup popup_;
};

}  // namespace kav::editors::celltable
