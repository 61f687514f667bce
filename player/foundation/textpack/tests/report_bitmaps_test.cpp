/*
 * Checks the pictures drawn from rich documents and text files: a first page, a page with a table
 * centred, and a strip with the lines side by side. Solid coloured blocks take the place of text
 * in many cases, so that ink bounds and single pixels can be given exactly. The sizes passed in
 * are outer sizes, and the border comes off both sides before anything is placed.
 */
#include "player/foundation/textpack/report_bitmaps.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextTable>

#include "player/foundation/richtext/rich_layout.h"
#include "player/foundation/textpack/tests/pack_test_util.h"
#include "testing/ink.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

using testing::Block;

// Bounds of what is not black. The ground of these pictures is black and the drawn colours are
// not, so this is the rectangle of the content, empty when nothing was drawn.
QRect Ink(const QImage& image) {
    return kav::testing::InkBounds(image, kav::testing::InkRule::NonBlack);
}

// Border 2 turns 200 x 64 into 196 x 60. Rotations 2 and 3 swap the two sides, 0 and 1 keep them.
TEST(ReportBitmaps, FirstPageSizeFollowsRotation) {
    const std::pair<int32_t, QSize> cases[] = {
        {0, {196, 60}}, {1, {196, 60}}, {2, {60, 196}}, {3, {60, 196}}};
    for (const auto& [rotation, size] : cases) {
        RichDocument doc = testing::PictureParagraphs({{10, 10, Qt::red}});
        EXPECT_EQ(ReportFirstPageToBitmapEx(200, 64, 2, doc, 0, rotation).size(), size) << rotation;
        EXPECT_EQ(TableReportPageToBitmap(200, 64, 2, doc, 0, rotation).size(), size) << rotation;
    }
}

// The 20-high block leaves 40 of 60 rows free: alignment 1 puts half of them above it, 2 puts them
// all above, and 3 draws nothing, written as -1. In 61 rows, half of 41 is cut down to 20.
TEST(ReportBitmaps, FirstPageAlignment) {
    struct Case {
        int32_t innerHeight, alignment, top;
    };
    const Case cases[] = {{60, 0, 0}, {60, 1, 20}, {60, 2, 40}, {61, 1, 20}, {60, 3, -1}};
    for (const Case& c : cases) {
        RichDocument doc = testing::PictureParagraphs({{30, 20, Qt::red}});
        const QImage page = ReportFirstPageToBitmapEx(100, c.innerHeight, 0, doc, c.alignment, 0);
        const QRect ink = Ink(page);
        if (c.top < 0) {
            EXPECT_TRUE(ink.isEmpty());
            continue;
        }
        EXPECT_EQ(ink, QRect(0, c.top, 30, 20)) << c.innerHeight << " " << c.alignment;
    }
}

// Alignment 2 leaves 45 - 40 = 5 rows free at the top, so red takes rows 5 to 24 and green rows 25
// to 44.
TEST(ReportBitmaps, FirstPageShowsOnlyTheFirstPage) {
    RichDocument doc =
        testing::PictureParagraphs({{30, 20, Qt::red}, {30, 20, Qt::green}, {30, 20, Qt::blue}});
    const QImage page = ReportFirstPageToBitmapEx(100, 45, 0, doc, 2, 0);
    // Two lines fit; the page's content (40) sits at the bottom, the third line is not drawn.
    EXPECT_EQ(Ink(page), QRect(0, 5, 30, 40));
    EXPECT_EQ(page.pixel(5, 10), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(5, 30), qRgb(0, 255, 0));
}

TEST(ReportBitmaps, TableCentredByItsWidth) {
    RichDocument doc;
    QTextCursor cursor(&doc.document());
    QTextTableFormat format;
    format.setBorder(1);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setBorderBrush(Qt::white);
    format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 40),
                                      QTextLength(QTextLength::FixedLength, 40),
                                      QTextLength(QTextLength::FixedLength, 40)});
    cursor.insertTable(1, 3, format);
    // The borders add to 3 * 40, so the width is measured. The cells are empty, and the white
    // border is the ink that the checks below find.
    const int32_t T = FormatReportPages(doc, 200, 100).TablesWidth;
    const QImage page = TableReportPageToBitmap(200, 100, 0, doc, 0, 0);
    EXPECT_EQ(Ink(page).left(), (200 - T) / 2);
    EXPECT_EQ(Ink(page).width(), T);
    // A page 10 narrower than the table has no room to centre it in, and the ink starts at column
    // 0.
    const QImage narrow = TableReportPageToBitmap(T - 10, 100, 0, doc, 0, 0);
    EXPECT_EQ(Ink(narrow).left(), 0);
}

