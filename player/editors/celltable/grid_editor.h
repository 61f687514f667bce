#pragma once
// TfrmGridEdit's logic without widgets: the table document, the edited cell and the selection, the
// toolbar state, the window messages of the dialogs, paste, the page preview and the save on close.
// The form (grid_edit_form.h) shows the document in a text view, keeps the caret here in step and
// turns clicks into the calls below; tests drive this class directly.
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QTemporaryDir>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/win/messages.h"
#include "player/editors/celltable/grid_messages.h"
#include "player/editors/celltable/grid_table.h"
#include "player/foundation/richtext/rich_document.h"

namespace kav::editors::celltable {

class Workbook;

// The largest table a sheet import builds: as many rows as a new table may have. A table on an LED
// screen has tens of rows, and every cell is laid out and drawn again for the preview after each
// edit (a millisecond or so a cell); a larger sheet is cut at its right and bottom.
inline constexpr int32_t kMaxImportColumns = 20;
inline constexpr int32_t kMaxImportRows = 100;

// The status bar texts and the enabled state of the commands the selection governs.
struct GridToolbarState {
    bool mergeEnabled = true;
    bool splitEnabled = true;
    bool tableCommandsEnabled = true;
};

class GridEditor {
  public:
    // Receives each rendered page as PNG with alpha (what the edited screen shows in the area).
    using PreviewSink = std::function<void(const QByteArray& png)>;
    // Translation of the editor's texts ("Page Count", "row:", ...).
    using Translate = std::function<QString(const char*)>;

    explicit GridEditor(Translate translate = {});
    ~GridEditor();
    GridEditor(const GridEditor&) = delete;
    GridEditor& operator=(const GridEditor&) = delete;

    // --- set by the opener before Show (UI thread)
    std::string ed_FileName;
    std::string ed_CaptionName;
    int32_t ed_editmode = 0;  // 0 new table, 1 edit ed_FileName
    int32_t ed_showwidth = 128;
    int32_t ed_showheight = 64;
    int32_t ed_language_id = 0;
    int32_t ed_showBorderWith = 0;
    int32_t ed_element_index = 0;
    PreviewSink preview;

    // The editor's window; the dialogs send their WM_GRID_* messages here.
    kav::win::WindowHandle Handle() const { return window_.handle(); }

    // Showing: default font (`defaultFamily` for text style 0), counts reset, the table made or loaded.
    void Show(const QString& defaultFamily);
    // The close request: writes the document to ed_FileName (always) and stops the preview timer.
    // Throws std::system_error when the file cannot be written.
    void Close();

    QTextDocument& document() { return rich_.document(); }
    // The caret and selection as the view has them; the form sets it after every change.
    const QTextCursor& caret() const { return caret_; }
    void SetCaret(const QTextCursor& cursor) { caret_ = cursor; }

    // --- selection tracking (every mouse release in the view)
    void TrackSelection();
    // False while typing is swallowed: outside a cell, or before a cell has been clicked (the
    // selection tracking sets it).
    bool inout() const { return inout_; }
    int32_t selr() const { return selr_; }
    int32_t selc() const { return selc_; }
    QTextTable* table() const { return table_; }
    const GridToolbarState& toolbar() const { return toolbar_; }
    // The normalised selection including the edited cell; nullopt outside a table.
    std::optional<CellBlock> Selection() const;

    // --- the border popup's shared state
    std::array<int32_t, kBorderButtonCount>& BorderStates() { return borderStates_; }
    const std::array<QString, kBorderButtonCount>& BorderHints() const { return borderHints_; }

    // --- message handlers (also bound to the window)
    void OnGridBorder(uint32_t wParam, int32_t button);
    void OnGridColor(GridColorTarget target, QColor colour);
    void OnGridSplit(int32_t rows, int32_t columns);
    void OnGridNew(int32_t columns, int32_t rows);
    void OnGridProperty(const TGridPropertyRec& rec);
    // Builds the table from `rows` x `columns` of sheet `sheet` of `book`.
    void OnGridImport(const Workbook& book, int sheet, int32_t columns, int32_t rows);
    // The workbook the sheet picker shows while it is open; WM_GRID_IMPORT reads from it.
    void SetImportSource(const Workbook* book, std::function<int()> sheet, kav::win::WindowHandle picker);

