/*
 * Reads and changes a QTextTable as a grid of cells: borders, colours, sizes, text, splitting, and
 * the removal of rows and columns that merging left empty. It keeps no state of its own; hidden
 * borders live in the cell formats, column widths in the table format, and row heights in the
 * first text block of a cell. Calls that add or remove columns go through InsertGridColumns and
 * RemoveGridColumns, so the width list keeps matching the columns. Qt returns the same merged cell
 * for each position it covers, so code that must handle a cell once compares the cell's own row
 * and column with the position asked for.
 */
#include "player/editors/celltable/grid_table.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>

#include "player/foundation/shared/text_split.h"

namespace kav::editors::celltable {

namespace {

// Indexed by the numeric value of Side, so the order here, left, top, right, bottom, has to match
// that type.
constexpr QTextFormat::Property kSideStyle[] = {
    QTextFormat::TableCellLeftBorderStyle,
    QTextFormat::TableCellTopBorderStyle,
    QTextFormat::TableCellRightBorderStyle,
    QTextFormat::TableCellBottomBorderStyle,
};

// True for a position in the grid; SetEdge uses it to leave out neighbours beyond the table's rim.
bool Inside(const QTextTable& table, int row, int column) {
    return row >= 0 && column >= 0 && row < table.rows() && column < table.columns();
}

// A side without the property counts as visible, since it is then drawn in the table's own style.
// The presence test is needed because a missing property reads as 0, which is also the value of
// BorderStyle_None.
bool SideVisible(const QTextTableCell& cell, Side side) {
    const QTextFormat format = cell.format();
    const auto property = kSideStyle[static_cast<int>(side)];
    return !format.hasProperty(property) ||
           format.intProperty(property) != QTextFrameFormat::BorderStyle_None;
}

Side Opposite(Side side) {
    switch (side) {
        case Side::Left:
            return Side::Right;
        case Side::Right:
            return Side::Left;
        case Side::Top:
            return Side::Bottom;
        case Side::Bottom:
            return Side::Top;
    }
    return side;
}

// The grid position across `side` of the cell covering (row, column), on the same row or column.
std::pair<int, int> Across(const QTextTableCell& cell, int row, int column, Side side) {
    // Steps from the cell's own origin and span, not from the position asked for. For a cell over
    // rows 1-2 and columns 0-1, position (2, 0) and Right give (2, 2). The result can lie outside
    // the table, so the caller tests it.
    switch (side) {
        case Side::Left:
            return {row, cell.column() - 1};
        case Side::Right:
            return {row, cell.column() + cell.columnSpan()};
        case Side::Top:
            return {cell.row() - 1, column};
        case Side::Bottom:
            return {cell.row() + cell.rowSpan(), column};
    }
    return {row, column};
}

// Returns exactly one length per column: missing entries become automatic, surplus ones are
// dropped. Callers can therefore index it with any valid column.
std::vector<QTextLength> Constraints(const QTextTable& table) {
    std::vector<QTextLength> lengths;
    for (const QTextLength& l : table.format().columnWidthConstraints())
        lengths.push_back(l);
    lengths.resize(static_cast<size_t>(table.columns()));
    return lengths;
}

// A table's format is handed out as a copy, so it is read, changed and set back whole to keep its
// other properties.
void SetConstraints(QTextTable& table, const std::vector<QTextLength>& lengths) {
    QTextTableFormat format = table.format();
    format.setColumnWidthConstraints(QList<QTextLength>(lengths.begin(), lengths.end()));
    table.setFormat(format);
}

// Grows the grid by `count` rows inserted at `at`; the cells that end just above keep ending at
// the bottom of the block [first, first + span) they border: cells outside columns
// [firstColumn, lastColumn] that end on row at - 1 are stretched over the new rows.
void GrowRows(QTextTable& table, int at, int count, int firstColumn, int lastColumn) {
    // The caller passes an `at` of 1 or more, as the row above it is looked up below.
    table.insertRows(at, count);
    for (int column = 0; column < table.columns(); ++column) {
        if (column >= firstColumn && column <= lastColumn) continue;
        QTextTableCell cell = table.cellAt(at - 1, column);
        // Handles a cell once, at its first column, and only if it ends exactly above the new
        // rows. Cells that reach across the insertion point were already lengthened by insertRows.
        if (cell.column() != column || cell.row() + cell.rowSpan() != at) continue;
        // A neighbour one row high with two rows inserted below it becomes three rows high, so it
        // still ends level with the cell being split.
        table.mergeCells(cell.row(), cell.column(), cell.rowSpan() + count, cell.columnSpan());
    }
}

// The same as GrowRows, turned to columns: cells outside the given rows that end just left of the
// new columns are widened over them. The new columns get automatic widths.
void GrowColumns(QTextTable& table, int at, int count, int firstRow, int lastRow) {
    InsertGridColumns(table, at, count);
    for (int row = 0; row < table.rows(); ++row) {
        if (row >= firstRow && row <= lastRow) continue;
        QTextTableCell cell = table.cellAt(row, at - 1);
        if (cell.row() != row || cell.column() + cell.columnSpan() != at) continue;
        table.mergeCells(cell.row(), cell.column(), cell.rowSpan(), cell.columnSpan() + count);
    }
}

// Group sizes of `total` positions cut into `parts` (the first ones one larger).
std::vector<int> Groups(int total, int parts) {
    // 5 positions in 3 parts give 2, 2, 1. No part is empty as long as total is at least parts,
    // which SplitBlock ensures by growing the cell first.
    std::vector<int> sizes(static_cast<size_t>(parts), total / parts);
    for (int i = 0; i < total % parts; ++i)
        ++sizes[static_cast<size_t>(i)];
    return sizes;
}

// Runs `f(cell)` once for every cell whose top-left position lies in the block.
template <typename F>
void ForEachOrigin(QTextTable& table, const CellBlock& b, F f) {
    // A merged cell inside the block is visited at its top left position alone; one that starts
    // outside the block is left out, even if it reaches in.
    for (int r = b.top; r <= b.bottom(); ++r)
        for (int c = b.left; c <= b.right(); ++c) {
            QTextTableCell cell = table.cellAt(r, c);
            if (cell.isValid() && cell.row() == r && cell.column() == c) f(cell);
        }
}

}  // namespace

// The widths are read before the insertion, while they still match the old columns, and written
// after it. Widths 40 and 50 with one column inserted at 1 become 40, automatic, 50.
void InsertGridColumns(QTextTable& table, int at, int count) {
    std::vector<QTextLength> lengths = Constraints(table);
    table.insertColumns(at, count);
    lengths.insert(lengths.begin() + std::clamp<ptrdiff_t>(at, 0, std::ssize(lengths)),
                   static_cast<size_t>(count), QTextLength());
    SetConstraints(table, lengths);
}

// Takes the same columns out of the table and the width list. At least one column must remain,
// since Qt removes a table that loses them all and the widths could then not be set.
void RemoveGridColumns(QTextTable& table, int at, int count) {
    std::vector<QTextLength> lengths = Constraints(table);
    table.removeColumns(at, count);
    const auto first = std::clamp<ptrdiff_t>(at, 0, std::ssize(lengths));
    // The end is limited to lie between the start and the list's size, so the range is never
    // reversed: from 40, 50, 60, removing 5 at 1 leaves 40.
    lengths.erase(lengths.begin() + first,
                  lengths.begin() + std::clamp<ptrdiff_t>(at + count, first, std::ssize(lengths)));
    SetConstraints(table, lengths);
}

// The look of a new table: solid lines one pixel wide, which is the line width choice 0 in the
// editor, with no spacing, padding or heading rows.
QTextTableFormat NewTableFormat() {
    QTextTableFormat format;
    format.clearBackground();
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(QColor::fromRgba(kDefaultGridColor));
    format.setBorder(1);
    format.setBorderCollapse(true);  // neighbouring cells share one line
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setMargin(0);
    format.setPadding(0);
    format.setHeaderRowCount(0);
    format.setAlignment(Qt::AlignLeft);
    return format;
}

// Shares the page width among the columns after taking off two border pixels per column and giving
// one back per gap. For 128 and 3 columns this is (128 + 2 - 6) / 3 = 41. For 10 and 10 columns it
// is 0, which InsertGridTable turns into an automatic width.
int32_t NewColumnWidth(int32_t showWidth, int32_t columns) {
    if (columns <= 0) return 0;
    constexpr int32_t spacing = -1, outerBorder = 0, outerSpacing = 0, cellBorder = 1;
    return (showWidth - (columns - 1) * spacing - 2 * (outerBorder + outerSpacing) -
            2 * columns * cellBorder) /
           columns;
}

// A list shorter than the table repeats its last entry: widths 30 and 50 for four columns give 30,
// 50, 50, 50. Zero or less means automatic, and an empty list sets no widths at all.
QTextTable* InsertGridTable(QTextCursor& cursor, int rows, int columns, const std::vector<int32_t>& widths) {
    QTextTableFormat format = NewTableFormat();
    if (!widths.empty()) {
        QList<QTextLength> lengths;
        for (int c = 0; c < columns; ++c) {
            const int32_t w = widths[std::min<size_t>(static_cast<size_t>(c), widths.size() - 1)];
            lengths.push_back(w > 0 ? QTextLength(QTextLength::FixedLength, w) : QTextLength());
        }
        format.setColumnWidthConstraints(lengths);
    }
    return cursor.insertTable(rows, columns, format);
}

// Looks at the frames directly under the document's root, so a table nested in another frame is
// not found. Ordinary text blocks have no frame there and are passed over.
QTextTable* FirstTable(QTextDocument& document) {
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) return table;
    return nullptr;
}

