/*
 * Runs the import on small inputs written to a temporary folder and checks the result by looking
 * at pixels or return values. One test builds an RTF file, packs it and reads page 1 back; another
 * feeds in files that must not load and checks that no pack is left behind; the last fills a
 * document in memory and measures where its line lands on the page bitmap.
 */
#include "player/foundation/import/word_file_pack.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include "player/foundation/pagepack/page_pack_images.h"
#include "player/foundation/pagepack/page_pack_reader.h"
#include "player/foundation/richtext/rich_document.h"
#include "player/foundation/richtext/tests/test_fonts.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

void WriteBytes(const std::filesystem::path& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path.string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Style 1 selects the RTF reader, so a test with Word files has to change it.
Out_docfileInfo Settings(const std::filesystem::path& out) {
    Out_docfileInfo info;
    info.w = 200;
    info.h = 100;
    info.style = 1;
    info.outfile = out;
    return info;
}

TEST(WordFilePack, RtfBlackTextIsDrawnWhiteAndColoursStay) {
    kav::testing::TempDir dir;
    // In the RTF colour table \cf1 is black and \cf2 is red, which gives one run that must be
    // whitened and one that must keep its colour. \fs40 counts half points, so the text is 20
    // points.
    const QByteArray rtf =
        QByteArray(R"({\rtf1{\fonttbl{\f0 )") + testing::DejaVuSans().toLatin1() +
        R"(;}}{\colortbl;\red0\green0\blue0;\red255\green0\blue0;}\f0\fs40 \cf1 WWW\cf2 WWW\par})";
    WriteBytes(dir.path() / "doc.rtf", rtf);
    Out_docfileInfo info = Settings(dir.path() / "doc.wpic");
    ASSERT_TRUE(WordFileToPagePack(dir.path() / "doc.rtf", info, {}));
    EXPECT_EQ(info.pagecount, 1);
    QImage page;
    ASSERT_TRUE(LoadPackPagePng(info.outfile, 1, page));
    int white = 0, red = 0, other = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            // The mask drops the alpha byte, leaving plain red, green and blue to compare.
            const QRgb p = page.pixel(x, y) & 0xFFFFFF;
            if (p == 0xFFFFFF)
                ++white;
            else if (p == 0xFF0000)
                ++red;
            else if (p != 0)
                ++other;
        }
    EXPECT_GT(white, 50);
    EXPECT_GT(red, 50);
    EXPECT_EQ(other, 0);  // hard edges
}

TEST(WordFilePack, WordFilesNeedTheirConverter) {
    kav::testing::TempDir dir;
    WriteBytes(dir.path() / "a.DOCX", "not really");
    WriteBytes(dir.path() / "a.txt", "text");
    // The entry exists but its program does not, so this case gets past the converter lookup and
    // has to fail in the conversion.
    const std::vector<ImportConverter> missing{
        {"Word 2007 (LibreOffice)", "*.docx", dir.path() / "no-soffice"}};
    struct Case {
        const char* name;
        std::filesystem::path file;
        std::vector<ImportConverter> converters;
    };
    const Case cases[] = {
        {"no converter", dir.path() / "a.DOCX", {}},
        {"converter program gone", dir.path() / "a.DOCX", missing},
        {"not a Word extension", dir.path() / "a.txt", missing},
        {"missing RTF", dir.path() / "none.rtf", {}},
    };
    for (const Case& c : cases) {
        Out_docfileInfo info = Settings(dir.path() / "out.wpic");
        // Style 1 sends the missing RTF to the built-in reader; the other cases take the branch
        // that looks at the extension.
        info.style = c.file.extension() == ".rtf" ? 1 : 0;
        EXPECT_FALSE(WordFileToPagePack(c.file, info, c.converters)) << c.name;
        EXPECT_FALSE(std::filesystem::exists(info.outfile)) << c.name;
        RichDocument report;
        const DocumentLoad load = LoadWordDocument(c.file, info.style, c.converters, report);
        EXPECT_FALSE(load.loaded) << c.name;
        EXPECT_FALSE(load.message.empty()) << c.name;
    }
}

TEST(WordFilePack, FirstPageBitmapIsCentred) {
    RichDocument doc;
    QTextCharFormat format;
    format.setFont(testing::DejaVuFont(20));
    format.setForeground(Qt::white);
    doc.AddParagraph("Centre", format, QTextBlockFormat());
    const QImage page = ReportFirstPageToBitmap(210, 110, 5, doc);
    // The border comes off both sides: 210 - 2 * 5 = 200 and 110 - 2 * 5 = 100.
    ASSERT_EQ(page.size(), QSize(200, 100));
    int top = -1, bottom = -1;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if ((page.pixel(x, y) & 0xFFFFFF) != 0) {
                if (top < 0) top = y;
                bottom = y;
            }
    // A blank page would leave top at -1, and the bottom check alone would then pass.
    ASSERT_GE(top, 0);
    // The line box (about 24 high) is centred; the glyphs sit inside it.
    EXPECT_GT(top, 30);
    EXPECT_LT(bottom, 70);
    // Here 10 - 2 * 5 leaves an inner size of 0.
    EXPECT_THROW(ReportFirstPageToBitmap(10, 10, 5, doc), std::invalid_argument);
}

}  // namespace
}  // namespace kav::foundation
