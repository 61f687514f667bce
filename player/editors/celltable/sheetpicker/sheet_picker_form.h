#pragma once
// TFrm_Open ("Open xls"): the sheet list and the column and row counts; a dialog without a system
// menu that closes through OK or Cancel.
#include <QDialog>

#include "player/editors/celltable/sheetpicker/sheet_picker.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace kav::editors::celltable {

class TFrm_Open : public QDialog {
  public:
    TFrm_Open(GridEditor& editor, std::filesystem::path file, QWidget* parent = nullptr);

    // Reads the workbook and fills the list; the error when it cannot be read.
    std::optional<std::string> Load();

    QComboBox* TntComboBox1 = nullptr;  // "Work Sheet:"
    QSpinBox* SpinEdit1 = nullptr;      // "Col Count:"
    QSpinBox* SpinEdit2 = nullptr;      // "Row Count:"
    QLabel* cutNotice = nullptr;        // shown when the sheet is larger than a table takes
    QPushButton* TntButton1 = nullptr;
    QPushButton* TntButton2 = nullptr;

  private:
    void ShowSheet(int sheet);

    // --- UI thread only
    SheetPicker picker_;
};

}  // namespace kav::editors::celltable
