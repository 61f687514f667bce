#pragma once
// Tfrm_Res: the texture picker popup. An icon list of 64 x 64 thumbnails; a click on one writes the
// choice through TexturePicker and closes the popup, a click outside closes it without a choice.
#include <QWidget>

#include <functional>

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

// Opens the picker over `owner` at the mouse for set `set` of `background`: it starts at the
// background's texture number (gradient style) and writes the choice into it, then runs `refresh`.
Tfrm_Res* OpenBackgroundPicker(QWidget* owner, TextureOpener opener, TextureSet set,
                               kav::model::ElementBackground& background, std::function<void()> refresh);

}  // namespace kav::editors::framebase
