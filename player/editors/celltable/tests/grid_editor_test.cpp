/*
 * Drives the grid editor without its dialogs or a real mouse: tests place the caret, call the
 * editor or send it the dialogs' messages, then read the table, the toolbar states and the status
 * texts. Show has to come first, since it makes or reads the table, and a moved caret counts only
 * after TrackSelection. Changes reach the outside in two ways, as PNG previews on a timer tick and
 * as the file that Close writes. The fixture gives its tests a page of 128 by 64 pixels, from
 * which the column widths follow.
 */
#include "player/editors/celltable/grid_editor.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>

#include "player/editors/celltable/sheet/tests/xlsx_fixture.h"
#include "player/editors/celltable/sheet/workbook.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::celltable {
namespace {

using kav::win::SendMessage;

// Holds one editor per test, set up but not shown, so that a test can still change its settings or
// leave Show out.
class GridEditorTest : public ::testing::Test {
  protected:
    GridEditorTest() {
        editor.ed_FileName = (dir / "table.orvg").string();
        editor.ed_showwidth = 128;
        editor.ed_showheight = 64;
        // Keeps the previews in the order they are sent, so tests can count them and look at a
        // particular one.
        editor.preview = [this](const QByteArray& png) { previews.push_back(png); };
    }
    // Selects the block from (r1, c1) to (r2, c2) as a drag in the view would.
    void SelectBlock(int r1, int c1, int r2, int c2) {
        QTextTable* t = editor.table();
        QTextCursor cursor = t->cellAt(r1, c1).firstCursorPosition();
        // Moving with KeepAnchor leaves the anchor in the first cell, so the two ends may be given
        // in either order, as in a drag backwards.
        cursor.setPosition(t->cellAt(r2, c2).firstCursorPosition().position(), QTextCursor::KeepAnchor);
        editor.SetCaret(cursor);
        // SetCaret only moves the caret; this brings the selected block and the button states up
        // to date with it.
        editor.TrackSelection();
    }
    void ClickCell(int r, int c) {
        editor.SetCaret(editor.table()->cellAt(r, c).firstCursorPosition());
        editor.TrackSelection();
    }

    // Declared before the editor, so the folder is removed only after the editor is gone.
    kav::testing::TempDir dir;
    GridEditor editor;
    std::vector<QByteArray> previews;
};

TEST_F(GridEditorTest, NewTableOnA128PixelPage) {
    editor.Show("DejaVu Sans");
    QTextTable* t = editor.table();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 3);
    EXPECT_EQ(t->columns(), 3);
    // (128 - 3 - 1) / 3 = 41 in whole numbers.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(ColumnWidth(*t, c), 41);
    EXPECT_EQ(editor.selr(), 0);
    EXPECT_EQ(editor.selc(), 0);
    EXPECT_FALSE(editor.inout());  // typing waits for a click into a cell
    EXPECT_EQ(editor.StatusPanel(1), "Header Count=0");
    // The status text counts rows and columns from 1, while selr and selc count from 0.
    EXPECT_EQ(editor.StatusPanel(2), "row:1 col:1");
    ClickCell(2, 1);
    EXPECT_TRUE(editor.inout());
    EXPECT_EQ(editor.StatusPanel(2), "row:3 col:2");
}

// Text typed into a cell of a new table comes out in the normal text style (red, default family,
// size 10): in black it would not show on the black screen.
TEST_F(GridEditorTest, TextTypedIntoANewCellTakesTheNormalStyle) {
    editor.Show("DejaVu Sans");
    for (const auto& [row, column] : {std::pair{0, 0}, std::pair{1, 2}, std::pair{2, 1}}) {
        QTextCursor typing = editor.table()->cellAt(row, column).firstCursorPosition();
        typing.insertText(QStringLiteral("Preis"));
        // A text cursor reports the format of the character before it. One step left still stands
        // within the typed word, so the format read is that of typed text.
        typing.movePosition(QTextCursor::Left);
        const QTextCharFormat format = typing.charFormat();
        EXPECT_EQ(format.foreground().color(), QColor(Qt::red)) << row << "," << column;
        EXPECT_EQ(format.fontFamilies().toStringList(), QStringList{"DejaVu Sans"}) << row << "," << column;
        EXPECT_EQ(format.fontPointSize(), 10) << row << "," << column;
    }
}

