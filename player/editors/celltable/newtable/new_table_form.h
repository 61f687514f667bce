#pragma once
// TFrm_New ("New Table"): column and row counts, OK and Cancel.
#include <QDialog>

#include "player/editors/celltable/newtable/new_table_dialog.h"

class QLineEdit;
class QPushButton;

namespace kav::editors::celltable {

class TFrm_New : public QDialog {
  public:
    TFrm_New(kav::win::WindowHandle editor, QWidget* parent = nullptr);

    QLineEdit* SpinEdit1 = nullptr;  // "Col Count:"
    QLineEdit* SpinEdit2 = nullptr;  // "Row Count:"
    QPushButton* TntButton1 = nullptr;
    QPushButton* TntButton2 = nullptr;

  private:
    // --- UI thread only
    NewTableDialog dialog_;
};

}  // namespace kav::editors::celltable
