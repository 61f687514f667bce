/*
 * Checks how documents are cut into pages and pieces, how wide and high those are, and where a
 * page is painted. Expected values are mostly derived from a first layout or from font metrics, so
 * the tests do not fix the pixel height of a line. Drawing is checked by painting white on black
 * and taking the bounds of whatever is not black. The last tests cover characters stood upright
 * for vertical text, whose pictures must take part in the line like other characters.
 */
#include "player/foundation/richtext/rich_layout.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <vector>

#include "player/foundation/richtext/rich_document.h"
#include "player/foundation/richtext/rich_styles.h"
#include "player/foundation/richtext/tests/test_fonts.h"
#include "testing/ink.h"

namespace kav::foundation {
namespace {

// White by default, so the text counts as ink on the black canvases.
QTextCharFormat Chars(int pixelSize, QColor colour = Qt::white) {
    QTextCharFormat format;
    format.setFont(testing::DejaVuFont(pixelSize));
    format.setForeground(colour);
    return format;
}

// One paragraph for each string, all in the same font, so every line has the same height and page
// positions can be given in whole lines.
RichDocument Paragraphs(const std::vector<QString>& texts, int pixelSize = 16) {
    RichDocument doc;
    for (const QString& text : texts)
        doc.AddParagraph(text, Chars(pixelSize), QTextBlockFormat());
    return doc;
}

QRect Ink(const QImage& image) {
    return kav::testing::InkBounds(image, kav::testing::InkRule::NonBlack);
}

TEST(RichLayout, BreaksIntoPagesAtLines) {
    RichDocument doc = Paragraphs({"one", "two", "three", "four", "five"});
    // The tall page never breaks, so this layout gives the line height from which the cases below
    // are built.
    const RichLayout tall = FormatReportPages(doc, 200, kOneTallPage);
    ASSERT_EQ(tall.DrawItems.size(), 5u);
    const int32_t lh = tall.DrawItems[0].height;
    ASSERT_GT(lh, 10);
    EXPECT_EQ(tall.DocumentHeight, 5 * lh);
    EXPECT_EQ(tall.EndAt, tall.DocumentHeight);
    ASSERT_EQ(tall.pages.size(), 1u);
    EXPECT_EQ(tall.pages[0].contentHeight, 5 * lh);

    struct Case {
        int32_t maxHeight;
        std::vector<int32_t> tops;      // in lines
        std::vector<int32_t> contents;  // in lines
        std::vector<int32_t> firstPiece;
    };
    const Case cases[] = {
        {2 * lh, {0, 2, 4}, {2, 2, 1}, {0, 2, 4}},
        {2 * lh + 1, {0, 2, 4}, {2, 2, 1}, {0, 2, 4}},
        {2 * lh - 1, {0, 1, 2, 3, 4}, {1, 1, 1, 1, 1}, {0, 1, 2, 3, 4}},
        {5 * lh, {0}, {5}, {0}},
    };
    for (const Case& c : cases) {
        const RichLayout layout = FormatReportPages(doc, 200, c.maxHeight);
        // Must stop the test on a mismatch, since the loop below indexes the pages by the expected
        // count.
        ASSERT_EQ(layout.pages.size(), c.tops.size()) << c.maxHeight;
        for (size_t i = 0; i < c.tops.size(); ++i) {
            EXPECT_EQ(layout.pages[i].StartY, c.tops[i] * lh) << c.maxHeight << " page " << i;
            EXPECT_EQ(layout.pages[i].StartY2, c.tops[i] * lh);
            EXPECT_EQ(layout.pages[i].contentHeight, c.contents[i] * lh);
            // Each paragraph is one line and one piece here, so the first piece of a page has the
            // same number as its first line.
            EXPECT_EQ(layout.pages[i].StartDrawItemNo, c.firstPiece[i]);
        }
    }
}

TEST(RichLayout, PiecesOfOneLineParagraphs) {
    const QFontMetrics metrics(testing::DejaVuFont(16));
    RichDocument doc = Paragraphs({"a long first paragraph", "second", "x"});
    SetParagraphsNoWrap(doc);
    const RichLayout layout = FormatReportPages(doc, 50, kOneTallPage);
    ASSERT_EQ(layout.DrawItems.size(), 3u);  // each paragraph one line despite the narrow page
    const char* texts[] = {"a long first paragraph", "second", "x"};
    int64_t total = 0;
    for (size_t i = 0; i < 3; ++i) {
        const int advance = metrics.horizontalAdvance(QString::fromLatin1(texts[i]));
        // One pixel of tolerance allows for rounding between the layout's width and the font's
        // advance.
        EXPECT_NEAR(layout.DrawItems[i].width, advance, 1) << texts[i];
        EXPECT_EQ(layout.DrawItems[i].left, 0);
        total += layout.DrawItems[i].width;
    }
    EXPECT_EQ(layout.TotalPieceWidth(), total);
    EXPECT_EQ(layout.TallestPiece(), layout.DrawItems[0].height);
    // Pages as high as the tallest piece hold one paragraph each, so the width before a page is
    // the sum of the earlier paragraphs: 0, then the first, then the first two.
    const RichLayout paged = FormatReportPages(doc, 400, layout.TallestPiece());
    ASSERT_EQ(paged.pages.size(), 3u);
    EXPECT_EQ(paged.PieceWidthBefore(0), 0);
    EXPECT_EQ(paged.PieceWidthBefore(1), layout.DrawItems[0].width);
    EXPECT_EQ(paged.PieceWidthBefore(2), layout.DrawItems[0].width + layout.DrawItems[1].width);
}

TEST(RichLayout, EmptyDocumentHasOnePageAndNoPieces) {
    RichDocument doc;
    const RichLayout layout = FormatReportPages(doc, 100, 50);
    EXPECT_TRUE(layout.DrawItems.empty());
    // Even without content there is a page, so page 0 can be asked for; the tallest piece is then
    // 0.
    EXPECT_EQ(layout.pages.size(), 1u);
    EXPECT_EQ(layout.TallestPiece(), 0);
}

TEST(RichLayout, AlignedTopTruncatesTowardZero) {
    struct Case {
        int32_t alignment, slot, content;
        std::optional<int32_t> top;
    };
    // Alignment 0 puts the content at the top, 1 in the middle and 2 at the bottom; 3 has no
    // position. Halves are cut toward zero: 61 - 20 = 41 gives 20, and 20 - 41 = -21 gives -10,
    // where rounding down would give -11. Content larger than its slot gets a negative top.
    const Case cases[] = {{0, 60, 20, 0},   {1, 60, 20, 20},  {2, 60, 20, 40},          {1, 61, 20, 20},
                          {1, 20, 41, -10}, {1, 20, 42, -11}, {3, 60, 20, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(AlignedTop(c.alignment, c.slot, c.content), c.top) << c.alignment << " " << c.slot;
}

TEST(RichLayout, DrawPageShowsOnlyThatPageAtItsPlace) {
    RichDocument doc = Paragraphs({"AAAA", "BBBB", "CCCC"});
    SetNonAntialiased(doc);
    const RichLayout probe = FormatReportPages(doc, 200, kOneTallPage);
    const int32_t lh = probe.DrawItems[0].height;
    const RichLayout layout = FormatReportPages(doc, 200, lh);
    ASSERT_EQ(layout.pages.size(), 3u);
    for (size_t page = 0; page < 3; ++page) {
        // Three lines high with the page drawn in the middle one, so neighbouring pages that leak
        // in show up as ink above or below.
        QImage canvas(200, 3 * lh, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        QPainter painter(&canvas);
        // Page n starts n lines down the document, yet each must land at the same target. The left
        // offset of 10 checks that the horizontal position is honoured too.
        DrawPage(doc, layout, page, painter, QPoint(10, lh), lh);
        painter.end();
        const QRect ink = Ink(canvas);
        ASSERT_FALSE(ink.isEmpty()) << page;
        EXPECT_GE(ink.top(), lh) << page;
        EXPECT_LT(ink.bottom(), 2 * lh) << page;
        EXPECT_GE(ink.left(), 10) << page;
    }
}

TEST(RichLayout, TableWidthIsItsLaidOutWidth) {
    RichDocument doc;
    QTextCursor cursor(&doc.document());
    QTextTableFormat format;
    format.setBorder(1);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setBorderBrush(Qt::white);
    // Three columns of 40 make 120. With no spacing or padding only the borders add to that, hence
    // the range from 121 to 129.
    format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 40),
                                      QTextLength(QTextLength::FixedLength, 40),
                                      QTextLength(QTextLength::FixedLength, 40)});
    cursor.insertTable(1, 3, format);
    const RichLayout layout = FormatReportPages(doc, 200, 100);
    ASSERT_GT(layout.TablesWidth, 120);
    EXPECT_LT(layout.TablesWidth, 130);
    QImage canvas(200, 100, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    DrawPage(doc, layout, 0, painter, QPoint(0, 0), 100);
    painter.end();
    const QRect ink = Ink(canvas);
    EXPECT_EQ(ink.left(), 0);
    // The cells are empty and only the white borders are drawn, so the ink spans the table from
    // edge to edge and must equal the reported width.
    EXPECT_EQ(ink.width(), layout.TablesWidth);
}

}  // namespace
}  // namespace kav::foundation

namespace kav::foundation {
namespace {

TEST(RichStyles, VerticalVariantsStandCjkUpright) {
    // Split in two because a hex escape takes in all hex digits that follow: joined, the letter c
    // would be read as part of the byte before it.
    const QString text = QString::fromUtf8(
        "ab\xE4\xB8\xAD"
        "c\xE3\x81\x82");  // "ab中cあ"
    RichDocument doc;
    QTextCharFormat format;
    format.setFont(testing::DejaVuFont(16));
    format.setForeground(Qt::white);
    doc.AddParagraph(text, format, QTextBlockFormat());
    SetVerticalFontVariants(doc);
    // Each upright character becomes one picture, which plain text shows as an object replacement
    // character; a, b and c stay text.
    EXPECT_EQ(doc.document().toPlainText(), QStringLiteral("ab") + QChar(QChar::ObjectReplacementCharacter) +
                                                QStringLiteral("c") +
                                                QChar(QChar::ObjectReplacementCharacter));
    const QFontMetrics metrics(testing::DejaVuFont(16));
    int images = 0;
    for (auto it = doc.document().begin().begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        if (!f.isImageFormat()) continue;
        ++images;
        // Turned a quarter: as wide as the line is high, as high as the glyph's advance.
        EXPECT_EQ(f.toImageFormat().width(), metrics.height());
        // Pictures come in text order, so the first belongs to the ideograph and the second to the
        // kana.
        const QString glyph =
            images == 1 ? QString::fromUtf8("\xE4\xB8\xAD") : QString::fromUtf8("\xE3\x81\x82");
        EXPECT_EQ(f.toImageFormat().height(), metrics.horizontalAdvance(glyph));
    }
    EXPECT_EQ(images, 2);
    SetParagraphsNoWrap(doc);
    const RichLayout layout = FormatReportPages(doc, 400, kOneTallPage);
    ASSERT_EQ(layout.DrawItems.size(), 1u);
    // Along the line each turned picture takes one line height, so the width is the advance of
    // "abc" plus two line heights.
    EXPECT_NEAR(layout.DrawItems[0].width, metrics.horizontalAdvance("abc") + 2 * metrics.height(), 2);
}

TEST(RichStyles, UprightCharacters) {
    // Covers both sides of the rule: a full-width A stands upright while a plain one does not, an
    // accented Latin letter stays along the line, and an ideograph beyond U+FFFF, which needs two
    // QChars, is recognised as one character.
    const std::pair<char32_t, bool> cases[] = {{U'a', false},         {U'1', false},     {U'\u4E2D', true},
                                               {U'\u3042', true},     {U'\uAC00', true}, {U'\uFF21', true},
                                               {U'\U00020000', true}, {U'\u00E9', false}};
    for (const auto& [ch, upright] : cases)
        EXPECT_EQ(StandsUprightInVerticalText(ch), upright) << static_cast<uint32_t>(ch);
}

}  // namespace
}  // namespace kav::foundation
