/*
 * Turns the table dialogs' window messages and the toolbar calls into changes of one rich text
 * document, and renders that document as page images for a preview. A command takes its table from
 * the caret and its cells from Selection(), hands the grid work to the functions of grid_table.h
 * and then calls Changed(). That sets a flag, which TimerTick() answers later by packing a copy of
 * the document into pages and passing one page to the preview sink. The caret therefore decides
 * what a command acts on, while table_, selr_ and selc_ record the cell last tracked. Show() has
 * to run first, since it sets the default font and creates or loads the table.
 */
#include "player/editors/celltable/grid_editor.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextTable>

#include <algorithm>

#include "player/editors/celltable/sheet/workbook.h"
#include "player/foundation/pagepack/page_pack_images.h"
#include "player/foundation/richtext/rich_document.h"
#include "player/foundation/textpack/rich_doc_pack.h"

namespace kav::editors::celltable {

namespace {

// The place in this list is the button number that also indexes borderStates_ and borderHints_.
// The texts are the keys given to Tr(), so rewording one changes what the translation is asked
// for.
constexpr const char* kBorderHintTexts[kBorderButtonCount] = {
    "Cell All Out Border",  "Cell All Border",       "Cell Top Border",  "Cell Left Border",
    "Cell InnerHor Border", "Cell Inner Border",     "Cell None Border", "Cell Bottom Border",
    "Cell Right Border",    "Cell InnerVert Border",
};

// Red sits in the lowest byte and blue in the third: 0x00FF8040 gives red 64, green 128, blue 255.
// The top byte is dropped, so the result is opaque.
QColor ColourFromParam(kav::win::LParam value) {
    const auto bgr = static_cast<uint32_t>(value);
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

}  // namespace

// caret_ is built on the document of rich_, which works because rich_ is declared before caret_ in
// the class; keep that order.
GridEditor::GridEditor(Translate translate) : translate_(std::move(translate)), caret_(&rich_.document()) {
    rich_.document().setUndoRedoEnabled(false);
    BindMessages();
}

GridEditor::~GridEditor() = default;

// Without a translation function the key itself is shown.
QString GridEditor::Tr(const char* text) const {
    return translate_ ? translate_(text) : QString::fromUtf8(text);
}

// The handlers capture this, so they depend on the editor staying at one address; the deleted copy
// operations keep it there.
void GridEditor::BindMessages() {
    using kav::win::LParam;
    using kav::win::WParam;
    window_.Bind(WM_GRID_BORDER, [this](WParam w, LParam l) {
        OnGridBorder(static_cast<uint32_t>(w), static_cast<int32_t>(l));
        return 0;
    });
    window_.Bind(WM_GRID_COLOR, [this](WParam w, LParam l) {
        OnGridColor(static_cast<GridColorTarget>(w), ColourFromParam(l));
        return 0;
    });
    // Rows come first here, while WM_GRID_NEW and WM_GRID_IMPORT carry columns first.
    window_.Bind(WM_GRID_SPLIT, [this](WParam w, LParam l) {
        OnGridSplit(static_cast<int32_t>(w), static_cast<int32_t>(l));
        return 0;
    });
    window_.Bind(WM_GRID_NEW, [this](WParam w, LParam l) {
        OnGridNew(static_cast<int32_t>(w), static_cast<int32_t>(l));
        return 0;
    });
    // lParam is an address inside this process. The record is read during the call and not kept,
    // so the sender may hold it on its stack.
    window_.Bind(WM_GRID_PROPERTY, [this](WParam, LParam l) {
        if (l != 0) OnGridProperty(*reinterpret_cast<const TGridPropertyRec*>(l));
        return 0;
    });
    // The sheet number is asked for when the message arrives, so it is the one the picker has at
    // that moment. Without a source the message does nothing.
    window_.Bind(WM_GRID_IMPORT, [this](WParam w, LParam l) {
        if (importBook_ && importSheet_)
            OnGridImport(*importBook_, importSheet_(), static_cast<int32_t>(w), static_cast<int32_t>(l));
        return 0;
    });
}

// The book is kept as a bare pointer and not owned: it must outlive its use here, or be replaced
// by a call with a null book, which turns WM_GRID_IMPORT off.
void GridEditor::SetImportSource(const Workbook* book, std::function<int()> sheet,
                                 kav::win::WindowHandle picker) {
    importBook_ = book;
    importSheet_ = std::move(sheet);
    picker_ = picker;
}

// The format of new, imported and pasted text. It reads defaultFamily_, so Show() sets that before
// it builds a table.
QTextCharFormat GridEditor::NormalText() const {
    QTextCharFormat format;
    format.setFontFamilies({defaultFamily_});
    format.setFontPointSize(10);
    format.setForeground(QColor(Qt::red));
    return format;
}

// An empty family keeps the one already in defaultFamily_. The counters and border states start
// from zero, because the editor may be shown again after earlier work.
void GridEditor::Show(const QString& defaultFamily) {
    borderStates_.fill(0);
    if (!defaultFamily.isEmpty()) defaultFamily_ = defaultFamily;
    QFont font = rich_.document().defaultFont();
    font.setFamilies({defaultFamily_});
    font.setPointSize(10);
    rich_.document().setDefaultFont(font);
    selectFontName = defaultFamily_;
    for (int i = 0; i < kBorderButtonCount; ++i)
        borderHints_[static_cast<size_t>(i)] = Tr(kBorderHintTexts[i]);
    panels_[1] = Tr("Header Count") + QStringLiteral("=0");
    GridLineWidth = 0;
    HeaderCount = 0;
    rowheights = 16;
    if (ed_editmode == 0) {
        NewTable(tablecol, tablerow);
    } else {
        rich_.LoadHtmlFile(ed_FileName);
        // The font is set again after the load, so the document ends with this default whatever
        // the load did to it.
        rich_.document().setDefaultFont(font);
        // A fresh cursor stands at the start of the loaded document. If there is no table it stays
        // there, outside any cell, and the table commands ignore their calls.
        caret_ = QTextCursor(&rich_.document());
        table_ = FirstTable(rich_.document());
        if (table_) EditCell(0, 0);
    }
    // Creating or loading does not count as a change, so the timer renders nothing until the first
    // edit or MarkModified().
    modified_ = false;
}

// Clearing the document ends the old table, so table_ is replaced before anything uses it again.
// The single width in the list serves all columns, as InsertGridTable repeats the last one.
void GridEditor::NewTable(int32_t columns, int32_t rows) {
    rich_.Clear();
    QTextCursor cursor(&rich_.document());
    const int32_t width = NewColumnWidth(ed_showwidth, columns);
    table_ = InsertGridTable(cursor, rows, columns, {width});
    // An empty cell types in its block's character format; a cursor's own format would be lost with
    // the cursor.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            table_->cellAt(r, c).firstCursorPosition().setBlockCharFormat(NormalText());
    EditCell(0, 0);
}

// Puts the caret, without a selection, at the start of the cell and records its position. Row and
// column count from 0 and must lie inside the table.
void GridEditor::EditCell(int row, int column) {
    if (!table_) return;
    caret_ = table_->cellAt(row, column).firstCursorPosition();
    selr_ = row;
    selc_ = column;
    ShowEditedCell();
}

// The status text counts from 1: selr_ 0 and selc_ 2 show as row 1, column 3.
void GridEditor::ShowEditedCell() {
    panels_[2] =
        Tr("row:") + QString::number(selr_ + 1) + QLatin1Char(' ') + Tr("col:") + QString::number(selc_ + 1);
}

// Sets the flag and leaves rendering to the next TimerTick(), so several quick edits cost one
// rendering.
void GridEditor::Changed() {
    modified_ = true;
}

// Two sources give the block: a selection across cells gives its rectangle, otherwise the caret's
// cell gives its own span. A caret in a merged cell at row 1, column 0 covering 2 rows and 3
// columns yields top 1, left 0, 2 rows, 3 columns. Callers thus treat a merged cell like a block.
std::optional<CellBlock> GridEditor::Selection() const {
    QTextTable* table = caret_.currentTable();
    if (!table) return std::nullopt;
    if (caret_.hasComplexSelection()) {
        int firstRow = 0, rows = 0, firstColumn = 0, columns = 0;
        caret_.selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
        if (rows > 0 && columns > 0) return CellBlock{firstRow, firstColumn, rows, columns};
    }
    const QTextTableCell cell = table->cellAt(caret_);
    if (!cell.isValid()) return std::nullopt;
    return CellBlock{cell.row(), cell.column(), cell.rowSpan(), cell.columnSpan()};
}

// Brings the status text, the remembered values and the button states in line with the caret. It
// changes no cell, and it is what sets inout_ to true, so typing stays blocked until it has run
// inside a table.
void GridEditor::TrackSelection() {
    QTextTable* table = caret_.currentTable();
    if (!table) {
        selr_ = selc_ = -1;
        inout_ = false;
        panels_[2] = Tr("Must be edited in the table");
        return;
    }
    table_ = table;
    const std::optional<CellBlock> block = Selection();
    if (!block) {
        EditCell(0, 0);
        return;
    }
    toolbar_.tableCommandsEnabled = true;
    // The table stores lines of 1 to 4 pixels, the dialog's choice runs from 0 to 3; a wider line
    // from a loaded file is shown as 3.
    GridLineWidth = std::clamp(ReadTableLook(*table).cellBorder - 1, 0, 3);
    HeaderCount = table->format().headerRowCount();
    rowheights = table->rows() > 0 ? RowHeight(*table, 0) : 16;
    const bool mergeable = caret_.hasComplexSelection() && block->rows * block->columns > 1;
    // Searches the block's last column from the bottom up and takes the first cell that has a
    // background. If none has one, the last chosen colour stays.
    for (int r = block->bottom(); r >= block->top; --r) {
        const QColor colour = CellColor(*table, r, block->right());
        if (colour.isValid()) {
            selectedbkcolor = colour;
            break;
        }
    }
    // The old states go in as well as out: for a single cell BorderStatesOf leaves the inner
    // buttons as they are and reads one of them.
    int32_t states[kBorderButtonCount];
    std::copy(borderStates_.begin(), borderStates_.end(), states);
    if (!mergeable) {
        toolbar_.mergeEnabled = false;
        const QTextTableCell cell = table->cellAt(caret_);
        selr_ = cell.row();
        selc_ = cell.column();
        ShowEditedCell();
        BorderStatesOf(*table, *block, true, states);
    } else {
        toolbar_.mergeEnabled = true;
        BorderStatesOf(*table, *block, false, states);
    }
    std::copy(std::begin(states), std::end(states), borderStates_.begin());
    toolbar_.splitEnabled = true;
    inout_ = true;
}

// The number is checked first because it indexes borderStates_. The state is stored even with the
// caret outside a table; only the change of the cells needs one.
void GridEditor::OnGridBorder(uint32_t wParam, int32_t button) {
    if (button < 0 || button >= kBorderButtonCount) return;
    borderStates_[static_cast<size_t>(button)] = wParam == 0 ? 1 : 0;
    QTextTable* table = caret_.currentTable();
    const std::optional<CellBlock> block = Selection();
    if (!table || !block) return;
    ApplyBorder(*table, *block, static_cast<BorderButton>(button), wParam == 0);
    Changed();
}

// The chosen colour is remembered in each case, with or without a table, for later use.
void GridEditor::OnGridColor(GridColorTarget target, QColor colour) {
    QTextTable* table = caret_.currentTable();
    switch (target) {
        case GridColorTarget::Text:
            selectedcolor = colour;
            ApplyTextStyle(7);
            // Returns here because ApplyTextStyle() already reports the change.
            return;
        case GridColorTarget::GridLine:
            gridlinecolor = colour;
            if (table) SetGridColor(*table, colour);
            break;
        case GridColorTarget::Cells:
            selectedbkcolor = colour;
            if (table) {
                if (auto block = Selection()) SetBlockColor(*table, *block, colour);
            }
            break;
    }
    if (table) Changed();
}

// Both counts are held to 1-10, so a zero or negative value still gives SplitBlock a count it
// accepts.
void GridEditor::OnGridSplit(int32_t rows, int32_t columns) {
    QTextTable* table = caret_.currentTable();
    const std::optional<CellBlock> block = Selection();
    if (!table || !block) return;
    SplitBlock(*table, *block, std::clamp(rows, 1, 10), std::clamp(columns, 1, 10));
    Changed();
}

// The size is kept in tablecol and tablerow, which Show() reads the next time it makes a new
// table.
void GridEditor::OnGridNew(int32_t columns, int32_t rows) {
    tablecol = columns;
    tablerow = rows;
    NewTable(columns, rows);
    Changed();
}

// The line and heading choices are stored even without a table at the caret. Inside one, they
// apply to the whole table, while the sizes apply to the rows and columns of the selection.
void GridEditor::OnGridProperty(const TGridPropertyRec& rec) {
    GridLineWidth = std::clamp(rec.GridLineWidth, 0, 3);
    HeaderCount = std::clamp(rec.HeaderCount, 0, 2);
    QTextTable* table = caret_.currentTable();
    if (!table) return;
    SetTableLook(*table, GridLineWidth + 1, HeaderCount);
    // Both sizes must be non-zero for either to be applied. A typed width of 40 is stored as 41,
    // and PropertyDialogValues() takes the extra pixel off again.
    if (rec.gridcolwidth != 0 && rec.gridrowheight != 0) {
        if (const std::optional<CellBlock> block = Selection()) {
            for (int r = block->top; r <= block->bottom(); ++r)
                SetRowHeight(*table, r, rec.gridrowheight + 1);
            for (int c = block->left; c <= block->right(); ++c)
                SetColumnWidth(*table, c, rec.gridcolwidth + 1);
        }
    }
    panels_[1] = Tr("Header Count") + QLatin1Char('=') + QString::number(HeaderCount);
    Changed();
}

void GridEditor::OnGridImport(const Workbook& book, int sheet, int32_t columns, int32_t rows) {
    // Checked before the document is cleared, so a request that cannot be met leaves the present
    // table untouched.
    if (columns <= 0 || rows <= 0 || sheet < 0 || sheet >= book.SheetCount()) return;
    columns = std::min(columns, kMaxImportColumns);
    rows = std::min(rows, kMaxImportRows);
    rich_.Clear();
    QTextCursor cursor(&rich_.document());
    // One edit of the document: the view lays the table out once, not again after every cell.
    cursor.beginEditBlock();
    std::vector<int32_t> widths;
    for (int c = 0; c < columns; ++c)
        widths.push_back(book.ColumnPixelWidth(sheet, c));
    // Each column takes its own width from the sheet, unlike a new table, where one width serves
    // all.
    table_ = InsertGridTable(cursor, rows, columns, widths);
    FillNewGridCells(
        *table_, [&](int r, int c) { return SheetCellText(book.Cell(sheet, c, r)); }, NormalText());
    cursor.endEditBlock();
    EditCell(0, 0);
    Changed();
    // Sent last, when the table is complete and the book is no longer needed, since the picker may
    // close during this call.
    if (picker_ != 0) kav::win::SendMessage(picker_, WM_SHEET_CLOSE, 0, 0);
}

// With a block over columns 1 and 2, right inserts at 3 and left at 1, so the new column lands
// beside the block and not inside it.
void GridEditor::InsertColumn(bool right) {
    QTextTable* table = caret_.currentTable();
    const std::optional<CellBlock> block = Selection();
    if (!table || !block) return;
    InsertGridColumns(*table, right ? block->right() + 1 : block->left, 1);
    Changed();
}

// Rows can go straight to Qt, because no list per row has to be kept in step as the column widths
// have.
void GridEditor::InsertRow(bool below) {
    QTextTable* table = caret_.currentTable();
    const std::optional<CellBlock> block = Selection();
    if (!table || !block) return;
    table->insertRows(below ? block->bottom() + 1 : block->top, 1);
    Changed();
}

void GridEditor::DeleteRows() {
    QTextTable* table = caret_.currentTable();
    const std::optional<CellBlock> block = Selection();
    if (!table || !block) return;
    // Taking out every row would end the table and leave table_ pointing at a dead object, so this
    // case goes through RemoveTable().
    if (block->rows >= table->rows()) {
        RemoveTable();
    } else {
        table->removeRows(block->top, block->rows);
        RemoveEmptyRowsAndColumns(*table);
        // Placed after the clean-up, which may remove further rows. Deleting rows 2 and 3 of 4
        // leaves two, and min(2, 1) puts the caret in the new last row.
        caret_ = table->cellAt(std::min(block->top, table->rows() - 1), 0).firstCursorPosition();
    }
    Changed();
}

// Works like DeleteRows(), but removes through RemoveGridColumns so the stored widths follow, and
// the caret returns to the first row.
void GridEditor::DeleteColumns() {
    QTextTable* table = caret_.currentTable();
    const std::optional<CellBlock> block = Selection();
    if (!table || !block) return;
    if (block->columns >= table->columns()) {
        RemoveTable();
    } else {
        RemoveGridColumns(*table, block->left, block->columns);
        RemoveEmptyRowsAndColumns(*table);
        caret_ = table->cellAt(0, std::min(block->left, table->columns() - 1)).firstCursorPosition();
    }
    Changed();
}

// The new caret lies outside any table, so Selection() gives nothing and the commands do nothing
// until a table is made again.
void GridEditor::RemoveTable() {
    rich_.Clear();
    table_ = nullptr;
    caret_ = QTextCursor(&rich_.document());
    selr_ = selc_ = -1;
}

// Merging can leave rows or columns in which no cell starts, and these are removed at once.
// Merging a whole 3 x 3 table therefore ends as a table of one cell. The caret position is limited
// afterwards because the grid may have shrunk.
void GridEditor::MergeCells() {
    QTextTable* table = caret_.currentTable();
    if (!table || !caret_.hasComplexSelection()) return;
    const std::optional<CellBlock> block = Selection();
    if (!block) return;
    table->mergeCells(block->top, block->left, block->rows, block->columns);
    RemoveEmptyRowsAndColumns(*table);
    caret_ =
        table->cellAt(std::min(block->top, table->rows() - 1), std::min(block->left, table->columns() - 1))
            .firstCursorPosition();
    Changed();
}

// Anchors at the start of the first cell and extends to the end of the last, which Qt treats as a
// selection of all cells between. The document is not changed, so no rendering is asked for.
void GridEditor::SelectAll() {
    QTextTable* table = caret_.currentTable();
    if (!table) return;
    QTextCursor cursor = table->cellAt(0, 0).firstCursorPosition();
    cursor.setPosition(table->cellAt(table->rows() - 1, table->columns() - 1).lastCursorPosition().position(),
                       QTextCursor::KeepAnchor);
    caret_ = cursor;
}

void GridEditor::SetCellVAlign(Qt::Alignment alignment) {
    QTextTable* table = caret_.currentTable();
    const std::optional<CellBlock> block = Selection();
    if (!table || !block) return;
    SetBlockVAlign(*table, *block, alignment);
    Changed();
}

// The change carries just the properties set here, so merging it leaves the rest of the text's
// format alone. An unknown code returns before anything is marked as changed.
void GridEditor::ApplyTextStyle(int code, bool on) {
    QTextCharFormat change;
    switch (code) {
        case 0:
            change.setFontStrikeOut(on);
            break;
        case 1:
            change.setFontWeight(on ? QFont::Bold : QFont::Normal);
            break;
        case 2:
            change.setFontItalic(on);
            break;
        case 3:
            change.setFontUnderline(on);
            break;
        case 4:
            change.setFontFamilies({selectFontName});
            break;
        case 6:
            change.setFontPointSize(selectFontSize);
            break;
        case 7:
            change.setForeground(selectedcolor);
            // Black text gets a white background. For other colours an empty brush is set
            // explicitly, because a merge overwrites properties but cannot remove a white
            // background set earlier.
            if (selectedcolor == QColor(Qt::black))
                change.setBackground(QColor(Qt::white));
            else
                change.setBackground(Qt::NoBrush);
            break;
        default:
            return;
    }
    caret_.mergeCharFormat(change);
    Changed();
}

void GridEditor::SetParagraphAlignment(Qt::Alignment alignment) {
    QTextBlockFormat format;
    format.setAlignment(alignment);
    caret_.mergeBlockFormat(format);
    Changed();
}

// "12" with spaces around it gives 12, while "abc", "12.5", "6" and "201" give 10. The field is
// set before the call because ApplyTextStyle(6) reads the size from it.
int32_t GridEditor::ApplyFontSizeText(const QString& text) {
    bool ok = false;
    int32_t size = text.trimmed().toInt(&ok);
    if (!ok || size > 200 || size < 7) size = 10;
    selectFontSize = size;
    ApplyTextStyle(6);
    return size;
}

void GridEditor::SetFontName(const QString& family) {
    selectFontName = family;
    ApplyTextStyle(4);
}

// The sizes come from the last row and column of the selection; without one they stay 0, which
// OnGridProperty() takes as no change.
TGridPropertyRec GridEditor::PropertyDialogValues() const {
    TGridPropertyRec rec;
    rec.GridLineWidth = GridLineWidth;
    rec.HeaderCount = HeaderCount;
    QTextTable* table = caret_.currentTable();
    const std::optional<CellBlock> block = Selection();
    if (table && block) {
        // The sizes the dialog set are kept one pixel larger (OnGridProperty), so the dialog gets them
        // back as they were typed and an OK without changes leaves the cells alone.
        rec.gridcolwidth = std::max(0, ColumnWidth(*table, block->right()) - 1);
        rec.gridrowheight = std::max(0, RowHeight(*table, block->bottom()) - 1);
        // A size the table leaves automatic is handed over as laid out, so that a selected cell
        // always has sizes to change.
        const QTextBlock first = table->cellAt(block->bottom(), block->right()).firstCursorPosition().block();
        const QRectF laidOut = rich_.document().documentLayout()->blockBoundingRect(first);
        // At least 1 is returned, because a 0 in either size would make OnGridProperty() skip
        // both.
        if (rec.gridcolwidth == 0) rec.gridcolwidth = std::max(1, qRound(laidOut.width()));
        if (rec.gridrowheight == 0) rec.gridrowheight = std::max(1, qRound(laidOut.height()));
    }
    return rec;
}

// The selection's top left corner is where the fields start; its size does not limit them, and the
// table grows if they need more room.
bool GridEditor::Paste(const QString& text) {
    QTextTable* table = caret_.currentTable();
    const std::optional<CellBlock> block = Selection();
    if (!table || !block) return false;
    PasteFields(*table, *block, SplitPasteText(text), NormalText());
    Changed();
    return true;
}

// The flag is cleared after the rendering, also when there was no table at the caret to render.
void GridEditor::TimerTick() {
    if (!modified_) return;
    OpenRtfStream(ed_showwidth, ed_showheight, 1);
    modified_ = false;
}

// The box text is stored before rendering because OpenRtfStream() may correct it: "7" in a table
// of 3 pages is stored as 7, set back to 1 there, and returned as "1".
QString GridEditor::PageBoxChanged(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    pageBox_ = ok && value > 0 ? QString::number(value) : QStringLiteral("1");
    OpenRtfStream(ed_showwidth, ed_showheight, pageBox_.toInt());
    return pageBox_;
}

int32_t GridEditor::OpenRtfStream(int32_t width, int32_t height, int32_t page) {
    if (!caret_.currentTable() || width <= 0 || height <= 0) return 0;
    // The pages are made from a copy, so the edited document and its caret stay out of the
    // conversion.
    const kav::foundation::RichDocument report = rich_.Clone();
    kav::foundation::Out_innertxtfileInfo info;
    info.w = width;
    info.h = height;
    info.style = 2;
    info.position = 1;  // a table is centred on its page
    info.outfile = std::filesystem::path(scratch_.path().toStdString()) / "preview.txcpic";
    kav::foundation::RichDocToPagePack(report, info);
    // The conversion fills in the page count, so it can be read only after the call.
    pageCount_ = static_cast<int32_t>(info.pagecount);
    panels_[0] = Tr("Page Count") + QLatin1Char('=') + QString::number(pageCount_);
    if (pageBox_.toInt() > pageCount_) pageBox_ = QStringLiteral("1");
    // Pages count from 1; a table that has become shorter falls back to its first page.
    if (page > pageCount_ || page < 1) page = 1;
    QImage png;
    // If the page cannot be loaded the sink is not called, and the page count is returned all the
    // same.
    if (kav::foundation::LoadPackPagePng(info.outfile, page, png) && preview) {
        QByteArray bytes;
        const std::vector<std::byte> encoded = kav::foundation::EncodePngRgba(png);
        bytes.append(reinterpret_cast<const char*>(encoded.data()), static_cast<qsizetype>(encoded.size()));
        preview(bytes);
    }
    return pageCount_;
}

// The flag is cleared after the save, so when writing throws, the document still counts as
// modified. Once it is cleared, a late TimerTick() renders nothing.
void GridEditor::Close() {
    rich_.SaveHtmlFile(ed_FileName);
    modified_ = false;
}

}  // namespace kav::editors::celltable
