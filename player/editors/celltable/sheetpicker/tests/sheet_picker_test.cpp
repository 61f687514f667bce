/*
 * Checks how a workbook file becomes column and row counts to choose from and then a table in the
 * grid editor. The picker is driven alone, with a file name, a close callback and a sheet index,
 * or through its form, where Load comes first and a click on OK starts the import. Workbooks,
 * sound or broken, are written into a temporary folder, and the tests compare the counts, the
 * table or the exact error text. The interface language is state shared between the tests, so the
 * one that changes it sets it back.
 */
#include "player/editors/celltable/sheetpicker/sheet_picker_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "player/editors/celltable/tests/run_modal.h"

#include "platform/win/gettext.h"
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
    // The name has to be set before Show, which reads the workbook it finds there.
    picker.xlsfilename = dir / "book.xlsx";
    ASSERT_FALSE(picker.Show().has_value());
    EXPECT_EQ(picker.SheetNames(), QStringList({"Data", "Offset", "Plain"}));
    // Sheets are numbered from 0 in the order of SheetNames, so 1 is "Offset". Its counts start at
    // 5 columns and 7 rows and cannot go below 3 of either.
    const SheetCounts offset = picker.SelectSheet(1);
    EXPECT_EQ(offset.columnValue, 5);
    EXPECT_EQ(offset.columnMin, 3);
    EXPECT_EQ(offset.rowValue, 7);
    EXPECT_EQ(offset.rowMin, 3);
    EXPECT_TRUE(offset.okEnabled);
    // The editor was not shown and so holds no table yet; one could only come from this call.
    picker.Ok(0, 7);  // a count of 0 only closes
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(editor.table(), nullptr);
}

TEST(SheetPicker, UnreadableWorkbookLeavesTheListEmpty) {
    kav::testing::TempDir dir;
    kav::testing::WriteFileText(dir / "bad.xlsx", "nothing");
    // A zip of one member with a four-letter name once ended the player.
    WriteZip(dir / "short.xlsx", {{"abcd", ""}});
    // Both files get an editor and a form of their own, so no list or button state carries over
    // from the one before.
    for (const char* name : {"bad.xlsx", "short.xlsx"}) {
        GridEditor editor;
        TFrm_Open form(editor, dir / name);
        const auto error = form.Load();
        ASSERT_TRUE(error.has_value()) << name;
        // The message must name the file; its wording is left to the tests below.
        EXPECT_NE(error->find(name), std::string::npos) << *error;
        EXPECT_EQ(form.TntComboBox1->count(), 0);
        EXPECT_FALSE(form.TntButton1->isEnabled());
    }
}

