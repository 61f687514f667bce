/*
 * Checks the functions that work directly on a Qt text table, without the editor: building a grid,
 * hiding and showing edges, pasting, splitting, merging and sizes. A test calls Make first,
 * changes the table and reads it back cell by cell. Blocks are given as first row, first column,
 * row count and column count. The rule behind many of the expected values is that two neighbouring
 * cells share one edge, which must change on both sides at once.
 */
#include "player/editors/celltable/grid_table.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>

namespace kav::editors::celltable {
namespace {

class GridTableTest : public ::testing::Test {
  protected:
    // The one width given, 40, holds for the other columns as well. The table belongs to the
    // document, so nothing here deletes it.
    QTextTable& Make(int rows, int columns) {
        QTextCursor cursor(&doc);
        table = InsertGridTable(cursor, rows, columns, {40});
        return *table;
    }
    // Every edge of every cell as "LTRB" letters, hidden ones as '.'.
    std::string Edges(int row, int column) const {
        const CellEdges e = EdgesAt(*table, row, column);
        return std::string{e.left ? 'L' : '.', e.top ? 'T' : '.', e.right ? 'R' : '.', e.bottom ? 'B' : '.'};
    }
    QTextDocument doc;
    QTextTable* table = nullptr;
};

TEST_F(GridTableTest, NewColumnWidthFillsThePage) {
    EXPECT_EQ(NewColumnWidth(128, 3), 41);  // (128 - 3 - 1) / 3
    EXPECT_EQ(NewColumnWidth(64, 1), 62);
    EXPECT_EQ(NewColumnWidth(10, 10), 0);  // (10 - 10 - 1) / 10 towards zero
}

TEST_F(GridTableTest, NewTableLook) {
    Make(2, 2);
    const TableLook look = ReadTableLook(*table);
    EXPECT_EQ(look.cellBorder, 1);
    // The spacing is the border width with its sign turned, here 1 and -1, and 3 and -3 in the
    // last test.
    EXPECT_EQ(look.cellSpacing, -1);
    EXPECT_EQ(look.headerRows, 0);
    EXPECT_EQ(GridColor(*table), QColor(Qt::red));
    EXPECT_EQ(ColumnWidth(*table, 1), 40);
    EXPECT_EQ(table->format().background().style(), Qt::NoBrush);
}

TEST_F(GridTableTest, LeftEdgeReleasedHidesBothSidesOfThatEdgeOnly) {
    Make(3, 3);
    // False stands for a released button, which takes the edge away; true brings it back.
    ApplyBorder(*table, {1, 1, 1, 1}, BorderButton::Left, false);
    EXPECT_EQ(Edges(1, 1), ".TRB");
    EXPECT_EQ(Edges(1, 0), "LT.B");
    EXPECT_EQ(Edges(0, 1), "LTRB");
    EXPECT_EQ(Edges(2, 0), "LTRB");
    ApplyBorder(*table, {1, 1, 1, 1}, BorderButton::Left, true);
    EXPECT_EQ(Edges(1, 1), "LTRB");
    EXPECT_EQ(Edges(1, 0), "LTRB");
}

TEST_F(GridTableTest, NoneDownHidesTheBlockAndTheAdjoiningEdges) {
    Make(4, 4);
    // None is the reverse of the edge buttons: down hides the lines of the block and up shows them
    // again. The block is rows 1 and 2 by columns 1 and 2, so its neighbours lose just the side
    // that faces it.
    ApplyBorder(*table, {1, 1, 2, 2}, BorderButton::None, true);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c)
            EXPECT_EQ(Edges(r, c), "....") << r << "," << c;
    EXPECT_EQ(Edges(0, 1), "LTR.");
    EXPECT_EQ(Edges(3, 2), "L.RB");
    EXPECT_EQ(Edges(1, 0), "LT.B");
    EXPECT_EQ(Edges(2, 3), ".TRB");
    EXPECT_EQ(Edges(0, 0), "LTRB");  // a corner neighbour shares no edge
    EXPECT_EQ(Edges(3, 3), "LTRB");
    ApplyBorder(*table, {1, 1, 2, 2}, BorderButton::None, false);
    EXPECT_EQ(Edges(1, 1), "LTRB");
    EXPECT_EQ(Edges(0, 1), "LTRB");
}

TEST_F(GridTableTest, InnerAndOuterFunctions) {
    Make(3, 3);
    // Only the lines between the four cells go: the top left cell loses right and bottom, the
    // bottom right one left and top.
    ApplyBorder(*table, {0, 0, 2, 2}, BorderButton::Inner, false);
    EXPECT_EQ(Edges(0, 0), "LT..");
    EXPECT_EQ(Edges(1, 1), "..RB");
    EXPECT_EQ(Edges(0, 1), ".TR.");  // its right edge is the block's outer one
    ApplyBorder(*table, {0, 0, 2, 2}, BorderButton::Inner, true);
    EXPECT_EQ(Edges(0, 0), "LTRB");
    // Inner horizontal does nothing for one row of several columns; a single cell's bottom edge.
    ApplyBorder(*table, {0, 0, 1, 3}, BorderButton::InnerHor, false);
    EXPECT_EQ(Edges(0, 1), "LTRB");
    ApplyBorder(*table, {1, 1, 1, 1}, BorderButton::InnerHor, false);
    EXPECT_EQ(Edges(1, 1), "LTR.");
    EXPECT_EQ(Edges(2, 1), "L.RB");
    // For a block as large as the table only the outer frame goes, so the corner cells keep their
    // inward sides.
    ApplyBorder(*table, {0, 0, 3, 3}, BorderButton::AllOut, false);
    EXPECT_EQ(Edges(0, 0), "..RB");
    EXPECT_EQ(Edges(2, 2), "LT..");
}

TEST_F(GridTableTest, BorderStatesOfABlock) {
    Make(3, 3);
    // There is one entry for each button, with the BorderButton value as its index.
    int32_t states[10] = {};
    BorderStatesOf(*table, {0, 0, 2, 2}, false, states);
    EXPECT_EQ(states[static_cast<int>(BorderButton::All)], 1);
    EXPECT_EQ(states[static_cast<int>(BorderButton::None)], 0);
    ApplyBorder(*table, {0, 0, 2, 2}, BorderButton::InnerVert, false);
    BorderStatesOf(*table, {0, 0, 2, 2}, false, states);
    EXPECT_EQ(states[static_cast<int>(BorderButton::InnerVert)], 0);
    EXPECT_EQ(states[static_cast<int>(BorderButton::InnerHor)], 1);
    EXPECT_EQ(states[static_cast<int>(BorderButton::AllOut)], 1);
    // None went from 0 to 1 although the outer frame still stands: one hidden line inside the
    // block is enough.
    EXPECT_EQ(states[static_cast<int>(BorderButton::None)], 1);
    // One column: inner vertical shows down.
    BorderStatesOf(*table, {0, 2, 3, 1}, false, states);
    EXPECT_EQ(states[static_cast<int>(BorderButton::InnerVert)], 1);
}

TEST_F(GridTableTest, PasteGrowsTheTable) {
    Make(3, 3);
    // The second line's second field lands one row and one column past the last cell, at (3, 3),
    // so the table grows to 4 by 4 and the fields beside it stay in step.
    PasteFields(*table, {2, 2, 1, 1}, SplitPasteText("111\t222\r\n333\t444\r\n"), QTextCharFormat());
    ASSERT_EQ(table->rows(), 4);
    ASSERT_EQ(table->columns(), 4);
    EXPECT_EQ(CellText(*table, 2, 2), "111");
    EXPECT_EQ(CellText(*table, 2, 3), "222");
    EXPECT_EQ(CellText(*table, 3, 2), "333");
    EXPECT_EQ(CellText(*table, 3, 3), "444");
    EXPECT_EQ(CellText(*table, 1, 1), "");
    // The list of widths must grow with the table, one entry per column.
    EXPECT_EQ(table->format().columnWidthConstraints().size(), 4);
}

// Every cell of a new table gets its own text, the empty ones none, wherever the others went in.
TEST_F(GridTableTest, FillingANewTableGivesEveryCellItsText) {
    Make(12, 9);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    const auto text = [](int r, int c) {
        // Cells such as (0, 0), (0, 4) and (1, 3) stay empty. They lie between filled ones, so a
        // text put into the wrong cell would show.
        return (r + c) % 4 == 0 ? QString() : QStringLiteral("%1:%2").arg(r).arg(c);
    };
    FillNewGridCells(*table, text, bold);
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 9; ++c)
            ASSERT_EQ(CellText(*table, r, c), text(r, c)) << r << "," << c;
    QTextCursor inside = table->cellAt(3, 4).firstCursorPosition();
    // One character in, the cursor reports the format of the text; at the very start it would
    // stand before it.
    inside.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(inside.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(GridTableTest, SplitPasteTextKeepsEmptyFields) {
    const auto lines = SplitPasteText("a\t\tb\r\n\r\nc");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 3u);
    EXPECT_EQ(lines[0][1], "");
    // The blank line between the two others is kept as a line of one empty field, so "c" stays on
    // the third row.
    EXPECT_EQ(lines[1].size(), 1u);
    EXPECT_EQ(lines[2][0], "c");
}

TEST_F(GridTableTest, PasteSkipsPositionsOfAMergedCell) {
    Make(2, 2);
    table->mergeCells(0, 0, 1, 2);
    // "b" falls on the position that the merged cell covers. It is dropped: it neither replaces
    // "a" nor moves on into a new column.
    PasteFields(*table, {0, 0, 1, 2}, SplitPasteText("a\tb"), QTextCharFormat());
    EXPECT_EQ(CellText(*table, 0, 0), "a");
    EXPECT_EQ(table->columns(), 2);
}

TEST_F(GridTableTest, SplitAddsRowsAndColumnsAroundTheCell) {
    Make(3, 3);
    // One cell becomes 2 rows by 3 columns, so the table gets 2 - 1 = 1 more row and 3 - 1 = 2
    // more columns.
    SplitBlock(*table, {1, 1, 1, 1}, 2, 3);
    EXPECT_EQ(table->rows(), 4);
    EXPECT_EQ(table->columns(), 5);
    // The split cell became 2 x 3 single cells; its neighbours grew over the new rows and columns.
    EXPECT_EQ(table->cellAt(1, 1).rowSpan(), 1);
    EXPECT_EQ(table->cellAt(2, 3).column(), 3);
    EXPECT_EQ(table->cellAt(1, 0).rowSpan(), 2);
    EXPECT_EQ(table->cellAt(0, 1).columnSpan(), 3);
    EXPECT_EQ(table->cellAt(3, 1).columnSpan(), 3);
}

TEST_F(GridTableTest, SplitOfAMergedCellRestoresItsPositions) {
    Make(2, 2);
    table->mergeCells(0, 0, 2, 2);
    // The merged cell already covers two rows, so the table does not grow: it is parted into two
    // cells, each still two columns wide.
    SplitBlock(*table, {0, 0, 2, 2}, 2, 1);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
    // A covered position would report row 0, where its cell starts; 1 shows that the lower half is
    // a cell of its own.
    EXPECT_EQ(table->cellAt(1, 0).row(), 1);
}

TEST_F(GridTableTest, MergingWholeRowsLeavesNoEmptyRow) {
    Make(3, 2);
    SetCellText(*table, 2, 1, "last", QTextCharFormat());
    // Rows 0 and 1 become one cell, which leaves row 1 without a cell that starts in it. That row
    // is removed, the row span shrinks from 2 to 1, and "last" moves up from row 2 to row 1.
    table->mergeCells(0, 0, 2, 2);
    RemoveEmptyRowsAndColumns(*table);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
    EXPECT_EQ(table->cellAt(0, 0).rowSpan(), 1);
    EXPECT_EQ(CellText(*table, 1, 1), "last");
}

TEST_F(GridTableTest, MergingWholeColumnsKeepsTheCellsOfOtherColumns) {
    Make(2, 3);
    SetCellText(*table, 0, 0, "top", QTextCharFormat());
    SetCellText(*table, 1, 2, "r", QTextCharFormat());
    // Here it is column 1 that no cell starts in. Both rows stay, because column 2 has a cell in
    // each, and "r" moves from column 2 to column 1.
    table->mergeCells(0, 0, 2, 2);
    RemoveEmptyRowsAndColumns(*table);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(table->cellAt(0, 0).rowSpan(), 2);
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 1);
    EXPECT_EQ(CellText(*table, 0, 0), "top");
    EXPECT_EQ(CellText(*table, 1, 1), "r");
    EXPECT_EQ(table->format().columnWidthConstraints().size(), 2);
}

TEST_F(GridTableTest, SizesAndLook) {
    Make(2, 2);
    // The border width is taken as given, 3 for 3; the one that the editor adds to a dialog's
    // value is not added here.
    SetTableLook(*table, 3, 1);
    const TableLook look = ReadTableLook(*table);
    EXPECT_EQ(look.cellBorder, 3);
    EXPECT_EQ(look.cellSpacing, -3);
    EXPECT_EQ(look.ruleWidth, 3);
    EXPECT_EQ(look.headerRows, 1);
    SetRowHeight(*table, 1, 30);
    SetColumnWidth(*table, 0, 77);
    EXPECT_EQ(RowHeight(*table, 1), 30);
    // 0 means that no height was set for the row.
    EXPECT_EQ(RowHeight(*table, 0), 0);
    EXPECT_EQ(ColumnWidth(*table, 0), 77);
}

}  // namespace
}  // namespace kav::editors::celltable
