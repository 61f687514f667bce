/*
 * Checks that documents keep their text, formats, pictures and tables through HTML and cloning,
 * and that the style passes change what they should and nothing else. Most tests start from one
 * mixed document, and those that compare appearance lay it out into pages, paint the pages on
 * black and compare pixels. Black therefore means nothing drawn, which is why the fixture uses
 * coloured text and white table borders. Tests that touch files write into a temporary folder of
 * their own. The last test builds its own table, because hidden cell edges are checked as format
 * properties and not as pixels.
 */
#include "player/foundation/richtext/rich_document.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "player/foundation/richtext/rich_layout.h"
#include "player/foundation/richtext/rich_styles.h"
#include "player/foundation/richtext/tests/test_fonts.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

// A document with coloured, bold and italic runs, a centred paragraph, a picture and a table.
RichDocument MixedDocument() {
    RichDocument doc;
    QTextCharFormat red;
    red.setFont(testing::DejaVuFont(18));
    red.setForeground(QColor(255, 0, 0));
    QTextCharFormat bold = red;
    // Starts from the red format, so the bold run keeps the same font and size and differs only in
    // weight and colour.
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(0, 255, 0));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    doc.AddParagraph("Red text that wraps over more than one line", red, QTextBlockFormat());
    doc.AddParagraph("bold centre", bold, centred);
    QTextCursor cursor(&doc.document());
    cursor.movePosition(QTextCursor::End);
    QImage picture(24, 12, QImage::Format_ARGB32);
    picture.fill(QColor(0, 0, 255));
    RichDocument::InsertImage(cursor, picture);
    QTextTableFormat table;
    table.setBorder(1);
    // White borders show on the black pages, and they are already the colour a mask has where it
    // draws.
    table.setBorderBrush(Qt::white);
    QTextTable* t = cursor.insertTable(2, 2, table);
    t->cellAt(0, 0).firstCursorPosition().insertText("cell", red);
    return doc;
}

// Stacks all pages into one image, page p filling the rows from p * height up to (p + 1) * height.
// The image height thus records the page count: three pages of 40 give 120 rows, and documents
// that break differently already differ in size.
QImage RenderPages(RichDocument& doc, int width, int height) {
    const RichLayout layout = FormatReportPages(doc, width, height);
    QImage all(width, height * static_cast<int>(layout.pages.size()), QImage::Format_RGB32);
    all.fill(Qt::black);
    QPainter painter(&all);
    for (size_t p = 0; p < layout.pages.size(); ++p)
        DrawPage(doc, layout, p, painter, QPoint(0, static_cast<int>(p) * height), height);
    return all;
}

TEST(RichDocument, SavedHtmlReloadsToTheSamePages) {
    testing::DejaVuSans();
    kav::testing::TempDir dir;
    RichDocument doc = MixedDocument();
    SetNonAntialiased(doc);
    // The small page forces several page breaks, so the comparison covers where pages break as
    // well as how the text looks.
    const QImage before = RenderPages(doc, 160, 40);
    const auto path = dir.path() / "doc.orvf";
    doc.SaveHtmlFile(path);

    RichDocument reloaded;
    ASSERT_TRUE(reloaded.LoadHtmlFile(path));
    // Applied to the reloaded document as to the first, so both are drawn under the same rule and
    // can be compared pixel for pixel.
    SetNonAntialiased(reloaded);
    const QImage after = RenderPages(reloaded, 160, 40);
    ASSERT_EQ(before.size(), after.size());
    EXPECT_GT(before.height(), 40);  // more than one page
    EXPECT_TRUE(before == after);

    // An edit after reloading shows in the next save.
    QTextCursor cursor(&reloaded.document());
    // A new cursor stands at position 0, so the letter lands before "Red" and the saved text
    // starts with "XRed".
    cursor.insertText("X");
    reloaded.SaveHtmlFile(path);
    RichDocument edited;
    ASSERT_TRUE(edited.LoadHtmlFile(path));
    EXPECT_TRUE(edited.document().toPlainText().startsWith("XRed"));
}

TEST(RichDocument, PictureSurvivesHtml) {
    RichDocument doc = MixedDocument();
    RichDocument copy;
    copy.SetHtml(doc.ToHtml());
    const QImage page = RenderPages(copy, 300, 200);
    bool blue = false;
    // Text is red or green and borders are white, so a pure blue pixel can come only from the
    // picture. The search stops at the first one.
    for (int y = 0; y < page.height() && !blue; ++y)
        for (int x = 0; x < page.width() && !blue; ++x)
            blue = page.pixel(x, y) == qRgb(0, 0, 255);
    EXPECT_TRUE(blue);
}