// The strip is as long as its lines together, 100 + 150 + 30 = 280, with no rounding up to the
// inner width of 128, and as high as the inner height, 64 - 2 * 2 = 60.
TEST(ReportBitmaps, StripPutsLinesSideBySide) {
    RichDocument doc =
        testing::PictureParagraphs({{100, 20, Qt::red}, {150, 30, Qt::green}, {30, 10, Qt::blue}});
    const QImage strip = ReportToStripBitmap(132, 64, 2, doc, 1, 0);
    ASSERT_EQ(strip.size(), QSize(280, 60));
    EXPECT_EQ(strip.pixel(0, 30), qRgb(255, 0, 0));
    EXPECT_EQ(strip.pixel(99, 30), qRgb(255, 0, 0));
    EXPECT_EQ(strip.pixel(100, 30), qRgb(0, 255, 0));
    EXPECT_EQ(strip.pixel(249, 30), qRgb(0, 255, 0));
    EXPECT_EQ(strip.pixel(250, 30), qRgb(0, 0, 255));
    // Each line centred on its own height.
    EXPECT_EQ(Ink(strip.copy(0, 0, 100, 60)), QRect(0, 20, 100, 20));
    // Half the free rows lie above: (60 - 30) / 2 = 15 for green and (60 - 10) / 2 = 25 for blue.
    EXPECT_EQ(Ink(strip.copy(100, 0, 150, 60)), QRect(0, 15, 150, 30));
    EXPECT_EQ(Ink(strip.copy(250, 0, 30, 60)), QRect(0, 25, 30, 10));
    RichDocument bottom = testing::PictureParagraphs({{100, 20, Qt::red}});
    EXPECT_EQ(Ink(ReportToStripBitmap(132, 64, 2, bottom, 2, 0)), QRect(0, 40, 100, 20));
    EXPECT_EQ(ReportToStripBitmap(132, 64, 2, bottom, 0, 2).height(), 128);  // sideways: inner width
}

TEST(ReportBitmaps, LowLinesEachKeepTheirPlaceInTheStrip) {
    // Two 8-high lines would fit together in the 20-high tallest line; each still follows the one
    // before it along the strip.
    RichDocument doc =
        testing::PictureParagraphs({{100, 20, Qt::red}, {50, 8, Qt::green}, {30, 8, Qt::blue}});
    const QImage strip = ReportToStripBitmap(128, 40, 0, doc, 1, 0);
    ASSERT_EQ(strip.size(), QSize(180, 40));
    // Green takes columns 100 to 149 and blue 150 to 179, so these pixels lie inside them. Blue's
    // top row is (40 - 8) / 2 = 16.
    EXPECT_EQ(strip.pixel(120, 20), qRgb(0, 255, 0));
    EXPECT_EQ(strip.pixel(160, 20), qRgb(0, 0, 255));
    EXPECT_EQ(Ink(strip.copy(150, 0, 30, 40)), QRect(0, 16, 30, 8));
}

// A document without lines has no length, and a null image reports that.
TEST(ReportBitmaps, EmptyDocumentGivesNoStrip) {
    RichDocument doc;
    EXPECT_TRUE(ReportToStripBitmap(100, 40, 0, doc, 1, 0).isNull());
}

// The plain UTF-8 and GBK files carry no byte order mark and have to be told apart by their bytes.
TEST(ReportBitmaps, TextFileStripIsTheSameInEveryEncoding) {
    kav::testing::TempDir dir;
    const QString text = QString::fromUtf8("Hi \xE4\xBD\xA0\xE5\xA5\xBD\r\nnext");
    QByteArray le("\xFF\xFE", 2);
    QByteArray be("\xFE\xFF", 2);
    for (QChar ch : text) {
        // Each UTF-16 unit is split by hand, low byte first in one file and high byte first in the
        // other, after the matching byte order mark.
        le.append(static_cast<char>(ch.unicode() & 0xFF)).append(static_cast<char>(ch.unicode() >> 8));
        be.append(static_cast<char>(ch.unicode() >> 8)).append(static_cast<char>(ch.unicode() & 0xFF));
    }
    const std::pair<const char*, QByteArray> files[] = {
        {"utf8", text.toUtf8()}, {"utf8bom", QByteArray("\xEF\xBB\xBF") + text.toUtf8()}, {"utf16le", le},
        {"utf16be", be},         {"gbk", QByteArray("Hi \xC4\xE3\xBA\xC3\r\nnext")},
    };
    QTextCharFormat style;
    style.setFont(testing::DejaVuFont(16));
    style.setForeground(Qt::white);
    style.setFontStyleStrategy(QFont::NoAntialias);
    QImage first;
    for (const auto& [name, bytes] : files) {
        const auto path = dir.path() / name;
        QFile file(QString::fromStdString(path.string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        RichDocument report;
        const std::optional<QImage> strip = TextFileToStripBitmap(204, 44, 2, path, report, style);
        ASSERT_TRUE(strip.has_value()) << name;
        EXPECT_EQ(strip->height(), 40) << name;
        EXPECT_FALSE(Ink(*strip).isEmpty()) << name;
        // The first strip becomes the reference, and the four others must equal it pixel by pixel.
        if (first.isNull())
            first = *strip;
        else
            EXPECT_TRUE(*strip == first) << name;
    }
    RichDocument untouched = testing::PictureParagraphs({{10, 10, Qt::red}});
    // The HTML taken beforehand shows whether a failed read has altered the report.
    const QString before = untouched.ToHtml();
    EXPECT_FALSE(TextFileToStripBitmap(204, 44, 2, dir.path() / "missing.txt", untouched, style).has_value());
    EXPECT_EQ(untouched.ToHtml(), before);
}

}  // namespace
}  // namespace kav::foundation