TEST_F(GridEditorTest, DialogMessagesReachTheEditorWindow) {
    editor.Show("DejaVu Sans");
    // This message carries the columns first and the rows second: 4 columns, 2 rows.
    SendMessage(editor.Handle(), WM_GRID_NEW, 4, 2);
    ASSERT_NE(editor.table(), nullptr);
    EXPECT_EQ(editor.table()->rows(), 2);
    EXPECT_EQ(editor.table()->columns(), 4);
    EXPECT_EQ(ColumnWidth(*editor.table(), 0), (128 - 4 - 1) / 4);

    ClickCell(1, 1);
    // The first value is the state the button had before the click: 1 for Left takes the edge
    // away. The neighbour on the left loses its right edge with it, as both cells share that line,
    // while the cell above keeps its own.
    SendMessage(editor.Handle(), WM_GRID_BORDER, 1, static_cast<int32_t>(BorderButton::Left));
    EXPECT_FALSE(EdgesAt(*editor.table(), 1, 1).left);
    EXPECT_FALSE(EdgesAt(*editor.table(), 1, 0).right);
    EXPECT_TRUE(EdgesAt(*editor.table(), 0, 1).left);
    EXPECT_EQ(editor.BorderStates()[3], 0);

    // The fields are row height, column width, rule width and header rows. The rule width is
    // stored plus one, so 2 gives a border of 3 and a spacing of -3. The record is passed by
    // address and must live until SendMessage returns.
    const TGridPropertyRec rec{0, 0, 2, 1};
    SendMessage(editor.Handle(), WM_GRID_PROPERTY, 0, reinterpret_cast<kav::win::LParam>(&rec));
    const TableLook look = ReadTableLook(*editor.table());
    EXPECT_EQ(look.cellBorder, 3);
    EXPECT_EQ(look.cellSpacing, -3);
    EXPECT_EQ(look.ruleWidth, 3);
    EXPECT_EQ(look.headerRows, 1);
    EXPECT_EQ(editor.StatusPanel(1), "Header Count=1");
    EXPECT_EQ(ColumnWidth(*editor.table(), 1), (128 - 4 - 1) / 4);  // sizes 0: left alone

    SendMessage(editor.Handle(), WM_GRID_COLOR, 2, 0x00FF00);  // blue-green-red order
    EXPECT_EQ(GridColor(*editor.table()), QColor(0, 255, 0));
}