// Any position inside a merged cell gives the edges of the whole cell. The values are listed in
// the field order of CellEdges.
CellEdges EdgesAt(const QTextTable& table, int row, int column) {
    const QTextTableCell cell = table.cellAt(row, column);
    if (!cell.isValid()) return {};
    return {SideVisible(cell, Side::Left), SideVisible(cell, Side::Top), SideVisible(cell, Side::Right),
            SideVisible(cell, Side::Bottom)};
}

// Changes one side of one cell and leaves the neighbour alone; SetEdge is the call that treats
// both. Showing a side removes the override instead of setting a style, so the side follows the
// table's style again.
void SetCellSide(QTextTable& table, int row, int column, Side side, bool visible) {
    QTextTableCell cell = table.cellAt(row, column);
    if (!cell.isValid()) return;
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    const auto property = kSideStyle[static_cast<int>(side)];
    if (visible)
        format.clearProperty(property);  // drawn in the table's grid style
    else
        format.setProperty(property, QTextFrameFormat::BorderStyle_None);
    cell.setFormat(format);
}

// The line between two cells is recorded in both of them, so both get the same state.
// BorderStatesOf counts an inner line as visible only if the two agree.
void SetEdge(QTextTable& table, int row, int column, Side side, bool visible) {
    const QTextTableCell cell = table.cellAt(row, column);
    if (!cell.isValid()) return;
    SetCellSide(table, row, column, side, visible);
    const auto [r, c] = Across(cell, row, column, side);
    if (Inside(table, r, c)) SetCellSide(table, r, c, Opposite(side), visible);
}