    // --- toolbar commands (each ignored outside a table)
    void InsertColumn(bool right);
    void InsertRow(bool below);
    void DeleteRows();
    void DeleteColumns();
    void MergeCells();
    void SelectAll();
    void SetCellVAlign(Qt::Alignment alignment);
    // Text formatting codes 0 strikeout, 1 bold, 2 italic, 3 underline (with the toggle's state), 4
    // font name, 6 size, 7 colour; applied to the selection or to the text typed next.
    void ApplyTextStyle(int code, bool on = false);
    void SetParagraphAlignment(Qt::Alignment alignment);
    // The size box's text: an integer (10 when not one); outside 7-200 gives 10. Returns the size
    // the box then shows.
    int32_t ApplyFontSizeText(const QString& text);
    void SetFontName(const QString& family);

    // Values for the property dialog: line width choice, heading rows, colour, and the size of the
    // edited cell (or of a block's last cell); 0 x 0 without a selection.
    TGridPropertyRec PropertyDialogValues() const;

    // Paste of Unicode text from the clipboard; false when nothing was pasted.
    bool Paste(const QString& text);

    // --- preview
    // The one-second timer: when the document changed, renders page 1.
    void TimerTick();
    void MarkModified() { modified_ = true; }
    bool modified() const { return modified_; }
    // A change of the page box: returns the normalised text it then shows ("1" when not a number
    // above 0) and renders that page.
    QString PageBoxChanged(const QString& text);
    // Renders page `page` of the table at the page size; page 1 when beyond the count. Returns the
    // page count (0 without a table at the caret, which renders nothing).
    int32_t OpenRtfStream(int32_t width, int32_t height, int32_t page);
    int32_t PageCount() const { return pageCount_; }
    QString PageBoxText() const { return pageBox_; }

    // Status bar panels 0-2.
    QString StatusPanel(int index) const { return panels_[static_cast<size_t>(index)]; }

    // Last chosen values.
    QColor selectedcolor = QColor(Qt::red);
    QColor gridlinecolor = QColor(Qt::red);
    QColor selectedbkcolor = QColor(Qt::black);
    QString selectFontName;
    int32_t selectFontSize = 10;
    int32_t tablecol = 3;
    int32_t tablerow = 3;
    int32_t GridLineWidth = 0;
    int32_t HeaderCount = 0;
    int32_t rowheights = 16;

  private:
    void BindMessages();
    void NewTable(int32_t columns, int32_t rows);
    void EditCell(int row, int column);
    // Deleting every row or column deletes the table item.
    void RemoveTable();
    void ShowEditedCell();
    QString Tr(const char* text) const;
    QTextCharFormat NormalText() const;
    void Changed();

    // --- UI thread only
    Translate translate_;
    kav::win::MessageWindow window_;
    kav::foundation::RichDocument rich_;
    QTextCursor caret_;
    QTextTable* table_ = nullptr;
    int32_t selr_ = -1;
    int32_t selc_ = -1;
    bool inout_ = false;
    bool modified_ = false;
    GridToolbarState toolbar_;
    std::array<int32_t, kBorderButtonCount> borderStates_{};
    std::array<QString, kBorderButtonCount> borderHints_;
    std::array<QString, 3> panels_;
    QString defaultFamily_ = QStringLiteral("Tahoma");
    int32_t pageCount_ = 0;
    QString pageBox_ = QStringLiteral("1");
    QTemporaryDir scratch_;  // the preview's page pack
    const Workbook* importBook_ = nullptr;
    std::function<int()> importSheet_;
    kav::win::WindowHandle picker_ = 0;
};

}  // namespace kav::editors::celltable