TEST(RichDocument, MissingOrForeignFileGivesEmptyDocument) {
    kav::testing::TempDir dir;
    // The length 22 covers the whole literal: 7 characters up to the newline, 2 control bytes and
    // 13 for the rest.
    kav::testing::WriteFileText(dir.path() / "binary.orvf", std::string("-8 1 0\n\x01\x02 old document", 22));
    for (const char* name : {"none.orvf", "binary.orvf"}) {
        // Starts with content, so the check for emptiness shows that a failed load clears what was
        // there before.
        RichDocument doc = MixedDocument();
        EXPECT_FALSE(doc.LoadHtmlFile(dir.path() / name)) << name;
        EXPECT_TRUE(doc.IsEmpty()) << name;
    }
}

TEST(RichDocument, CloneIsIndependent) {
    RichDocument doc = MixedDocument();
    doc.setPageColor(Qt::darkRed);
    RichDocument copy = doc.Clone();
    EXPECT_EQ(copy.pageColor(), QColor(Qt::darkRed));
    EXPECT_EQ(copy.document().toPlainText(), doc.document().toPlainText());
    // Editing the copy must leave the source alone; if both shared one text, the two would still
    // compare equal.
    QTextCursor(&copy.document()).insertText("changed");
    EXPECT_NE(copy.document().toPlainText(), doc.document().toPlainText());
}

TEST(RichStyles, MaskCoversExactlyTheTextPixels) {
    RichDocument colour = MixedDocument();
    // Cloned before any style is changed, so both copies have the same text and fonts and break
    // into the same pages.
    RichDocument mask = colour.Clone();
    SetNonAntialiased(colour);
    SetNonAntialiased(mask);
    PrepareTextMaskStyles(colour, mask);
    const QImage c = RenderPages(colour, 200, 300);
    const QImage m = RenderPages(mask, 200, 300);
    ASSERT_EQ(c.size(), m.size());
    int ink = 0;
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            const QRgb mp = m.pixel(x, y);
            // The mask is pure black or pure white: no intermediate edges.
            ASSERT_TRUE(mp == qRgb(0, 0, 0) || mp == qRgb(255, 255, 255)) << x << "," << y;
            // Pixels read from this image carry full alpha, so it is cut off before the test for
            // black.
            const bool colourInk = (c.pixel(x, y) & 0xFFFFFF) != 0;
            EXPECT_EQ(colourInk, mp == qRgb(255, 255, 255)) << x << "," << y;
            ink += colourInk;
        }
    }
    // Two blank pages would also match everywhere; this makes sure that something was drawn.
    EXPECT_GT(ink, 200);
}

TEST(RichStyles, WhitenDarkTextKeepsColours) {
    RichDocument doc;
    QTextCharFormat plain;
    plain.setFont(testing::DejaVuFont(12));
    QTextCharFormat black = plain;
    black.setForeground(Qt::black);
    QTextCharFormat green = plain;
    green.setForeground(QColor(0, 200, 0));
    doc.AddParagraph("plain", plain, QTextBlockFormat());
    doc.AddParagraph("black", black, QTextBlockFormat());
    doc.AddParagraph("green", green, QTextBlockFormat());
    WhitenDarkTextStyles(doc);
    // Indexed by paragraph, so the document must hold no more than these three. Text without a
    // colour and black text turn white, green stays.
    const QRgb expected[] = {qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(0, 200, 0)};
    int i = 0;
    for (QTextBlock block = doc.document().begin(); block.isValid(); block = block.next(), ++i)
        EXPECT_EQ(block.begin().fragment().charFormat().foreground().color().rgb(), expected[i]) << i;
}

