#pragma once
// Tfrm_Res: the texture picker popup. An icon list of 64 x 64 thumbnails; a click on one writes the
// choice through TexturePicker and closes the popup, a click outside closes it without a choice.
#include <QWidget>

#include "player/editors/framebase/texture/texture_picker.h"

class QListWidget;

namespace kav::editors::framebase {

class Tfrm_Res : public QWidget {
  public:
    explicit Tfrm_Res(QWidget* parent = nullptr);

    TexturePicker& picker() { return picker_; }
    // Fills the list for the picker's set and shows the popup with its bottom-right corner at the
    // cursor.
    void PopupAtMouse();
    void Fill();

    QListWidget* ListView_static = nullptr;

  private:
    // --- UI thread only
    TexturePicker picker_;
};

}  // namespace kav::editors::framebase