// Edges are set per grid position, so a merged cell may get the same value several times, which
// changes nothing further. An empty block is refused at the start.
void ApplyBorder(QTextTable& table, const CellBlock& b, BorderButton button, bool on) {
    if (b.rows <= 0 || b.columns <= 0) return;
    auto left = [&](bool v) {
        for (int r = b.top; r <= b.bottom(); ++r)
            SetEdge(table, r, b.left, Side::Left, v);
    };
    auto right = [&](bool v) {
        for (int r = b.top; r <= b.bottom(); ++r)
            SetEdge(table, r, b.right(), Side::Right, v);
    };
    auto top = [&](bool v) {
        for (int c = b.left; c <= b.right(); ++c)
            SetEdge(table, b.top, c, Side::Top, v);
    };
    auto bottom = [&](bool v) {
        for (int c = b.left; c <= b.right(); ++c)
            SetEdge(table, b.bottom(), c, Side::Bottom, v);
    };
    // Stops one row before the last, so the block's outer bottom line stays as it is; SetEdge also
    // sets the top of the row below.
    auto innerHorizontal = [&](bool v) {
        for (int r = b.top; r < b.bottom(); ++r)
            for (int c = b.left; c <= b.right(); ++c)
                SetEdge(table, r, c, Side::Bottom, v);
    };
    auto innerVertical = [&](bool v) {
        for (int r = b.top; r <= b.bottom(); ++r)
            for (int c = b.left; c < b.right(); ++c)
                SetEdge(table, r, c, Side::Right, v);
    };
    // A single cell has no inner lines, so the two directional inner buttons act on its bottom and
    // right edge instead.
    const bool single = b.rows == 1 && b.columns == 1;
    switch (button) {
        case BorderButton::Left:
            left(on);
            break;
        case BorderButton::Right:
            right(on);
            break;
        case BorderButton::Top:
            top(on);
            break;
        case BorderButton::Bottom:
            bottom(on);
            break;
        case BorderButton::AllOut:
        case BorderButton::All:
            left(on);
            right(on);
            top(on);
            bottom(on);
            break;
        case BorderButton::None:
            // The value is turned round: pressing this button hides all four sides of each cell,
            // releasing it shows them again.
            for (int r = b.top; r <= b.bottom(); ++r)
                for (int c = b.left; c <= b.right(); ++c)
                    for (Side s : {Side::Left, Side::Top, Side::Right, Side::Bottom})
                        SetEdge(table, r, c, s, !on);
            break;
        case BorderButton::InnerHor:
            if (single)
                SetEdge(table, b.top, b.left, Side::Bottom, on);
            else if (b.rows > 1)
                innerHorizontal(on);
            break;
        case BorderButton::InnerVert:
            if (single)
                SetEdge(table, b.top, b.left, Side::Right, on);
            else if (b.columns > 1)
                innerVertical(on);
            break;
        case BorderButton::Inner:
            // A block of one row has only vertical inner lines and one of a single column only
            // horizontal ones; a single cell is left unchanged here.
            if (b.rows > 1) innerHorizontal(on);
            if (b.columns > 1) innerVertical(on);
            break;
    }
}