// A file that is no workbook of the kind its name says is named as such (it gave the archive
// library's "Unrecognized archive format").
TEST(SheetPicker, AFileThatIsNoWorkbookIsNamedAsSuch) {
    kav::testing::TempDir dir;
    // The same plain text goes under both extensions, so that the check for the newer and for the
    // older format each meets a file that is not of its kind.
    kav::testing::WriteFileText(dir / "words.xlsx", "Name,Price\nTea,2\n");
    kav::testing::WriteFileText(dir / "words.xls", "Name,Price\nTea,2\n");
    // A file of no bytes counts as no workbook, not as a damaged one.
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

// Workbooks of their kind that are not read (cut short, garbled, past the import's bounds, a
// directory or no file at all) are named with their reason in the interface language, never with a
// reader's English words.
TEST(SheetPicker, AWorkbookThatIsNotReadIsNamedWithItsReason) {
    kav::testing::TempDir dir;
    WriteXlsxFixture(dir / "book.xlsx");
    const std::string book = kav::testing::ReadFileText(dir / "book.xlsx");
    // The first half still begins as a zip does but has lost the directory that a zip keeps at its
    // end. The file is therefore taken for a workbook of its kind and reported as damaged.
    kav::testing::WriteFileText(dir / "cut.xlsx", book.substr(0, book.size() / 2));
    // The first four bytes are the signature of a zip's entry header, so the file passes for a zip
    // and fails only at what follows.
    kav::testing::WriteFileText(dir / "garbled.xlsx", "PK\x03\x04" + std::string(600, '\x7f'));
    // The workbook part names one sheet by rId1, and the relationships part leads that id to
    // worksheets/sheet1.xml. Both are sound, so the two large files below differ from a readable
    // workbook only in their sheet.
    const std::string bookPart =
        R"(<workbook xmlns:r="r"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    const std::string relsPart =
        R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)";
    // 200 MB of blanks in a sheet of about 200 KB.
    WriteRepeatedZip(dir / "vast.xlsx", {{"xl/workbook.xml", bookPart, "", 0, ""},
                                         {"xl/_rels/workbook.xml.rels", relsPart, "", 0, ""},
                                         {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>",
                                          std::string(1 << 20, ' '), 200, "</sheetData></worksheet>"}});
    // 70 rows of 16,000 empty cells.
    std::string row = "<row>";
    // One row takes 16,000 * 4 + 11 = 64,011 bytes, and 70 of them about 4.5 MB. That stays below
    // the 16 MB bound, while 70 * 16,000 = 1,120,000 cells pass the bound of 1000000, so the cell
    // count is what stops the import.
    for (int i = 0; i < 16000; ++i)
        row += "<c/>";
    row += "</row>";
    WriteRepeatedZip(dir / "cells.xlsx", {{"xl/workbook.xml", bookPart, "", 0, ""},
                                          {"xl/_rels/workbook.xml.rels", relsPart, "", 0, ""},
                                          {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>", row, 70,
                                           "</sheetData></worksheet>"}});
    // A sound workbook of the older format, from which the three broken ones below are made by
    // changing or dropping bytes.
    const std::string xls =
        kav::testing::ReadFileText(std::filesystem::path(KAV_SHEET_TEST_DATA) / "values.xls");
    // The directory's first entry gives its name a length of 65535 bytes (sector 8, past the header).
    std::string badName = xls;
    // The header fills the first 512 bytes, so sector 8 starts at 9 * 512 = 4608. The two bytes at
    // 0x40 of a directory entry hold the length of its name, low byte first, and the name itself
    // has room for only 64 bytes.
    badName[9 * 512 + 0x40] = '\xff';
    badName[9 * 512 + 0x41] = '\xff';
    kav::testing::WriteFileText(dir / "directory.xls", badName);
    // 2048 bytes are the header and three sectors; the directory at byte 4608 is gone.
    kav::testing::WriteFileText(dir / "cut.xls", xls.substr(0, 2048));
    // Its directory sound, its workbook stream (from byte 2048) overwritten: the reader refuses it.
    std::string records = xls;
    // 64 bytes replace 64 bytes, so the sectors behind them, the directory among them, keep their
    // places.
    records.replace(2048, 64, std::string(64, '\xff'));
    kav::testing::WriteFileText(dir / "records.xls", records);
    // A directory exists but has no contents to read, which must give another reason than a
    // missing file.
    std::filesystem::create_directory(dir / "folder.xlsx");
    // A sheet list cut short in its first sheet, one that never closes and one of no sheet at all:
    // the picker opened with no sheet and no word.
    const std::string listHead = R"(<workbook xmlns:r="r"><sheets>)";
    // The relationships and the sheet part are complete in these three, so only the sheet list can
    // be the cause of the error.
    for (const auto& [name, list] : {std::pair{"list-cut.xlsx", listHead + R"(<sheet name="S" sheetI)"},
                                     std::pair{"list-open.xlsx", listHead},
                                     std::pair{"no-sheet.xlsx", listHead + "</sheets></workbook>"}})
        WriteZip(dir / name, {{"xl/workbook.xml", list},
                              {"xl/_rels/workbook.xml.rels", relsPart},
                              {"xl/worksheets/sheet1.xml", "<worksheet><sheetData/></worksheet>"}});

    // The reason is the first line of the expected message; the loop adds the line break and the
    // full path.
    struct Case {
        const char* name;
        const char* reason;
    };
    // The two "missing" names are not created above; they stand for a file that is gone by the
    // time it is opened.
    const Case cases[] = {
        {"cut.xlsx", "The workbook is damaged and cannot be read:"},
        {"garbled.xlsx", "The workbook is damaged and cannot be read:"},
        {"list-cut.xlsx", "The workbook is damaged and cannot be read:"},
        {"list-open.xlsx", "The workbook is damaged and cannot be read:"},
        {"no-sheet.xlsx", "The workbook is damaged and cannot be read:"},
        {"vast.xlsx", "The workbook unpacks to more than 16 MB and is not read:"},
        {"cells.xlsx", "The workbook holds more than 1000000 cells and is not read:"},
        {"directory.xls", "The workbook is damaged and cannot be read:"},
        {"cut.xls", "The workbook is damaged and cannot be read:"},
        {"records.xls", "The workbook is damaged and cannot be read:"},
        {"missing.xlsx", "The file does not exist:"},
        {"missing.xls", "The file does not exist:"},
        {"folder.xlsx", "The file cannot be read:"},
    };
    for (const Case& c : cases) {
        GridEditor editor;
        TFrm_Open form(editor, dir / c.name);
        const auto error = form.Load();
        // Stops here when there is no error, since the next line reads the message out of the
        // optional.
        ASSERT_TRUE(error.has_value()) << c.name;
        EXPECT_EQ(*error, std::string(c.reason) + "\n" + (dir / c.name).string()) << c.name;
        EXPECT_EQ(form.TntComboBox1->count(), 0) << c.name;
        EXPECT_FALSE(form.TntButton1->isEnabled()) << c.name;
    }

    // In German, the reason and its bound as the catalog words them.
    kav::win::InitTranslations("kavrinova", KAV_LOCALE_DIR);
    // The language holds for the whole process and not for one form, so it must be set before Load
    // builds its message.
    kav::win::SetTranslationLanguage("de");
    const struct {
        const char* name;
        const char* reason;
    } german[] = {
        {"cut.xlsx", "Die Arbeitsmappe ist beschädigt und kann nicht gelesen werden:"},
        {"cells.xlsx", "Die Arbeitsmappe enthält mehr als 1000000 Zellen und wird nicht gelesen:"},
    };
    for (const auto& c : german) {
        GridEditor editor;
        TFrm_Open form(editor, dir / c.name);
        // A load without an error becomes an empty text and fails the comparison without leaving
        // the test, so the language is still set back below.
        EXPECT_EQ(form.Load().value_or(""), std::string(c.reason) + "\n" + (dir / c.name).string());
    }
    // Later tests in the same process would otherwise meet German texts.
    kav::win::SetTranslationLanguage("en");
}

