/*
 * Checks how workbooks are opened and how their cells become text, from single cell values up to
 * whole .xlsx and .xls files. Most file tests write a workbook into a temporary folder, open it
 * through OpenWorkbook and compare ranges, cells and widths. The refusal tests expect a
 * WorkbookError, and several also match part of its message, so that a file refused for another
 * reason does not pass. The .xls cases start from a stored sample, which is read as it is or
 * damaged in memory and written out again.
 */
#include "player/editors/celltable/sheet/workbook.h"

#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>

#include <QDate>
#include <QLocale>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "player/editors/celltable/sheet/tests/xlsx_fixture.h"
#include "testing/peak_memory.h"
#include "testing/temp_program_folder.h"

namespace kav::editors::celltable {
namespace {

TEST(SheetCellText, FloatsDatesAndOtherTypes) {
    struct Case {
        SheetCell cell;
        QString text;
    };
    // Each cell lists its type, text, number and date flag. The same 0.00001 is written out in
    // full as a plain number but as "1E-5" as a formula result. Booleans, errors and empty cells
    // give no text, even where the number is 1.
    const Case cases[] = {
        {{SheetCellType::Float, {}, 0.00001, false}, "0.00001"},
        {{SheetCellType::Float, {}, 1.5e20, false}, "1.5E20"},
        {{SheetCellType::Float, {}, 2.5, false}, "2.5"},
        {{SheetCellType::Float, {}, -42, false}, "-42"},
        {{SheetCellType::Float, {}, 1.23e-7, false}, "0.000000123"},  // every digit kept
        {{SheetCellType::FloatFormula, {}, 0.00001, false}, "1E-5"},
        {{SheetCellType::String, "abc", 0, false}, "abc"},
        {{SheetCellType::StringFormula, "x", 0, false}, "x"},
        {{SheetCellType::Boolean, {}, 1, false}, ""},
        {{SheetCellType::BooleanFormula, {}, 1, false}, ""},
        {{SheetCellType::Error, {}, 0, false}, ""},
        {{SheetCellType::Blank, {}, 0, false}, ""},
        {{SheetCellType::None, {}, 0, false}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SheetCellText(c.cell), c.text) << c.text.toStdString();
    // 45356 is 5 March 2024; a quarter day past it is 06:00.
    const QString date = QLocale().toString(QDate(2024, 3, 5), QLocale::ShortFormat);
    // The expected text is built with the machine's own locale, so the test does not depend on one
    // date format.
    EXPECT_EQ(SheetCellText({SheetCellType::Float, {}, 45356, true}), date);
    EXPECT_EQ(SheetCellText({SheetCellType::Float, {}, 45356.25, true}),
              date + " " + QLocale().toString(QTime(6, 0), QLocale::ShortFormat));
}

TEST(ColumnWidthPixels, DefaultFontWidths) {
    // The results match seven pixels a character: 9.140625 * 7 is about 63.98, which comes out as
    // 64, and 20 * 7 is 140.
    EXPECT_EQ(ColumnWidthPixels(9.140625), 64);  // the usual default column
    EXPECT_EQ(ColumnWidthPixels(20), 140);
    EXPECT_EQ(ColumnWidthPixels(0), 0);
}

TEST(XlsxWorkbook, UsedRangeCellsAndPixelWidths) {
    kav::testing::TempDir dir;
    const auto file = dir / "book.xlsx";
    WriteXlsxFixture(file);
    const auto book = OpenWorkbook(file);
    ASSERT_EQ(book->SheetCount(), 3);
    EXPECT_EQ(book->SheetName(0), "Data");
    EXPECT_EQ(book->SheetName(1), "Offset");
    const SheetRange a = book->Dimensions(0);
    EXPECT_EQ(a.firstRow, 0);
    // Rows and columns count from 0 and the last ones are included, so this sheet spans ten rows
    // and four columns.
    EXPECT_EQ(a.lastRow, 9);
    EXPECT_EQ(a.firstColumn, 0);
    EXPECT_EQ(a.lastColumn, 3);
    EXPECT_EQ(book->ColumnPixelWidth(0, 0), 140);
    EXPECT_EQ(book->ColumnPixelWidth(0, 1), 64);
    EXPECT_EQ(book->ColumnPixelWidth(0, 2), 31);
    EXPECT_EQ(book->ColumnPixelWidth(0, 3), 31);
    // Cell takes the sheet, then the column, then the row, so the next calls walk along row 0.
    // Swapping the last two would read down a column instead.
    EXPECT_EQ(SheetCellText(book->Cell(0, 0, 0)), "shared text");
    EXPECT_EQ(SheetCellText(book->Cell(0, 1, 0)), "inline text");
    EXPECT_EQ(SheetCellText(book->Cell(0, 2, 0)), "0.00001");
    EXPECT_EQ(SheetCellText(book->Cell(0, 3, 0)), "1.5E20");
    EXPECT_EQ(book->Cell(0, 0, 1).type, SheetCellType::Boolean);
    EXPECT_EQ(book->Cell(0, 1, 1).type, SheetCellType::Error);
    EXPECT_EQ(book->Cell(0, 2, 1).type, SheetCellType::FloatFormula);
    EXPECT_EQ(book->Cell(0, 3, 1).type, SheetCellType::StringFormula);
    EXPECT_EQ(SheetCellText(book->Cell(0, 3, 1)), "joined");
    EXPECT_EQ(SheetCellText(book->Cell(0, 0, 2)),
              QLocale().toString(QDate(2024, 3, 5), QLocale::ShortFormat));
    EXPECT_EQ(SheetCellText(book->Cell(0, 1, 2)), "45356");  // same number, general format
    EXPECT_EQ(book->Cell(0, 3, 9).type, SheetCellType::Float);
    // This position lies inside the used range but has no cell, and reading it gives type None
    // rather than an error.
    EXPECT_EQ(book->Cell(0, 1, 5).type, SheetCellType::None);
    const SheetRange c = book->Dimensions(1);
    // The used range starts at the first filled cell, not at the sheet's corner.
    EXPECT_EQ(c.firstRow, 2);
    EXPECT_EQ(c.lastRow, 6);
    EXPECT_EQ(c.firstColumn, 2);
    EXPECT_EQ(c.lastColumn, 4);
    const SheetRange plain = book->Dimensions(2);
    EXPECT_EQ(plain.lastRow, 1);
    EXPECT_EQ(plain.lastColumn, 1);
    EXPECT_EQ(SheetCellText(book->Cell(2, 1, 0)), "2");
    EXPECT_EQ(SheetCellText(book->Cell(2, 0, 1)), "x");
}

TEST(XlsxWorkbook, NotAWorkbookIsAnError) {
    kav::testing::TempDir dir;
    kav::testing::WriteFileText(dir / "x.xlsx", "not a zip");
    EXPECT_THROW(OpenWorkbook(dir / "x.xlsx"), WorkbookError);
    EXPECT_THROW(OpenWorkbook(dir / "missing.xlsx"), WorkbookError);
    // Nothing was written under this name, so this is a second missing file, this time with the
    // older extension.
    EXPECT_THROW(OpenWorkbook(dir / "x.xls"), WorkbookError);
}

TEST(XlsxWorkbook, MemberNamesShorterThanAnExtensionAreSkipped) {
    kav::testing::TempDir dir;
    // 107 bytes: a zip of one empty member named "abcd".
    WriteZip(dir / "tiny.xlsx", {{"abcd", ""}});
    try {
        OpenWorkbook(dir / "tiny.xlsx");
        // Reached only if the open did not throw; without this line a wrongly accepted file would
        // pass the test silently.
        ADD_FAILURE() << "a zip without a workbook part opened";
    } catch (const WorkbookError& error) {
        // Matching the message shows that the file was read as a zip and refused for lacking a
        // workbook, not for some other failure.
        EXPECT_NE(std::string(error.what()).find("is no .xlsx workbook"), std::string::npos) << error.what();
    }
    WriteXlsxFixture(dir / "book.xlsx");
    // A member consists of its name, an opening text, a piece to repeat, the number of repeats and
    // a closing text. These two short names come first in the new zip, so the reader meets them
    // before the real parts.
    std::vector<RepeatedMember> members{{"abcd", "x", "", 0, ""}, {"a.xm", "", "", 0, ""}};
    // The fixture again with the short names added: it still opens.
    std::unique_ptr<archive, decltype(&archive_read_free)> in(archive_read_new(), &archive_read_free);
    // The zip format must be enabled before the file is opened, or libarchive would not recognise
    // it.
    archive_read_support_format_zip(in.get());
    ASSERT_EQ(archive_read_open_filename(in.get(), (dir / "book.xlsx").c_str(), 4096), ARCHIVE_OK);
    archive_entry* entry = nullptr;
    // Each header must be read before its data, and the entry pointer is reused by the next header
    // call, so name and data are taken within the same round.
    while (archive_read_next_header(in.get(), &entry) == ARCHIVE_OK) {
        std::string data(static_cast<std::size_t>(archive_entry_size(entry)), '\0');
        archive_read_data(in.get(), data.data(), data.size());
        // With zero repeats the member is just its opening text, which copies the fixture's part
        // unchanged.
        members.push_back({archive_entry_pathname(entry), data, "", 0, ""});
    }
    WriteRepeatedZip(dir / "short.xlsx", members);
    EXPECT_EQ(OpenWorkbook(dir / "short.xlsx")->SheetCount(), 3);
}

// Hostile workbooks of a few kilobytes to a megabyte: each is refused with its reason, and reading
// them never holds much memory.
TEST(XlsxWorkbook, ExpansionAndCountsAreBounded) {
    const std::string book =
        R"(<workbook xmlns:r="r"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    const std::string rels =
        R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)";
    const RepeatedMember bookPart{"xl/workbook.xml", book, "", 0, ""};
    const RepeatedMember relsPart{"xl/_rels/workbook.xml.rels", rels, "", 0, ""};
    const std::string sheetHead = "<worksheet><sheetData>";
    const std::string sheetTail = "</sheetData></worksheet>";
    struct Case {
        const char* what;
        std::vector<RepeatedMember> members;
        const char* message;
    };
    // One row of 16000 empty cells. At four bytes a cell the row stays near 64 KB, so 70 of them
    // unpack to about 4.5 MB. That is below the 16 MB limit on a sheet, so the cell limit is the
    // one that is hit.
    const std::string row16k = "<row>" + [] {
        std::string cells;
        for (int i = 0; i < 16000; ++i)
            cells += "<c/>";
        return cells;
    }() + "</row>";
    // The sizes come from the repeat counts: 200 pieces of 1 MB, 50000 strings of about 4 KB, 64
    // pieces of 1 MB, and 70 * 16000 = 1120000 cells. The last case opens 100000 elements and
    // closes none, about 300 KB of text, so it tests depth and not size.
    const Case cases[] = {
        {"sheet of 200 MB",
         {bookPart,
          relsPart,
          {"xl/worksheets/sheet1.xml", sheetHead, std::string(1 << 20, ' '), 200, sheetTail}},
         "unpacks to more than 16 MB"},
        {"shared strings of 200 MB",
         {bookPart,
          relsPart,
          {"xl/sharedStrings.xml", "<sst>", "<si><t>" + std::string(4000, 'x') + "</t></si>", 50000,
           "</sst>"}},
         "unpacks to more than"},
        {"workbook part of 64 MB",
         {{"xl/workbook.xml", book, std::string(1 << 20, ' '), 64, ""}, relsPart},
         "unpacks to more than"},
        {"1.1 million cells",
         {bookPart, relsPart, {"xl/worksheets/sheet1.xml", sheetHead, row16k, 70, sheetTail}},
         "more than 1000000 cells"},
        {"deep nesting",
         {bookPart, relsPart, {"xl/worksheets/sheet1.xml", sheetHead, "<a>", 100000, ""}},
         "nests its parts too deeply"},
    };
    kav::testing::TempDir dir;
    for (const Case& c : cases) {
        const auto file = dir / "bomb.xlsx";
        WriteRepeatedZip(file, c.members);
        try {
            OpenWorkbook(file);
            ADD_FAILURE() << c.what << " opened";
        } catch (const WorkbookError& error) {
            // Each case must be refused by its own limit, so the message is compared and not just
            // the exception type.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.what << ": " << error.what();
        }
    }
    // Fully unpacked, the cases would come to well over 400 MB together, so holding them all would
    // break this bound.
    EXPECT_LT(kav::testing::PeakResidentMegabytes(), 300u);
}

TEST(XlsWorkbook, ValuesWithDefaultWidths) {
    // The folder of the sample file comes from a macro that the build has to define.
    const auto book = OpenWorkbook(std::filesystem::path(KAV_SHEET_TEST_DATA) / "values.xls");
    ASSERT_EQ(book->SheetCount(), 1);
    const SheetRange r = book->Dimensions(0);
    EXPECT_EQ(r.lastRow, 3);
    EXPECT_EQ(r.lastColumn, 1);
    EXPECT_EQ(SheetCellText(book->Cell(0, 0, 0)), "Name");
    EXPECT_EQ(SheetCellText(book->Cell(0, 1, 1)), "2.5");
    EXPECT_EQ(SheetCellText(book->Cell(0, 1, 2)), "0.00001");
    EXPECT_EQ(SheetCellText(book->Cell(0, 1, 3)), "1.5E20");
    // The sample's columns report the default width.
    EXPECT_EQ(book->ColumnPixelWidth(0, 0), kDefaultColumnPixels);
}

// FreeXL converts a directory entry's name for as many bytes as the entry says (up to 64 KiB, past
// the sector it read) and reads a free sector in the directory chain at the start of the file; such
// files, made here from the good fixture (directory in sectors 8 and 9, allocation table in
// sector 0), are refused before it runs.
TEST(XlsWorkbook, DamagedDirectoriesAreRefusedBeforeTheReader) {
    const std::string good =
        kav::testing::ReadFileText(std::filesystem::path(KAV_SHEET_TEST_DATA) / "values.xls");
    // The offsets below are fixed for this exact sample: 5632 bytes are 11 blocks of 512, the
    // header and sectors 0 to 9. If the sample is replaced, this stops the test before the wrong
    // bytes are damaged.
    ASSERT_EQ(good.size(), 5632u);
    constexpr std::size_t kSector = 512;
    // The header takes up the first block, hence the + 1: sector 8 at offset 0x40 is byte 9 * 512
    // + 64 = 4672.
    const auto at = [&](std::size_t sector, std::size_t offset) { return (sector + 1) * kSector + offset; };
    // Overwrites size bytes with the value, low byte first, which is the order the container uses.
    const auto put = [](std::string& bytes, std::size_t offset, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[offset + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    };
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    // Each case breaks one rule of the directory walk. A name of 66 bytes is just over the 64-byte
    // field, and it sits in the second entry of sector 9, so the walk has to follow the chain to
    // find it. The loop sets the link of sector 9 back to 8, giving 8, 9, 8 and so on. Cutting the
    // file at sector 8 leaves sectors 0 to 7, and table sector 100 lies far beyond the ten that
    // exist.
    const Case cases[] = {
        // The shape the fuzzer found first: the header read as the directory, its mini table
        // count taken as a name length of 65535.
        {"chain starting on a free sector",
         [&](std::string& b) {
             // Offset 0x30 of the header names the first directory sector.
             put(b, 0x30, 0xFFFFFFFF, 4);
             put(b, 0x40, 0xFFFF, 2);
         }},
        {"first name 65535 bytes long", [&](std::string& b) { put(b, at(8, 0x40), 0xFFFF, 2); }},
        {"name of 66 bytes in the second sector", [&](std::string& b) { put(b, at(9, 128 + 0x40), 66, 2); }},
        // A walk that trusts the table never ends here.
        {"chain looping", [&](std::string& b) { put(b, at(0, 4 * 9), 8, 4); }},
        {"directory past the end", [&](std::string& b) { b.resize(at(8, 0)); }},
        {"table sector past the end", [&](std::string& b) { put(b, 0x4C, 100, 4); }},
    };
    kav::testing::TempDir dir;
    for (const Case& c : cases) {
        // Every case starts from a fresh copy, so one kind of damage never carries over into the
        // next.
        std::string bytes = good;
        c.damage(bytes);
        const auto file = dir / "damaged.xls";
        kav::testing::WriteFileText(file, bytes);
        try {
            OpenWorkbook(file);
            ADD_FAILURE() << c.what << " opened";
        } catch (const WorkbookError& error) {
            // All cases must give this same message, which ties the refusal to the directory check
            // and not to a later failure in the reader.
            EXPECT_NE(std::string(error.what()).find("its directory does not hold together"),
                      std::string::npos)
                << c.what << ": " << error.what();
        }
    }
}

}  // namespace
}  // namespace kav::editors::celltable
