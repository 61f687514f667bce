#pragma once
// TFramScreen: the screen frame on page 1 of the main window's frame stack. It edits the selected
// LED screen's name, place, size and rotation through ScreenFrame, above the welcome picture.
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

#include "player/editors/captions/caption_list.h"
#include "player/editors/screenframe/screen_frame.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kav::editors::screenframe {

class TFramScreen : public QWidget {
  public:
    explicit TFramScreen(ScreenFrameHost host, QWidget* parent = nullptr);

    ScreenFrame& frame() { return frame_; }
    // Binds screen `index` with its entry and fills the controls.
    void Bind(int32_t index, const ScreenEntry& entry);
    void Retranslate();

    QLineEdit* edtName = nullptr;
    QSpinBox* spLeft = nullptr;
    QSpinBox* spTop = nullptr;
    QSpinBox* spWidth = nullptr;
    QSpinBox* spHeight = nullptr;
    QComboBox* cbRotate = nullptr;
    QLabel* lblFault = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnRevert = nullptr;
    QLabel* Image_weclome = nullptr;

  private:
    void ShowView();

    ScreenFrame frame_;
    bool filling_ = false;
    CaptionList captions_;
};

}  // namespace kav::editors::screenframe
