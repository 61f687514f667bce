#pragma once
// TFrm_Property ("Table Property"): line width 1-4, heading rows 0-2, column width 8-1024 and row
// height 10-512 of the selected cells.
#include <QDialog>

#include "player/editors/celltable/property/property_dialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kav::editors::celltable {

class TFrm_Property : public QDialog {
  public:
    // `values` are the editor's current ones (PropertyDialog's fields).
    TFrm_Property(kav::win::WindowHandle editor, const TGridPropertyRec& values, QWidget* parent = nullptr);

    QComboBox* TntToolB_GridLineWidth = nullptr;  // "Table Line Width"
    QLineEdit* SpinEdit2 = nullptr;               // "Header Count"
    QSpinBox* spedt_cwidth = nullptr;             // "Table Col Width"
    QSpinBox* Spedt_rheight = nullptr;            // "Table Row Height"
    QPushButton* TntButton1 = nullptr;
    QPushButton* TntButton2 = nullptr;

  private:
    // --- UI thread only
    PropertyDialog dialog_;
};

}  // namespace kav::editors::celltable
