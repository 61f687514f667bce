#include "player/editors/celltable/sheetpicker/sheet_picker_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "player/editors/celltable/tests/run_modal.h"

#include "player/editors/celltable/grid_editor.h"
#include "player/editors/celltable/sheet/tests/xlsx_fixture.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::celltable {
namespace {

TEST(SheetPicker, CountsFollowTheSheetsUsedRange) {
    kav::testing::TempDir dir;
    WriteXlsxFixture(dir / "book.xlsx");
    GridEditor editor;
    int closes = 0;
    SheetPicker picker(editor, [&] { ++closes; });
    picker.xlsfilename = dir / "book.xlsx";
    ASSERT_FALSE(picker.Show().has_value());
    EXPECT_EQ(picker.SheetNames(), QStringList({"Data", "Offset", "Plain"}));
    const SheetCounts offset = picker.SelectSheet(1);
    EXPECT_EQ(offset.columnValue, 5);
    EXPECT_EQ(offset.columnMin, 3);
    EXPECT_EQ(offset.rowValue, 7);
    EXPECT_EQ(offset.rowMin, 3);
    EXPECT_TRUE(offset.okEnabled);
    picker.Ok(0, 7);  // a count of 0 only closes
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(editor.table(), nullptr);
}

TEST(SheetPicker, UnreadableWorkbookLeavesTheListEmpty) {
    kav::testing::TempDir dir;
    kav::testing::WriteFileText(dir / "bad.xlsx", "nothing");
    // A zip of one member with a four-letter name once ended the player.
    WriteZip(dir / "short.xlsx", {{"abcd", ""}});
    for (const char* name : {"bad.xlsx", "short.xlsx"}) {
        GridEditor editor;
        TFrm_Open form(editor, dir / name);
        const auto error = form.Load();
        ASSERT_TRUE(error.has_value()) << name;
        EXPECT_NE(error->find(name), std::string::npos) << *error;
        EXPECT_EQ(form.TntComboBox1->count(), 0);
        EXPECT_FALSE(form.TntButton1->isEnabled());
    }
}

// A file that is no workbook of the kind its name says is named as such (it gave the archive
// library's "Unrecognized archive format").
TEST(SheetPicker, AFileThatIsNoWorkbookIsNamedAsSuch) {
    kav::testing::TempDir dir;
    kav::testing::WriteFileText(dir / "words.xlsx", "Name,Price\nTea,2\n");
    kav::testing::WriteFileText(dir / "words.xls", "Name,Price\nTea,2\n");
    kav::testing::WriteFileText(dir / "empty.xlsx", "");
    for (const char* name : {"words.xlsx", "words.xls", "empty.xlsx"}) {
        GridEditor editor;
        TFrm_Open form(editor, dir / name);
        const auto error = form.Load();
        ASSERT_TRUE(error.has_value()) << name;
        EXPECT_EQ(*error, "The file is not an Excel workbook:\n" + (dir / name).string());
        EXPECT_EQ(form.TntComboBox1->count(), 0);
    }
}

TEST(SheetPickerForm, OkImportsTheChosenCountsAndCloses) {
    kav::testing::TempDir dir;
    WriteXlsxFixture(dir / "book.xlsx");
    GridEditor editor;
    editor.Show("DejaVu Sans");
    TFrm_Open form(editor, dir / "book.xlsx");
    ASSERT_FALSE(form.Load().has_value());
    EXPECT_EQ(form.SpinEdit1->value(), 4);
    EXPECT_EQ(form.SpinEdit2->value(), 10);
    const int result = RunModal(form, [&] {
        form.SpinEdit1->setFocus();
        form.SpinEdit1->selectAll();
        QTest::keyClicks(form.SpinEdit1, "3");
        QTest::mouseClick(form.TntButton1, Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_NE(editor.table(), nullptr);
    EXPECT_EQ(editor.table()->rows(), 10);
    EXPECT_EQ(editor.table()->columns(), 3);
    EXPECT_EQ(ColumnWidth(*editor.table(), 0), 140);
}

}  // namespace
}  // namespace kav::editors::celltable
