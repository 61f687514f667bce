#pragma once
// The table operations of the cell-table editor over a QTextTable: the look of a new table, its
// column widths, the visible edges of the cells and the border functions that set both sides of
// an edge, paste that grows the table, merge, split, insert and delete, and the table properties.
// Nothing here knows a widget; the editor's presenter and the sheet import call these.
#include <QString>
#include <QTextTable>

#include <cstdint>
#include <functional>
#include <vector>

class QTextCursor;
class QTextDocument;

namespace kav::editors::celltable {

// A block of grid positions: the normalised selection (or the one edited cell).
struct CellBlock {
    int top = 0;
    int left = 0;
    int rows = 0;
    int columns = 0;
    int bottom() const { return top + rows - 1; }
    int right() const { return left + columns - 1; }
    bool operator==(const CellBlock&) const = default;
};

// The ten buttons of the border popup, by their place (and message code).
enum class BorderButton : int32_t {
    AllOut = 0,
    All = 1,
    Top = 2,
    Left = 3,
    InnerHor = 4,
    Inner = 5,
    None = 6,
    Bottom = 7,
    Right = 8,
    InnerVert = 9,
};
inline constexpr int kBorderButtonCount = 10;

// Grid-line colour of a new table (red).
inline constexpr QRgb kDefaultGridColor = 0xFFFF0000;

// The table format of a new or imported table: transparent, plain red grid lines one pixel wide
// shared by neighbouring cells, no padding, no outer border spacing, automatic width.
QTextTableFormat NewTableFormat();

// Best width of every column of a new table of `columns` columns on a page `showWidth` wide:
// (width - (columns - 1) x spacing - 2 x (outer border + outer spacing) - 2 x columns x cell border)
// / columns, towards zero, with the new table's spacing -1, outer border 0 and cell border 1.
int32_t NewColumnWidth(int32_t showWidth, int32_t columns);

// Inserts a table of `rows` x `columns` at `cursor` in the new look, every column `widths[c]`
// pixels wide (the last width repeats; none: automatic). Every edge is visible.
QTextTable* InsertGridTable(QTextCursor& cursor, int rows, int columns, const std::vector<int32_t>& widths);

// The table of the document (its first top-level table), or nullptr.
QTextTable* FirstTable(QTextDocument& document);

// --- visible edges

struct CellEdges {
    bool left = true;
    bool top = true;
    bool right = true;
    bool bottom = true;
    bool operator==(const CellEdges&) const = default;
};
enum class Side { Left, Top, Right, Bottom };

// The edges of the cell covering (row, column).
CellEdges EdgesAt(const QTextTable& table, int row, int column);
// Shows or hides one side of the cell covering (row, column) only.
void SetCellSide(QTextTable& table, int row, int column, Side side, bool visible);
// Shows or hides the edge on `side` of the cell at (row, column) and the matching side of the
// neighbour across it, when that exists.
void SetEdge(QTextTable& table, int row, int column, Side side, bool visible);

// Runs the border function of `button` over `block`: a button pressed down (`on`) shows its edges,
// released hides them; "None" works inversely.
void ApplyBorder(QTextTable& table, const CellBlock& block, BorderButton button, bool on);

// The button states (1 down) the popup shows for `block`: a single cell shows its own edges, a
// block of two or more the edges shared by the whole block. `states` keeps the inner buttons of a
// single cell.
void BorderStatesOf(const QTextTable& table, const CellBlock& block, bool singleCell, int32_t (&states)[10]);

// --- content and structure

// Replaces the content of the cell covering (row, column) with `text` in `format` (the "Normal
// text" style); the cell keeps its paragraph format.
void SetCellText(QTextTable& table, int row, int column, const QString& text, const QTextCharFormat& format);
// Fills the empty cells of a table just inserted with `text` of each (row, column), in `format`, in
// time linear in the cells: from the last cell to the first, so that no cell moves before its turn
// and the table's grid is not worked out again after every cell.
void FillNewGridCells(QTextTable& table, const std::function<QString(int row, int column)>& text,
                      const QTextCharFormat& format);
QString CellText(const QTextTable& table, int row, int column);

// Tab-separated text: lines at CR LF (a trailing empty piece dropped), fields at TAB (empty kept).
std::vector<std::vector<QString>> SplitPasteText(const QString& text);

// Pastes the fields with field j of line i landing at (top + i, left + j) of `block`: rows are
// added below and columns right of the block as needed; positions covered by a merged cell are
// skipped.
void PasteFields(QTextTable& table, const CellBlock& block, const std::vector<std::vector<QString>>& lines,
                 const QTextCharFormat& format);

// Inserts or removes whole grid columns; the column widths of the other columns stay with them and
// new columns have automatic width.
void InsertGridColumns(QTextTable& table, int at, int count);
void RemoveGridColumns(QTextTable& table, int at, int count);

// Removes rows (after the first) and columns whose every position belongs to a cell that starts
// before them: what a merge or a deletion can leave behind.
void RemoveEmptyRowsAndColumns(QTextTable& table);

// Splits every cell of `block` into `rows` x `columns` cells, adding grid rows and columns where
// the cell spans fewer; the other cells of those rows and columns grow over them.
void SplitBlock(QTextTable& table, const CellBlock& block, int rows, int columns);

// --- sizes and look

// Best width of column `column` in pixels (0: automatic).
int32_t ColumnWidth(const QTextTable& table, int column);
void SetColumnWidth(QTextTable& table, int column, int32_t pixels);
// Best height of row `row` in pixels (0: automatic): the least height its cells' first lines keep.
int32_t RowHeight(const QTextTable& table, int row);
void SetRowHeight(QTextTable& table, int row, int32_t pixels);

// The look the property dialog sets.
struct TableLook {
    int32_t cellBorder = 1;    // grid-line width
    int32_t cellSpacing = -1;  // negative: neighbouring cells share one line of that width
    int32_t ruleWidth = 1;     // the lines between cells (the grid line)
    int32_t headerRows = 0;
};
TableLook ReadTableLook(const QTextTable& table);
// Grid lines `lineWidth` pixels wide (shared by neighbouring cells) and `headerRows` heading rows,
// repeated at the top of every page.
void SetTableLook(QTextTable& table, int32_t lineWidth, int32_t headerRows);
void SetGridColor(QTextTable& table, QColor colour);
QColor GridColor(const QTextTable& table);

// Cell colour (an invalid colour: none) and vertical alignment (Qt::AlignTop, AlignVCenter,
// AlignBottom) of the cells of `block`.
void SetBlockColor(QTextTable& table, const CellBlock& block, QColor colour);
QColor CellColor(const QTextTable& table, int row, int column);
void SetBlockVAlign(QTextTable& table, const CellBlock& block, Qt::Alignment alignment);

}  // namespace kav::editors::celltable