// The array is both input and output. For a block all ten entries are written; for a single cell
// the three inner entries keep what the caller passed.
void BorderStatesOf(const QTextTable& table, const CellBlock& b, bool singleCell, int32_t (&states)[10]) {
    auto set = [&](BorderButton button, bool down) { states[static_cast<int>(button)] = down ? 1 : 0; };
    // Reads the array as it stands, so the single-cell branch sees the caller's earlier value of
    // the Inner button.
    auto get = [&](BorderButton button) { return states[static_cast<int>(button)] == 1; };
    if (singleCell) {
        const CellEdges e = EdgesAt(table, b.top, b.left);
        set(BorderButton::Left, e.left);
        set(BorderButton::Top, e.top);
        set(BorderButton::Right, e.right);
        set(BorderButton::Bottom, e.bottom);
        set(BorderButton::AllOut, e.left && e.top && e.right && e.bottom);
        set(BorderButton::None, !e.left && !e.top && !e.right && !e.bottom && !get(BorderButton::Inner));
        set(BorderButton::All, false);
        return;
    }
    // Each flag starts as true and is lost at the first hidden edge, so a button shows as down
    // only if its whole line is visible.
    bool left = true, right = true, top = true, bottom = true;
    for (int r = b.top; r <= b.bottom(); ++r) {
        left = left && EdgesAt(table, r, b.left).left;
        right = right && EdgesAt(table, r, b.right()).right;
    }
    for (int c = b.left; c <= b.right(); ++c) {
        top = top && EdgesAt(table, b.top, c).top;
        bottom = bottom && EdgesAt(table, b.bottom(), c).bottom;
    }
    bool innerH = b.rows > 1, innerV = b.columns > 1;
    // An inner line needs both its sides visible: the bottom of the upper cell and the top of the
    // lower one.
    for (int r = b.top; r < b.bottom(); ++r)
        for (int c = b.left; c <= b.right(); ++c)
            innerH = innerH && EdgesAt(table, r, c).bottom && EdgesAt(table, r + 1, c).top;
    for (int r = b.top; r <= b.bottom(); ++r)
        for (int c = b.left; c < b.right(); ++c)
            innerV = innerV && EdgesAt(table, r, c).right && EdgesAt(table, r, c + 1).left;
    // A direction without inner lines counts as complete. Otherwise a block of one row and three
    // columns with all its lines showing could not be reported as All.
    if (b.columns == 1) innerV = true;
    if (b.rows == 1) innerH = true;
    const bool outer = left && top && right && bottom;
    const bool all = outer && innerH && innerV;
    set(BorderButton::Left, left);
    set(BorderButton::Top, top);
    set(BorderButton::Right, right);
    set(BorderButton::Bottom, bottom);
    set(BorderButton::InnerHor, innerH);
    set(BorderButton::InnerVert, innerV);
    set(BorderButton::AllOut, outer);
    set(BorderButton::Inner, innerH && innerV);
    set(BorderButton::All, all);
    set(BorderButton::None, !all);
}