TEST_F(GridEditorTest, PropertySizesApplyToTheBlockPlusOne) {
    editor.Show("DejaVu Sans");
    ClickCell(0, 0);
    const TGridPropertyRec automatic = editor.PropertyDialogValues();  // rows are laid out by content
    EXPECT_EQ(automatic.gridcolwidth, 40);  // the new 41-pixel column, as the dialog would set it
    EXPECT_GT(automatic.gridrowheight, 0);
    SelectBlock(0, 1, 1, 2);
    // The block covers rows 0 and 1 and columns 1 and 2. A typed 50 becomes a width of 51 and a
    // typed 20 a height of 21; column 0 and row 2 lie outside and keep their sizes.
    editor.OnGridProperty({20, 50, 0, 0});
    EXPECT_EQ(ColumnWidth(*editor.table(), 1), 51);
    EXPECT_EQ(ColumnWidth(*editor.table(), 2), 51);
    EXPECT_EQ(ColumnWidth(*editor.table(), 0), 41);
    EXPECT_EQ(RowHeight(*editor.table(), 1), 21);
    EXPECT_EQ(RowHeight(*editor.table(), 2), 0);
    const TGridPropertyRec values = editor.PropertyDialogValues();  // as typed
    EXPECT_EQ(values.gridcolwidth, 50);
    EXPECT_EQ(values.gridrowheight, 20);
    // Reading takes off the one that setting adds, 51 to 50 and back to 51. Without that, a column
    // would grow by a pixel with each OK.
    for (int ok = 0; ok < 3; ++ok)  // the dialog opened and closed with OK, nothing changed
        editor.OnGridProperty(editor.PropertyDialogValues());
    EXPECT_EQ(ColumnWidth(*editor.table(), 2), 51);
    EXPECT_EQ(RowHeight(*editor.table(), 1), 21);
    EXPECT_EQ(editor.PropertyDialogValues().gridcolwidth, 50);
    QTextCursor outside(&editor.document());
    // A document has a text block after a table, so its end lies outside the cells.
    outside.movePosition(QTextCursor::End);
    editor.SetCaret(outside);
    EXPECT_EQ(editor.PropertyDialogValues().gridcolwidth, 0);  // no cell: the sizes stay alone
}

TEST_F(GridEditorTest, PasteAtTheLastCellGrowsTheTable) {
    editor.Show("DejaVu Sans");
    ClickCell(2, 2);
    // The two by two fields start at the last cell of a 3 by 3 table and need rows and columns 2
    // and 3, hence one more of both. The line break at the end adds no further row.
    ASSERT_TRUE(editor.Paste("111\t222\r\n333\t444\r\n"));
    EXPECT_EQ(editor.table()->rows(), 4);
    EXPECT_EQ(editor.table()->columns(), 4);
    EXPECT_EQ(CellText(*editor.table(), 3, 3), "444");
    EXPECT_TRUE(editor.modified());
}

TEST_F(GridEditorTest, OutsideTheTableNothingIsDone) {
    editor.Show("DejaVu Sans");
    QTextCursor outside(&editor.document());
    outside.movePosition(QTextCursor::End);
    editor.SetCaret(outside);
    editor.TrackSelection();
    EXPECT_FALSE(editor.inout());
    EXPECT_EQ(editor.selr(), -1);
    EXPECT_EQ(editor.StatusPanel(2), "Must be edited in the table");
    EXPECT_FALSE(editor.Paste("x"));
    // Without a current cell there is no place to insert at, so the table keeps its three rows.
    editor.InsertRow(true);
    EXPECT_EQ(editor.table()->rows(), 3);
}

TEST_F(GridEditorTest, SelectionTrackingSetsMergeAndBorderStates) {
    editor.Show("DejaVu Sans");
    ClickCell(1, 1);
    EXPECT_FALSE(editor.toolbar().mergeEnabled);
    EXPECT_EQ(editor.BorderStates()[static_cast<int>(BorderButton::AllOut)], 1);
    SelectBlock(2, 2, 1, 0);  // dragged from the bottom-right corner
    EXPECT_TRUE(editor.toolbar().mergeEnabled);
    // The block is first row, first column, row count and column count, put in order whatever the
    // direction of the drag.
    EXPECT_EQ(editor.Selection(), (CellBlock{1, 0, 2, 3}));
    EXPECT_EQ(editor.BorderStates()[static_cast<int>(BorderButton::All)], 1);
    editor.MergeCells();
    EXPECT_EQ(editor.table()->rows(), 2);  // the merged rows' second one held nothing of its own
}

