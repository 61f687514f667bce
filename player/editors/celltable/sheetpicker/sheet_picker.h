#pragma once
// TFrm_Open's logic: reads the workbook when shown, lists its sheets, gives the column and row
// boxes their ranges for the chosen sheet, and on OK sends WM_GRID_IMPORT to the editor, which
// builds its table from this picker's workbook and sends WM_SHEET_CLOSE back.
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/win/messages.h"
#include "player/editors/celltable/sheet/workbook.h"

namespace kav::editors::celltable {

class GridEditor;

// What the operator is told of a workbook that is not read: its reason in the interface language,
// then the file on a line of its own.
std::string WorkbookFaultText(const WorkbookError& error);

struct SheetCounts {
    int columnMin = 0, columnMax = 0, columnValue = 0;
    int rowMin = 0, rowMax = 0, rowValue = 0;
    bool okEnabled = false;
    // The sheet reaches past what a table takes (kMaxImportColumns, kMaxImportRows): the boxes stop
    // there, and the sheet's own extent is told to the operator.
    bool cut = false;
    int usedColumns = 0, usedRows = 0;
};

class SheetPicker {
  public:
    // `closeRequested` runs on WM_SHEET_CLOSE.
    SheetPicker(GridEditor& editor, std::function<void()> closeRequested);
    ~SheetPicker();
    SheetPicker(const SheetPicker&) = delete;
    SheetPicker& operator=(const SheetPicker&) = delete;

    std::filesystem::path xlsfilename;

    // Reads the workbook and lists its sheets. Returns the error when it cannot be read; the list
    // then stays empty.
    std::optional<std::string> Show();
    QStringList SheetNames() const;
    // The boxes for sheet `sheet`: maximum and value the last used position + 1, minimum the first,
    // none of them past what a table takes.
    SheetCounts SelectSheet(int sheet);
    int sheet() const { return sheet_; }
    // OK: with a sheet and both counts non-zero, the editor imports. The picker closes either way.
    void Ok(int columns, int rows);

    kav::win::WindowHandle Handle() const { return window_.handle(); }

  private:
    // --- UI thread only
    GridEditor& editor_;
    std::function<void()> closeRequested_;
    kav::win::MessageWindow window_;
    std::unique_ptr<Workbook> XLS_ii;
    int sheet_ = -1;
};

}  // namespace kav::editors::celltable
