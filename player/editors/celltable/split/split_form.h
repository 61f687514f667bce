#pragma once
// TFrm_Split ("Cell Split"): rows (1-10, 2) and columns (1-10, 1) per selected cell; OK sends
// WM_GRID_SPLIT to the editor. The check box "Merged Cells Before Split " shows whether the
// editor's selection can be merged; the editor splits every selected cell either way.
#include <QDialog>

#include "platform/win/messages.h"

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace kav::editors::celltable {

class TFrm_Split : public QDialog {
  public:
    TFrm_Split(kav::win::WindowHandle editor, bool canmege, QWidget* parent = nullptr);

    QSpinBox* SpinEdit2 = nullptr;  // "Col Count:"
    QSpinBox* SpinEdit1 = nullptr;  // "Row Count:"
    QCheckBox* TntCheckBox1 = nullptr;
    QPushButton* TntButton1 = nullptr;
    QPushButton* TntButton2 = nullptr;

  private:
    // --- UI thread only
    kav::win::WindowHandle editor_;
};

}  // namespace kav::editors::celltable