TEST_F(GridEditorTest, InsertAndDelete) {
    editor.Show("DejaVu Sans");
    ClickCell(1, 1);
    // With true the new column goes to the right of the caret's column 1. It becomes column 2 with
    // no width set, and the old column 2 moves to 3 with its 41 pixels.
    editor.InsertColumn(true);
    EXPECT_EQ(editor.table()->columns(), 4);
    EXPECT_EQ(ColumnWidth(*editor.table(), 2), 0);
    EXPECT_EQ(ColumnWidth(*editor.table(), 3), 41);
    editor.InsertRow(false);
    EXPECT_EQ(editor.table()->rows(), 4);
    ClickCell(0, 0);
    editor.DeleteColumns();
    EXPECT_EQ(editor.table()->columns(), 3);
    // The table has four rows by now, so rows 0 to 3 are the whole of it.
    SelectBlock(0, 0, 3, 0);
    editor.DeleteRows();  // every row selected: the table goes
    EXPECT_EQ(editor.caret().currentTable(), nullptr);
}

TEST_F(GridEditorTest, FontSizeOutsideTheRangeBecomesTen) {
    editor.Show("DejaVu Sans");
    EXPECT_EQ(editor.ApplyFontSizeText("300"), 10);
    EXPECT_EQ(editor.ApplyFontSizeText("abc"), 10);
    // 6 lies below the range as 300 lies above it; both fall back to 10 and are not moved to the
    // nearest bound.
    EXPECT_EQ(editor.ApplyFontSizeText("6"), 10);
    EXPECT_EQ(editor.ApplyFontSizeText("36"), 36);
    EXPECT_EQ(editor.selectFontSize, 36);
}

TEST_F(GridEditorTest, CloseAlwaysWritesAndEditModeReadsItBack) {
    editor.Show("DejaVu Sans");
    ClickCell(1, 1);
    // None works the other way round from the edge buttons: it was up (0), is now pressed, and so
    // hides the cell's edges.
    editor.OnGridBorder(0, static_cast<int32_t>(BorderButton::None));
    editor.Close();
    ASSERT_TRUE(std::filesystem::exists(dir / "table.orvg"));
    // With the file removed, the second Close can only pass by writing again.
    std::filesystem::remove(dir / "table.orvg");
    editor.Close();  // unchanged, written again
    ASSERT_TRUE(std::filesystem::exists(dir / "table.orvg"));

    GridEditor again;
    again.ed_FileName = (dir / "table.orvg").string();
    // Edit mode makes Show read the named file where a new table would be built otherwise.
    again.ed_editmode = 1;
    again.Show("DejaVu Sans");
    ASSERT_NE(again.table(), nullptr);
    EXPECT_EQ(again.table()->rows(), 3);
    EXPECT_EQ(EdgesAt(*again.table(), 1, 1), (CellEdges{false, false, false, false}));
    // The line between two cells belongs to both, so the cell above must come back without its
    // bottom edge; the cell at the corner shares none and keeps its own.
    EXPECT_FALSE(EdgesAt(*again.table(), 0, 1).bottom);
    EXPECT_TRUE(EdgesAt(*again.table(), 0, 0).bottom);
    EXPECT_EQ(ColumnWidth(*again.table(), 0), 41);
    EXPECT_EQ(again.selr(), 0);
}

TEST_F(GridEditorTest, PreviewFollowsChangesAndThePageBox) {
    editor.Show("DejaVu Sans");
    editor.TimerTick();
    EXPECT_TRUE(previews.empty());  // nothing changed since the editor opened
    ClickCell(0, 0);
    editor.Paste("x");
    editor.TimerTick();
    ASSERT_EQ(previews.size(), 1u);
    QImage page;
    ASSERT_TRUE(page.loadFromData(previews[0], "PNG"));
    EXPECT_EQ(page.size(), QSize(128, 64));
    EXPECT_EQ(editor.PageCount(), 1);
    EXPECT_EQ(editor.StatusPanel(0), "Page Count=1");
    // Red grid lines are opaque, the uncoloured cells' insides transparent.
    bool opaqueRed = false;
    for (int x = 0; x < page.width() && !opaqueRed; ++x)
        for (int y = 0; y < page.height() && !opaqueRed; ++y) {
            const QRgb p = page.pixel(x, y);
            opaqueRed = qAlpha(p) == 255 && qRed(p) > 200 && qGreen(p) < 60;
        }
    EXPECT_TRUE(opaqueRed);
    // The middle of the page lies inside a cell, away from the grid lines.
    EXPECT_EQ(qAlpha(page.pixel(64, 32)), 0);
    EXPECT_EQ(editor.PageBoxChanged("007"), "1");  // page 7 is beyond the count: page 1
    // Changing the page box sends a preview at once, without a timer tick.
    EXPECT_EQ(previews.size(), 2u);
    EXPECT_EQ(editor.PageBoxText(), "1");
    EXPECT_EQ(editor.PageBoxChanged("x"), "1");
}

