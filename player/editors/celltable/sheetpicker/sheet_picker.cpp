/*
 * Opens a workbook, remembers which sheet is chosen and works out how many columns and rows may be
 * imported from it. Show must succeed before SelectSheet has anything to measure, and Ok sends the
 * import message only once SelectSheet has accepted a sheet. The workbook stays owned here; the
 * editor gets a bare pointer to it and a callback that reports the chosen sheet.
 */
#include "player/editors/celltable/sheetpicker/sheet_picker.h"

#include <algorithm>
#include <exception>

#include "platform/win/gettext.h"
#include "player/editors/celltable/grid_editor.h"
#include "player/editors/celltable/grid_messages.h"

namespace kav::editors::celltable {

std::string WorkbookFaultText(const WorkbookError& error) {
    // Translates the text first and fills %1 afterwards, so the lookup sees the literal that N_
    // marked and not one with a number already in it.
    const auto limit = [&](const char* text) {
        return QString::fromStdString(win::_(text)).arg(error.limit()).toStdString();
    };
    std::string reason;
    switch (error.fault()) {
        case WorkbookFault::NotAWorkbook:
            reason = win::_("The file is not an Excel workbook:");
            break;
        case WorkbookFault::Damaged:
            reason = win::_("The workbook is damaged and cannot be read:");
            break;
        case WorkbookFault::UnpacksTooLarge:
            reason = limit(win::N_("The workbook unpacks to more than %1 MB and is not read:"));
            break;
        case WorkbookFault::TooManyCells:
            reason = limit(win::N_("The workbook holds more than %1 cells and is not read:"));
            break;
        case WorkbookFault::TooMuchText:
            reason = limit(win::N_("The workbook holds more than %1 characters of text and is not read:"));
            break;
        case WorkbookFault::OutOfMemory:
            reason = win::_("The workbook needs more memory than there is and is not read:");
            break;
        case WorkbookFault::Missing:
            reason = win::_("The file does not exist:");
            break;
        case WorkbookFault::NoPermission:
            reason = win::_("The file may not be read (no permission):");
            break;
        case WorkbookFault::Unreadable:
            reason = win::_("The file cannot be read:");
            break;
    }
    return reason + "\n" + error.file().string();
}

SheetPicker::SheetPicker(GridEditor& editor, std::function<void()> closeRequested)
    : editor_(editor), closeRequested_(std::move(closeRequested)) {
    window_.Bind(WM_SHEET_CLOSE, [this](kav::win::WParam, kav::win::LParam) {
        if (closeRequested_) closeRequested_();
        return 0;
    });
}

SheetPicker::~SheetPicker() {
    // The editor was given a pointer into XLS_ii and a callback that captures this. Both are
    // withdrawn here, while the members still exist.
    editor_.SetImportSource(nullptr, {}, 0);
}

std::optional<std::string> SheetPicker::Show() {
    // Dropping the old workbook and selection first means that after a failed open SelectSheet
    // returns zero counts and Ok sends no import.
    XLS_ii.reset();
    sheet_ = -1;
    try {
        XLS_ii = OpenWorkbook(xlsfilename);
    } catch (const WorkbookError& error) {
        return WorkbookFaultText(error);
    } catch (const std::exception& error) {  // OpenWorkbook turns every fault into a WorkbookError
        return std::string(error.what());
    }
    // The callback reads sheet_ when it is called, so a sheet chosen after Show needs no new
    // registration.
    editor_.SetImportSource(
        XLS_ii.get(), [this] { return sheet_; }, window_.handle());
    return std::nullopt;
}

QStringList SheetPicker::SheetNames() const {
    QStringList names;
    for (int s = 0; XLS_ii && s < XLS_ii->SheetCount(); ++s)
        names.push_back(XLS_ii->SheetName(s));
    return names;
}

SheetCounts SheetPicker::SelectSheet(int sheet) {
    SheetCounts counts;
    // An index outside the workbook, such as -1 from an empty list, gives zero counts with OK off
    // and leaves sheet_ unchanged.
    if (!XLS_ii || sheet < 0 || sheet >= XLS_ii->SheetCount()) return counts;
    sheet_ = sheet;
    const SheetRange r = XLS_ii->Dimensions(sheet);
    counts.okEnabled = r.lastRow != 0 || r.lastColumn != 0;
    counts.usedColumns = r.lastColumn + 1;
    counts.usedRows = r.lastRow + 1;
    counts.cut = counts.usedColumns > kMaxImportColumns || counts.usedRows > kMaxImportRows;
    counts.columnMax = std::min(counts.usedColumns, kMaxImportColumns);
    // Positions count from 0 and the boxes from 1: with used columns 2 to 6 and a limit above
    // that, the minimum is 3 and the maximum and value are 7. The cap by columnMax keeps the
    // minimum from passing the maximum when the first used column lies beyond the limit.
    counts.columnMin = std::min(r.firstColumn + 1, counts.columnMax);
    counts.columnValue = counts.columnMax;
    counts.rowMax = std::min(counts.usedRows, kMaxImportRows);
    counts.rowMin = std::min(r.firstRow + 1, counts.rowMax);
    counts.rowValue = counts.rowMax;
    return counts;
}

void SheetPicker::Ok(int columns, int rows) {
    if (XLS_ii && XLS_ii->SheetCount() > 0 && sheet_ >= 0 && columns > 0 && rows > 0)
        kav::win::SendMessage(editor_.Handle(), WM_GRID_IMPORT, static_cast<kav::win::WParam>(columns), rows);
    // The callback may already have run through WM_SHEET_CLOSE during the import, so it has to
    // tolerate a second call for one OK.
    if (closeRequested_) closeRequested_();
}

}  // namespace kav::editors::celltable