// A paragraph of thousands of runs is changed in one edit of the document, laid out once after it:
// laid out after every run, it cost the square of its runs.
TEST(RichStyles, ChangingEveryRunIsOneEditOfTheDocument) {
    RichDocument doc;
    QTextCursor cursor(&doc.document());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    // Neighbours alternate between bold and italic because Qt joins adjacent text of equal format
    // into one run; with a single format there would be one run and not 4000.
    for (int i = 0; i < 4000; ++i)
        cursor.insertText("x", i % 2 == 0 ? bold : italic);
    doc.document().documentLayout();  // laid out, as a document that is shown or paged is
    int changes = 0;
    QObject::connect(&doc.document(), &QTextDocument::contentsChange, [&](int, int, int) { ++changes; });
    WhitenDarkTextStyles(doc);
    SetNonAntialiased(doc);
    // Two style passes may report one change each. A pass that edited the document run by run
    // would report thousands.
    EXPECT_LE(changes, 2);
    int runs = 0;
    for (auto it = doc.document().begin().begin(); !it.atEnd(); ++it, ++runs) {
        EXPECT_EQ(it.fragment().charFormat().foreground().color().rgb(), qRgb(255, 255, 255));
        EXPECT_EQ(it.fragment().charFormat().fontStyleStrategy() & QFont::NoAntialias, QFont::NoAntialias);
    }
    // Still 4000 runs, so the passes kept bold and italic apart; had they replaced the formats,
    // neighbours would have become equal and joined.
    EXPECT_EQ(runs, 4000);
}

}  // namespace
}  // namespace kav::foundation

namespace kav::foundation {
namespace {

// Qt's HTML reader drops "border-*-style:none" of table cells; the document restores it, so a
// hidden grid edge stays hidden through the side file, also next to a merged cell.
TEST(RichDocument, HiddenCellEdgesSurviveHtml) {
    RichDocument doc;
    QTextCursor cursor(&doc.document());
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderCollapse(true);
    QTextTable* table = cursor.insertTable(2, 3, format);
    // The merged cell covers columns 0 and 1 of row 0, so the cell at column 2 is only the second
    // one in its row. Restoring edges by counting cells instead of columns would miss it.
    table->mergeCells(0, 0, 1, 2);
    // Starts from the cell's present format because setFormat replaces the whole of it. The solid
    // top edge is set as well, to show that a visible style comes back next to a hidden one.
    auto hide = [&](int row, int column, bool left, bool bottom) {
        QTextTableCell cell = table->cellAt(row, column);
        QTextTableCellFormat f = cell.format().toTableCellFormat();
        if (left) f.setLeftBorderStyle(QTextFrameFormat::BorderStyle_None);
        if (bottom) f.setBottomBorderStyle(QTextFrameFormat::BorderStyle_None);
        f.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        cell.setFormat(f);
    };
    hide(0, 2, true, false);
    hide(1, 1, false, true);
    kav::testing::TempDir dir;
    doc.SaveHtmlFile(dir.path() / "t.orvg");
    RichDocument loaded;
    ASSERT_TRUE(loaded.LoadHtmlFile(dir.path() / "t.orvg"));
    QTextCursor at(&loaded.document());
    // The table is preceded by an empty paragraph, so one block further on the cursor is in the
    // first cell.
    at.movePosition(QTextCursor::NextBlock);
    QTextTable* back = at.currentTable();
    ASSERT_NE(back, nullptr);
    auto style = [&](int row, int column, QTextFormat::Property p) {
        return back->cellAt(row, column).format().intProperty(p);
    };
    EXPECT_EQ(style(0, 2, QTextFormat::TableCellLeftBorderStyle), QTextFrameFormat::BorderStyle_None);
    // The style "none" has the value 0, which intProperty also gives for a property that is not
    // set. Only hasProperty tells a restored edge from a lost one.
    EXPECT_TRUE(back->cellAt(0, 2).format().hasProperty(QTextFormat::TableCellLeftBorderStyle));
    EXPECT_TRUE(back->cellAt(1, 1).format().hasProperty(QTextFormat::TableCellBottomBorderStyle));
    // Cells whose edges were not hidden must not gain the property, neither the left neighbour nor
    // the merged cell.
    EXPECT_FALSE(back->cellAt(1, 0).format().hasProperty(QTextFormat::TableCellBottomBorderStyle));
    EXPECT_FALSE(back->cellAt(0, 0).format().hasProperty(QTextFormat::TableCellLeftBorderStyle));
    EXPECT_EQ(style(1, 1, QTextFormat::TableCellTopBorderStyle), QTextFrameFormat::BorderStyle_Solid);
    // A clone keeps them too.
    RichDocument copy = loaded.Clone();
    QTextCursor c2(&copy.document());
    c2.movePosition(QTextCursor::NextBlock);
    ASSERT_NE(c2.currentTable(), nullptr);
    EXPECT_TRUE(c2.currentTable()->cellAt(0, 2).format().hasProperty(QTextFormat::TableCellLeftBorderStyle));
}

}  // namespace
}  // namespace kav::foundation