TEST_F(GridEditorTest, ImportBuildsTheSheetsTableWithItsWidths) {
    WriteXlsxFixture(dir / "book.xlsx");
    const auto book = OpenWorkbook(dir / "book.xlsx");
    editor.Show("DejaVu Sans");
    // The import message has room only for the two counts, so the workbook must be handed over
    // before it is sent.
    editor.SetImportSource(
        book.get(), [] { return 0; }, 0);
    SendMessage(editor.Handle(), WM_GRID_IMPORT, 4, 10);
    QTextTable* t = editor.table();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 10);
    EXPECT_EQ(t->columns(), 4);
    EXPECT_EQ(ColumnWidth(*t, 0), 140);
    EXPECT_EQ(ColumnWidth(*t, 1), 64);
    EXPECT_EQ(ColumnWidth(*t, 3), 31);
    EXPECT_EQ(CellText(*t, 0, 2), "0.00001");
    EXPECT_EQ(CellText(*t, 0, 3), "1.5E20");
    EXPECT_EQ(CellText(*t, 1, 0), "");  // a Boolean
    EXPECT_EQ(editor.selr(), 0);
    // Fewer columns than the sheet has drop those on the right.
    editor.OnGridImport(*book, 0, 2, 3);
    EXPECT_EQ(editor.table()->columns(), 2);
    EXPECT_EQ(CellText(*editor.table(), 0, 1), "inline text");
}

// An import into a document that is laid out (shown in the editor's view) is one change of the
// document: laid out after every cell, a table of 10,000 cells kept the editor busy for minutes.
TEST_F(GridEditorTest, AnImportIsOneChangeOfTheShownDocument) {
    WriteXlsxFixture(dir / "book.xlsx");
    const auto book = OpenWorkbook(dir / "book.xlsx");
    editor.Show("DejaVu Sans");
    // Asking for the layout makes Qt create one, which a document without a view does not have
    // yet; only then does the document behave as if it were shown.
    editor.document().documentLayout();
    int changes = 0;
    QObject::connect(&editor.document(), &QTextDocument::contentsChange, [&](int, int, int) { ++changes; });
    // The table gets 2000 cells, more than the sheet fills, and the rest stay empty. Qt reports an
    // edit block as one change, so a few reports are allowed where separate inserts would give far
    // more.
    editor.OnGridImport(*book, 0, 20, 100);
    ASSERT_NE(editor.table(), nullptr);
    EXPECT_EQ(editor.table()->rows(), 100);
    EXPECT_EQ(CellText(*editor.table(), 9, 3), "7");  // D10 of the sheet
    EXPECT_LE(changes, 3);
}

TEST_F(GridEditorTest, SplitMessageSplitsTheEditedCell) {
    editor.Show("DejaVu Sans");
    ClickCell(0, 0);
    // Two rows and one column: the table grows from 3 to 4 rows, and the neighbour in column 1
    // spans both halves of the split cell.
    SendMessage(editor.Handle(), WM_GRID_SPLIT, 2, 1);
    EXPECT_EQ(editor.table()->rows(), 4);
    EXPECT_EQ(editor.table()->cellAt(0, 1).rowSpan(), 2);
}

}  // namespace
}  // namespace kav::editors::celltable
