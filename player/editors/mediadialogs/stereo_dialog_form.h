#pragma once
// TFrmStereoscopic ("Stereoscopic Setup"): the 3D settings of a video item. The logic is
// StereoDialog's; each change reaches the caller's window at once.
#include <QDialog>

#include "player/editors/mediadialogs/stereo_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace kav::editors::mediadialogs {

class TFrmStereoscopic : public QDialog {
  public:
    TFrmStereoscopic(StereoDialog dialog, QWidget* parent = nullptr);
    StereoDialog& dialog() { return dialog_; }

    QCheckBox* chk_3d = nullptr;
    QComboBox* cmb_3dinput = nullptr;
    QComboBox* cmb_3doutput = nullptr;
    QCheckBox* chk_swap = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void Enable();

    // --- UI thread only
    StereoDialog dialog_;
    QLabel* lblinput_ = nullptr;
    QLabel* lbloutput_ = nullptr;
};

}  // namespace kav::editors::mediadialogs