// Replaces the whole contents. The selection runs from the cell's first to its last position and
// so stays inside the cell, which keeps the grid itself intact.
void SetCellText(QTextTable& table, int row, int column, const QString& text, const QTextCharFormat& format) {
    const QTextTableCell cell = table.cellAt(row, column);
    if (!cell.isValid()) return;
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.setCharFormat(format);
    cursor.insertText(text, format);
}

void FillNewGridCells(QTextTable& table, const std::function<QString(int row, int column)>& text,
                      const QTextCharFormat& format) {
    // Text is inserted and not replaced, so the cells are expected to be empty. A cell with no
    // text is skipped and keeps its format.
    struct Fill {
        int position;
        QString text;
    };
    std::vector<Fill> fills;
    // Where each cell starts, all read before anything changes.
    for (int r = 0; r < table.rows(); ++r)
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (!cell.isValid() || cell.row() != r || cell.column() != c) continue;
            QString cellText = text(r, c);
            if (!cellText.isEmpty()) fills.push_back({cell.firstPosition(), std::move(cellText)});
        }
    QTextCursor cursor(table.document());
    // Written from the last cell to the first, because inserting moves every later position. With
    // cells at 10 and 11, writing "abc" at 10 first would push the second to 14; starting with 11
    // leaves 10 correct.
    for (auto it = fills.rbegin(); it != fills.rend(); ++it) {
        cursor.setPosition(it->position);
        cursor.insertText(it->text, format);
    }
}

