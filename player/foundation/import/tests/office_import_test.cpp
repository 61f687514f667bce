// Conversions through the installed LibreOffice: a Word file and a workbook made by LibreOffice
// itself from plain files, then imported.
#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>

#include "platform/win/prompt.h"
#include "player/foundation/import/excel_sheets.h"
#include "player/foundation/import/office_conversion.h"
#include "player/foundation/import/word_file_pack.h"
#include "player/foundation/pagepack/page_pack_images.h"
#include "player/foundation/pagepack/page_pack_reader.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

// Looks along the PATH; the path is empty when nothing is found, and the tests that need the
// program then skip.
std::filesystem::path Soffice() {
    return QStandardPaths::findExecutable(QStringLiteral("soffice")).toStdString();
}

// The assertion returns from this helper only, so a test goes on after a failed open, though it is
// marked as failed. The file is closed on return, before a converter reads it.
void WriteBytes(const std::filesystem::path& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path.string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Goes the whole way from text to docx to page pack, with LibreOffice making the docx so that no
// binary file has to be kept with the tests.
TEST(OfficeImport, DocxMadeFromTextImportsToPages) {
    const std::filesystem::path soffice = Soffice();
    if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    kav::testing::TempDir dir;
    QByteArray text;
    for (int i = 1; i <= 30; ++i)
        text += "Line number " + QByteArray::number(i) + " of the document\n";
    WriteBytes(dir.path() / "Report.txt", text);
    const ConversionResult made = ConvertOfficeFile(OfficeConversion{soffice}, dir.path() / "Report.txt",
                                                    dir.path(), "docx:MS Word 2007 XML", ".docx");
    ASSERT_EQ(made.status, ConversionStatus::Done) << made.message;
    // The odd capitals check that the "*.docx" pattern below matches whatever the case of the
    // extension.
    std::filesystem::rename(made.output, dir.path() / "Report.DocX");

    const std::vector<ImportConverter> converters{{"Word 2007 (LibreOffice)", "*.docx", soffice}};
    Out_docfileInfo info;
    info.w = 300;
    info.h = 100;
    info.outfile = dir.path() / "Report.wpic";
    ASSERT_TRUE(WordFileToPagePack(dir.path() / "Report.DocX", info, converters));
    EXPECT_GE(info.pagecount, 3);  // 30 lines do not fit in 100 pixels
    const auto reader = PagePackReader::Open(info.outfile);
    ASSERT_TRUE(reader.has_value());
    // The count handed back to the caller must agree with the one stored in the pack.
    EXPECT_EQ(reader->pageCount(), info.pagecount);
    QImage page;
    ASSERT_TRUE(LoadPackPagePng(info.outfile, 1, page));
    EXPECT_EQ(page.size(), QSize(300, 100));
    int white = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            white += (page.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    EXPECT_GT(white, 100);  // the document's black text is drawn white
}

// Each sheet should give one bitmap, named after the workbook and numbered from 1, with the first
// also returned as an image.
TEST(OfficeImport, WorkbookSheetsBecomeBitmaps) {
    const std::filesystem::path soffice = Soffice();
    if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    // The Book_N.bmp files are written to this folder, so it has to be set up before the call.
    kav::testing::TempProgramFolder program;
    kav::testing::TempDir dir;
    // A flat OpenDocument spreadsheet of two sheets, turned into a workbook by LibreOffice.
    WriteBytes(dir.path() / "Book.fods", R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet>
<table:table table:name="Fruit"><table:table-row><table:table-cell><text:p>Apples</text:p></table:table-cell>
<table:table-cell><text:p>3</text:p></table:table-cell></table:table-row></table:table>
<table:table table:name="Veg"><table:table-row><table:table-cell><text:p>Leeks</text:p></table:table-cell>
</table:table-row><table:table-row><table:table-cell><text:p>Beans</text:p></table:table-cell></table:table-row>
</table:table>
</office:spreadsheet></office:body></office:document>
)");
    const ConversionResult made = ConvertOfficeFile(OfficeConversion{soffice}, dir.path() / "Book.fods",
                                                    dir.path(), "xlsx:Calc MS Excel 2007 XML", ".xlsx");
    ASSERT_EQ(made.status, ConversionStatus::Done) << made.message;
    win::ScriptedPrompter prompter;
    // A value no workbook can give, so that the 2 below must come from the call.
    int32_t count = -1;
    const std::optional<QImage> first =
        ExcelSheetsToBitmaps(made.output, count, OfficeConversion{soffice}, prompter);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(count, 2);
    EXPECT_GT(first->width(), 20);
    EXPECT_GT(first->height(), 10);
    EXPECT_TRUE(std::filesystem::exists(program.path() / "Book_1.bmp"));
    const QImage second(QString::fromStdString((program.path() / "Book_2.bmp").string()));
    ASSERT_FALSE(second.isNull());
    // Differing heights show that each file holds its own sheet rather than the first one twice.
    EXPECT_GT(second.height(), first->height());  // the second sheet has two rows
    EXPECT_FALSE(std::filesystem::exists(program.path() / "Book_3.bmp"));
    // A successful conversion must not ask the user anything.
    EXPECT_TRUE(prompter.asked().empty());
}

// Without a converter the user gets one message, and the caller an empty result with its count
// left alone.
TEST(OfficeImport, MissingSpreadsheetProgramIsReported) {
    kav::testing::TempProgramFolder program;
    kav::testing::TempDir dir;
    // No real workbook is needed, as there is no program to open it.
    WriteBytes(dir.path() / "Book.xlsx", "x");
    win::ScriptedPrompter prompter;
    int32_t count = 7;
    // A default OfficeConversion has an empty program path, which means none is installed.
    EXPECT_FALSE(
        ExcelSheetsToBitmaps(dir.path() / "Book.xlsx", count, OfficeConversion{}, prompter).has_value());
    EXPECT_EQ(count, 7);
    // Fatal on a mismatch, because the next line indexes the first question.
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].text, kExcelMissingMessage);
}

}  // namespace
}  // namespace kav::foundation