TEST(SheetPickerForm, OkImportsTheChosenCountsAndCloses) {
    kav::testing::TempDir dir;
    WriteXlsxFixture(dir / "book.xlsx");
    GridEditor editor;
    editor.Show("DejaVu Sans");
    TFrm_Open form(editor, dir / "book.xlsx");
    ASSERT_FALSE(form.Load().has_value());
    // Before anything is typed, the boxes hold the counts of the first sheet: 4 columns and 10
    // rows.
    EXPECT_EQ(form.SpinEdit1->value(), 4);
    EXPECT_EQ(form.SpinEdit2->value(), 10);
    // The input is passed in as a function because the modal dialog has to be running when the
    // keys and the click arrive.
    const int result = RunModal(form, [&] {
        form.SpinEdit1->setFocus();
        // With the old 4 selected, the typed 3 replaces it; otherwise the digit would be added to
        // it.
        form.SpinEdit1->selectAll();
        QTest::keyClicks(form.SpinEdit1, "3");
        QTest::mouseClick(form.TntButton1, Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_NE(editor.table(), nullptr);
    // Only the column count was changed, so the 10 rows stay and the table is one column narrower
    // than the sheet.
    EXPECT_EQ(editor.table()->rows(), 10);
    EXPECT_EQ(editor.table()->columns(), 3);
    EXPECT_EQ(ColumnWidth(*editor.table(), 0), 140);
}

// A workbook of one sheet whose only cell, an inline string, lies at `ref`.
void WriteOneCellWorkbook(const std::filesystem::path& file, const std::string& ref) {
    std::map<std::string, std::string> parts;
    parts["xl/workbook.xml"] =
        R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Far" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    parts["xl/_rels/workbook.xml.rels"] =
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Target="worksheets/sheet1.xml" Type="x"/></Relationships>)";
    // The row element has no number of its own, so the cell's reference alone says where it lies.
    parts["xl/worksheets/sheet1.xml"] =
        R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row><c r=")" +
        ref + R"(" t="inlineStr"><is><t>far</t></is></c></row></sheetData></worksheet>)";
    WriteZip(file, parts);
}

// A cell reference, the extent the sheet must report for it, and whether that extent goes past 20
// columns or 100 rows.
struct ExtentCase {
    const char* ref;
    int usedColumns, usedRows;
    bool cut;
};

class SheetExtent : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(SheetExtent, TheCountsStopAtWhatATableTakes) {
    const ExtentCase& c = GetParam();
    kav::testing::TempDir dir;
    WriteOneCellWorkbook(dir / "far.xlsx", c.ref);
    GridEditor editor;
    SheetPicker picker(editor, [] {});
    picker.xlsfilename = dir / "far.xlsx";
    ASSERT_FALSE(picker.Show().has_value());
    const SheetCounts counts = picker.SelectSheet(0);
    // The used extent is reported uncut, so that the operator can be told the real size of the
    // sheet.
    EXPECT_EQ(counts.usedColumns, c.usedColumns);
    EXPECT_EQ(counts.usedRows, c.usedRows);
    EXPECT_EQ(counts.cut, c.cut);
    // The counts offered start at the largest one possible. For U1 the 21 used columns become 20,
    // while its single row stays 1.
    EXPECT_EQ(counts.columnMax, std::min(c.usedColumns, 20));
    EXPECT_EQ(counts.columnValue, counts.columnMax);
    // The only cell may lie past the limit, as XFD1048576 does; even then the least count must not
    // exceed the greatest.
    EXPECT_LE(counts.columnMin, counts.columnMax);
    EXPECT_EQ(counts.rowMax, std::min(c.usedRows, 100));
    EXPECT_EQ(counts.rowValue, counts.rowMax);
    EXPECT_LE(counts.rowMin, counts.rowMax);
}

// XFD is column 24 * 676 + 6 * 26 + 4 = 16384. T100 lies exactly on both limits and is not cut; U1
// is one column past and A101 one row past, so that either limit is met alone.
INSTANTIATE_TEST_SUITE_P(Cells, SheetExtent,
                         ::testing::Values(ExtentCase{"XFD1048576", 16384, 1048576, true},
                                           ExtentCase{"T100", 20, 100, false}, ExtentCase{"U1", 21, 1, true},
                                           ExtentCase{"A101", 1, 101, true}));

// The last cell a sheet may have once made the editor build a table of 2^34 cells and crash.
TEST(SheetPickerForm, AHugeSheetIsImportedCutAndTheOperatorIsTold) {
    kav::testing::TempDir dir;
    // Column 16384 is 2^14 and row 1048576 is 2^20, which multiply to the 2^34 cells named above.
    WriteOneCellWorkbook(dir / "far.xlsx", "XFD1048576");
    GridEditor editor;
    editor.Show("DejaVu Sans");
    TFrm_Open form(editor, dir / "far.xlsx");
    ASSERT_FALSE(form.Load().has_value());
    // The form is not shown here, so isVisible would be false for any of its widgets; isHidden
    // tells whether the label itself was hidden.
    EXPECT_FALSE(form.cutNotice->isHidden());
    const QString notice = form.cutNotice->text();
    // The notice must give both sizes, what the sheet uses and what the table takes.
    EXPECT_TRUE(notice.contains("16384 columns") && notice.contains("1048576 rows") &&
                notice.contains("20 columns") && notice.contains("100 rows"))
        << notice.toStdString();
    EXPECT_EQ(form.SpinEdit1->maximum(), 20);
    EXPECT_EQ(form.SpinEdit2->maximum(), 100);
    // Counts past the limits, as another sender of the message might give them, are cut as well.
    const auto book = OpenWorkbook(dir / "far.xlsx");
    // Calls the import directly, past the maximums of the spin boxes, so the editor's own limit
    // has to hold.
    editor.OnGridImport(*book, 0, 16384, 1048576);
    ASSERT_NE(editor.table(), nullptr);
    EXPECT_EQ(editor.table()->columns(), 20);
    EXPECT_EQ(editor.table()->rows(), 100);
}

}  // namespace
}  // namespace kav::editors::celltable