// A position covered by a merged cell returns that cell's text. Qt separates paragraphs in
// selected text with U+2029 and not with a line feed.
QString CellText(const QTextTable& table, int row, int column) {
    const QTextTableCell cell = table.cellAt(row, column);
    if (!cell.isValid()) return {};
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

std::vector<std::vector<QString>> SplitPasteText(const QString& text) {
    // Lines at CR LF, a last empty one dropped; fields at TAB, every empty one kept.
    std::vector<std::vector<QString>> out;
    // Two lines, the first with a TAB b and the second with TAB c, give {a, b} and {empty, c}; the
    // leading empty field keeps c in its column.
    for (const std::string& line : kav::foundation::SplitToStringList(text.toStdString(), "\r\n")) {
        std::vector<QString> fields;
        for (const QString& field : QString::fromStdString(line).split(QLatin1Char('\t')))
            fields.push_back(field);
        out.push_back(std::move(fields));
    }
    return out;
}

void PasteFields(QTextTable& table, const CellBlock& block, const std::vector<std::vector<QString>>& lines,
                 const QTextCharFormat& format) {
    if (lines.empty()) return;
    // Lines may differ in length, so the longest decides how many columns are needed. Cells beyond
    // the end of a shorter line keep their text.
    size_t widest = 0;
    for (const auto& line : lines)
        widest = std::max(widest, line.size());
    // Three lines pasted at row 2 of a table with 4 rows need 2 + 3 - 4 = 1 more row. It is
    // inserted directly below the block, so rows further down move on and may receive the pasted
    // text.
    const int needRows = block.top + static_cast<int>(lines.size()) - table.rows();
    if (needRows > 0) table.insertRows(block.bottom() + 1, needRows);
    const int needColumns = block.left + static_cast<int>(widest) - table.columns();
    if (needColumns > 0) InsertGridColumns(table, block.right() + 1, needColumns);
    for (size_t i = 0; i < lines.size(); ++i) {
        for (size_t j = 0; j < lines[i].size(); ++j) {
            const int r = block.top + static_cast<int>(i), c = block.left + static_cast<int>(j);
            const QTextTableCell cell = table.cellAt(r, c);
            // A field that falls on a covered position is dropped; the fields after it keep their
            // own columns.
            if (!cell.isValid() || cell.row() != r || cell.column() != c) continue;  // covered
            SetCellText(table, r, c, lines[i][j], format);
        }
    }
}

namespace {

// Removes row `r`, all of whose positions belong to cells that start above it. Qt's removeRows
// only shortens such cells and leaves the row in place, so every covering cell is first cut at the
// row (its part from the row down becomes single cells), the row removed, and the cell merged
// again over what it covered below the row.
void RemoveCoveredRow(QTextTable& table, int r) {
    struct Covering {
        int row, column, rows, columns;
    };
    std::vector<Covering> covering;
    for (int c = 0; c < table.columns(); ++c) {
        const QTextTableCell cell = table.cellAt(r, c);
        // A cell covering several columns is recorded once, at its first. The spans are kept in a
        // list because the splitting below destroys them.
        if (cell.column() != c) continue;
        covering.push_back({cell.row(), cell.column(), cell.rowSpan(), cell.columnSpan()});
    }
    for (const Covering& x : covering)
        table.splitCell(x.row, x.column, r - x.row, x.columns);
    table.removeRows(r, 1);
    for (const Covering& x : covering) {
        // The rows the cell covered below the removed one. A cell from row 0 over 3 rows, losing
        // row 1, has 0 + 3 - 1 - 1 = 1 left and is merged again to 2 rows. With none below, the
        // cut part already has the right height.
        const int below = x.row + x.rows - 1 - r;
        if (below > 0) table.mergeCells(x.row, x.column, r - x.row + below, x.columns);
    }
}

// The same three steps as RemoveCoveredRow, for a column whose positions all belong to cells
// starting further left. The column goes through RemoveGridColumns, so its width leaves the list
// too.
void RemoveCoveredColumn(QTextTable& table, int c) {
    struct Covering {
        int row, column, rows, columns;
    };
    std::vector<Covering> covering;
    for (int r = 0; r < table.rows(); ++r) {
        const QTextTableCell cell = table.cellAt(r, c);
        if (cell.row() != r) continue;
        covering.push_back({cell.row(), cell.column(), cell.rowSpan(), cell.columnSpan()});
    }
    for (const Covering& x : covering)
        table.splitCell(x.row, x.column, x.rows, c - x.column);
    RemoveGridColumns(table, c, 1);
    for (const Covering& x : covering) {
        // A cell from column 1 over 4 columns, losing column 2, has 1 + 4 - 1 - 2 = 2 columns left
        // on the right and is merged again to 3.
        const int right = x.column + x.columns - 1 - c;
        if (right > 0) table.mergeCells(x.row, x.column, x.rows, c - x.column + right);
    }
}

}  // namespace

// A row counts as empty when no cell starts in it. The loops run from the end, so a removal does
// not move the rows or columns still to be checked, and they stop before 0, because nothing can
// start above or left of that.
void RemoveEmptyRowsAndColumns(QTextTable& table) {
    for (int r = table.rows() - 1; r > 0; --r) {
        bool empty = true;
        for (int c = 0; c < table.columns() && empty; ++c)
            empty = table.cellAt(r, c).row() < r;
        if (empty) RemoveCoveredRow(table, r);
    }
    for (int c = table.columns() - 1; c > 0; --c) {
        bool empty = true;
        for (int r = 0; r < table.rows() && empty; ++r)
            empty = table.cellAt(r, c).column() < c;
        if (empty) RemoveCoveredColumn(table, c);
    }
}

// Each cell is first made large enough, then cut into single positions, then merged into groups.
// One plain cell split 2 x 3 grows by a row and two columns and needs no merging; a cell 3 rows
// high split in 2 gives parts of 2 and 1 rows. With 1 x 1 a merged cell is cut and put together
// again, so it keeps its size.
void SplitBlock(QTextTable& table, const CellBlock& block, int rows, int columns) {
    if (rows < 1 || columns < 1) return;
    // The cells whose top-left lies in the block, bottom-right first so that growing one leaves the
    // positions of those still to come unchanged.
    std::vector<std::pair<int, int>> origins;
    ForEachOrigin(table, block,
                  [&](const QTextTableCell& cell) { origins.emplace_back(cell.row(), cell.column()); });
    std::reverse(origins.begin(), origins.end());
    for (const auto& [r, c] : origins) {
        QTextTableCell cell = table.cellAt(r, c);
        int spanRows = cell.rowSpan(), spanColumns = cell.columnSpan();
        if (spanRows < rows) {
            GrowRows(table, r + spanRows, rows - spanRows, c, c + spanColumns - 1);
            spanRows = rows;
        }
        if (spanColumns < columns) {
            // Comes after the row step and uses the new spanRows, so that rows just added for this
            // cell are not mistaken for neighbours and widened.
            GrowColumns(table, c + spanColumns, columns - spanColumns, r, r + spanRows - 1);
            spanColumns = columns;
        }
        // Fetched again because the grid has changed since the first lookup.
        cell = table.cellAt(r, c);
        if (cell.rowSpan() > 1 || cell.columnSpan() > 1) table.splitCell(r, c, 1, 1);
        int top = r;
        for (int h : Groups(spanRows, rows)) {
            int left = c;
            for (int w : Groups(spanColumns, columns)) {
                if (h > 1 || w > 1) table.mergeCells(top, left, h, w);
                left += w;
            }
            top += h;
        }
    }
}

// 0 stands for an automatic width, a percentage, or a column without an entry.
int32_t ColumnWidth(const QTextTable& table, int column) {
    const QList<QTextLength> lengths = table.format().columnWidthConstraints();
    if (column < 0 || column >= lengths.size()) return 0;
    const QTextLength& l = lengths[column];
    return l.type() == QTextLength::FixedLength ? static_cast<int32_t>(l.rawValue()) : 0;
}

// Zero or less returns the column to automatic width, which ColumnWidth then reports as 0.
void SetColumnWidth(QTextTable& table, int column, int32_t pixels) {
    if (column < 0 || column >= table.columns()) return;
    std::vector<QTextLength> lengths = Constraints(table);
    lengths[static_cast<size_t>(column)] =
        pixels > 0 ? QTextLength(QTextLength::FixedLength, pixels) : QTextLength();
    SetConstraints(table, lengths);
}

// The height is held as a minimum line height in the first block of the cells, and the largest one
// in the row counts. Cells that begin in a row above are ignored; 0 means that no height is set.
int32_t RowHeight(const QTextTable& table, int row) {
    int32_t height = 0;
    for (int c = 0; c < table.columns(); ++c) {
        const QTextTableCell cell = table.cellAt(row, c);
        if (!cell.isValid() || cell.row() != row) continue;
        const QTextBlockFormat format = cell.firstCursorPosition().blockFormat();
        if (format.lineHeightType() == QTextBlockFormat::MinimumHeight)
            height = std::max(height, static_cast<int32_t>(format.lineHeight()));
    }
    return height;
}

// Writes to the same block that RowHeight reads. A merged cell is set only from the row and column
// where it starts; zero or less restores normal line height, which reads back as 0.
void SetRowHeight(QTextTable& table, int row, int32_t pixels) {
    for (int c = 0; c < table.columns(); ++c) {
        const QTextTableCell cell = table.cellAt(row, c);
        if (!cell.isValid() || cell.row() != row || cell.column() != c) continue;
        QTextCursor cursor = cell.firstCursorPosition();
        QTextBlockFormat format = cursor.blockFormat();
        if (pixels > 0)
            format.setLineHeight(pixels, QTextBlockFormat::MinimumHeight);
        else
            format.setLineHeight(0, QTextBlockFormat::SingleHeight);
        cursor.setBlockFormat(format);
    }
}

// Shared lines are expressed as negative spacing: a collapsed border of 2 gives spacing -2 and
// rule width 2. With separate borders the real spacing is returned and the rule width is 0.
TableLook ReadTableLook(const QTextTable& table) {
    const QTextTableFormat format = table.format();
    const auto border = static_cast<int32_t>(format.border());
    TableLook look;
    look.cellBorder = border;
    look.cellSpacing = format.borderCollapse() ? -border : static_cast<int32_t>(format.cellSpacing());
    look.ruleWidth = format.borderCollapse() ? border : 0;
    look.headerRows = format.headerRowCount();
    return look;
}

// Also forces shared lines and zero spacing, so a loaded table with separate borders changes to
// the look of a new one.
void SetTableLook(QTextTable& table, int32_t lineWidth, int32_t headerRows) {
    QTextTableFormat format = table.format();
    format.setBorder(lineWidth);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setHeaderRowCount(headerRows);
    table.setFormat(format);
}

// The colour belongs to the table as a whole; the cells store only whether a side is hidden.
void SetGridColor(QTextTable& table, QColor colour) {
    QTextTableFormat format = table.format();
    format.setBorderBrush(colour);
    table.setFormat(format);
}

QColor GridColor(const QTextTable& table) {
    return table.format().borderBrush().color();
}

// An invalid colour removes the background, after which CellColor gives an invalid colour for
// these cells.
void SetBlockColor(QTextTable& table, const CellBlock& b, QColor colour) {
    ForEachOrigin(table, b, [&](QTextTableCell& cell) {
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        if (colour.isValid())
            format.setBackground(colour);
        else
            format.clearBackground();
        cell.setFormat(format);
    });
}

QColor CellColor(const QTextTable& table, int row, int column) {
    const QTextFormat format = table.cellAt(row, column).format();
    // A cell can lack a background in two ways, with no property or with an empty brush. Both give
    // an invalid colour, which TrackSelection passes over.
    if (!format.hasProperty(QTextFormat::BackgroundBrush) || format.background().style() == Qt::NoBrush)
        return {};
    return format.background().color();
}

void SetBlockVAlign(QTextTable& table, const CellBlock& b, Qt::Alignment alignment) {
    // The alignment is compared as a whole value, so one combined with a horizontal flag does not
    // match bottom or centre and becomes top.
    const auto vertical = alignment == Qt::AlignBottom    ? QTextCharFormat::AlignBottom
                          : alignment == Qt::AlignVCenter ? QTextCharFormat::AlignMiddle
                                                          : QTextCharFormat::AlignTop;
    ForEachOrigin(table, b, [&](QTextTableCell& cell) {
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        format.setVerticalAlignment(vertical);
        cell.setFormat(format);
    });
}

}  // namespace kav::editors::celltable
