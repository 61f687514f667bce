/*
 * Exercises the one-line text editor without a window, by checking the page images it renders. The
 * fixture gives the editor a side file in a temporary folder and a preview callback that decodes
 * the PNG it receives into an image. A test sets the area size and modes, calls Show, types
 * through the document and then inspects page counts, returned texts or opaque pixels. Fields
 * changed after Show take effect at the next Refresh, so the tests that resize the area call it
 * before they look at the result.
 */
#include "player/editors/textedit/singleline_editor.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

namespace kav::editors::textedit {
namespace {

// Columns [first, last] that hold an opaque pixel; {-1, -1} for none.
std::pair<int, int> OpaqueColumns(const QImage& page) {
    // Columns are scanned from left to right, so the first hit fixes `first` and each later hit
    // moves `last`. One opaque pixel is enough for a column, hence the break.
    int first = -1, last = -1;
    for (int x = 0; x < page.width(); ++x)
        for (int y = 0; y < page.height(); ++y)
            if (qAlpha(page.pixel(x, y)) != 0) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

// The folder is declared before the editor, so it is created first and removed after the editor is
// gone. The callback writes to `sent` and `last` through the captured pointer.
class SingleLineEditorTest : public ::testing::Test {
  protected:
    SingleLineEditorTest() {
        editor.ed_FileName = dir.filePath("item.orvs").toStdString();
        editor.ed_showwidth = 100;
        editor.ed_showheight = 32;
        editor.preview = [this](const QByteArray& png) {
            ++sent;
            last = QImage::fromData(png, "PNG");
            return true;
        };
    }
    // Inserting through a cursor changes only the document. Refresh then lays the line out again
    // and brings the page count and preview up to date.
    void Type(const QString& text) {
        QTextCursor cursor(&editor.document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
        editor.Refresh();
    }
    QTemporaryDir dir;
    SingleLineEditor editor;
    int sent = 0;
    QImage last;
};

// A started page counts as a whole one: 210 over 100 gives 3, while 200 gives exactly 2. Length 0
// still gives one page. The column is centred across the area: (64 - 40) / 2 = 12.
TEST(SingleLinePages, PagesAreTheLineLengthInPageLengthsRoundedUp) {
    struct Case {
        int64_t length;
        int32_t page;
        int32_t pages;
    };
    for (const Case& c :
         {Case{200, 100, 2}, Case{210, 100, 3}, Case{0, 100, 1}, Case{1, 100, 1}, Case{250, 100, 3}})
        EXPECT_EQ(SingleLinePageCount(c.length, c.page), c.pages) << c.length;
    EXPECT_EQ(VerticalColumnLeft(64, 40), 12);
}

TEST_F(SingleLineEditorTest, EmptyDocumentHasOnePageAndIsSentOnShow) {
    editor.Show("DejaVu Sans");
    EXPECT_EQ(editor.PageCount(), 1);
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(last.size(), QSize(100, 32));
}

TEST_F(SingleLineEditorTest, ExactWidthsCountWholePagesAndAnyRestOneMore) {
    editor.Show("DejaVu Sans");
    Type("MMMMMMMMMMMMMMMMMMMM");
    const int64_t length = editor.TextLength();
    ASSERT_GT(length, 100);
    // With an odd length the halved width would round down and leave one pixel over: 421 / 2 is
    // 210, and 421 needs a third page of 210.
    ASSERT_EQ(length % 2, 0);
    editor.ed_showwidth = static_cast<int32_t>(length / 2);
    editor.Refresh();
    EXPECT_EQ(editor.PageCount(), 2);
    // A length of 420 gives a width of 200 here, so two pages hold 400 and the remaining 20 take a
    // third.
    editor.ed_showwidth = static_cast<int32_t>(length * 10 / 21);  // 2.1 widths
    editor.Refresh();
    EXPECT_EQ(editor.PageCount(), 3);
    EXPECT_EQ(editor.StatusPanel(0), "Page Count=3");
}

// The box text is turned into a valid page number and returned. 0 wraps to the last page, while a
// number past the end or a blank gives 1. Comparing the images proves that the page shown changed,
// not just the text.
TEST_F(SingleLineEditorTest, PageBoxZeroShowsTheLastPageAndTooHighShowsOne) {
    editor.Show("DejaVu Sans");
    Type("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    ASSERT_GE(editor.PageCount(), 3);
    EXPECT_EQ(editor.PageBoxChanged("0"), QString::number(editor.PageCount()));
    const QImage lastPage = editor.LastPage();
    EXPECT_EQ(editor.PageBoxChanged("99"), "1");
    EXPECT_NE(editor.LastPage(), lastPage);
    EXPECT_EQ(editor.PageBoxChanged(" "), "1");
}

TEST_F(SingleLineEditorTest, TheLineIsCentredVerticallyInTheArea) {
    editor.ed_showheight = 64;
    editor.Show("DejaVu Sans");
    Type("HHHH");
    int top = -1, bottom = -1;
    for (int y = 0; y < last.height(); ++y)
        for (int x = 0; x < last.width(); ++x)
            if (qAlpha(last.pixel(x, y)) != 0) {
                if (top < 0) top = y;
                bottom = y;
            }
    ASSERT_GE(top, 0);
    // In 64 rows the last is row 63, so 63 - bottom counts the empty rows below the ink and top
    // counts those above. Ink from row 20 to 43 would leave 20 on both sides.
    EXPECT_LT(std::abs(top - (63 - bottom)), 8) << top << " " << bottom;
}

TEST_F(SingleLineEditorTest, RtfOfThreeParagraphsBecomesOneWhiteLine) {
    const QString rtf = dir.filePath("three.rtf");
    QFile file(rtf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue0;}\\cf1 one\\par two\\par three\\par}");
    file.close();
    // The mode and the source file are set before Show, because Show performs the import.
    editor.ed_editmode = EditMode::Import;
    editor.odFileName = rtf.toStdString();
    editor.Show("DejaVu Sans");
    EXPECT_EQ(editor.document().blockCount(), 1);
    EXPECT_TRUE(editor.document().toPlainText().contains("one"));
    EXPECT_TRUE(editor.document().toPlainText().contains("three"));
    for (auto it = editor.document().begin().begin(); !it.atEnd(); ++it) {
        // Runs of mere spaces draw nothing, so their colour is not checked.
        if (it.fragment().text().trimmed().isEmpty()) continue;
        EXPECT_EQ(it.fragment().charFormat().foreground().color(), QColor(Qt::white));
    }
}

// The line break vanishes without a space in its place. For sizes, 200 is still accepted, while
// 201 and 6 both fall back to 10.
TEST_F(SingleLineEditorTest, PasteDropsLineBreaksAndSizesOutsideTheRangeAreTen) {
    editor.Show("DejaVu Sans");
    QTextCursor cursor(&editor.document());
    EXPECT_TRUE(editor.Paste(cursor, "first\r\nsecond"));
    EXPECT_EQ(editor.document().toPlainText(), "firstsecond");
    cursor.select(QTextCursor::Document);
    EXPECT_EQ(editor.FontSizeConfirm(cursor, "201"), "10");
    EXPECT_EQ(editor.FontSizeConfirm(cursor, "6"), "10");
    EXPECT_EQ(editor.FontSizeConfirm(cursor, "200"), "200");
}

TEST_F(SingleLineEditorTest, VerticalContinuousTextCountsColumnLengthsAndIsCentredAcross) {
    editor.vertical = true;
    editor.ed_stunt = 25;
    editor.ed_showwidth = 64;
    editor.ed_showheight = 256;
    editor.Show("DejaVu Sans");
    Type("MMMMMMMMMMMMMMMMMMMM");
    const int64_t length = editor.TextLength();
    // The length has to be measured first, as the column height is derived from it. A length of
    // 400 gives a height of 160, and 400 / 160 = 2.5 rounds up to 3 pages.
    editor.ed_showheight = static_cast<int32_t>(length * 2 / 5);  // 2.5 column lengths
    editor.Refresh();
    EXPECT_EQ(editor.PageCount(), 3);
    EXPECT_EQ(last.size(), QSize(64, editor.ed_showheight));
    const auto [first, lastColumn] = OpaqueColumns(last);
    const int left = VerticalColumnLeft(64, editor.maxshowheight);
    EXPECT_GE(first, left);
    EXPECT_LT(lastColumn, left + editor.maxshowheight);
    // Page 3 holds the last half column: the lower half of the area is empty.
    editor.PageBoxChanged("3");
    bool lowerEmpty = true;
    // The check starts at three fifths rather than at half, which leaves a margin for the end of
    // the last glyph. At height 160 the text ends near row 80 and the check begins at row 96.
    for (int y = editor.ed_showheight * 3 / 5; y < editor.ed_showheight; ++y)
        for (int x = 0; x < 64; ++x)
            if (qAlpha(editor.LastPage().pixel(x, y)) != 0) lowerEmpty = false;
    EXPECT_TRUE(lowerEmpty);
}

TEST_F(SingleLineEditorTest, VerticalPageTransitionAlignedBottomEndsAtTheColumnsFoot) {
    editor.vertical = true;
    editor.ed_stunt = 3;
    editor.ed_align = 2;
    editor.ed_showwidth = 64;
    editor.ed_showheight = 200;
    editor.Show("DejaVu Sans");
    Type("HI");
    int top = -1, bottom = -1;
    for (int y = 0; y < last.height(); ++y)
        for (int x = 0; x < last.width(); ++x)
            if (qAlpha(last.pixel(x, y)) != 0) {
                if (top < 0) top = y;
                bottom = y;
            }
    ASSERT_GE(top, 0);
    EXPECT_GT(top, 150);  // a short line sits at the foot of the 200-pixel column
    EXPECT_GT(bottom, 190);
}

// The cursor selects just the two characters from 1 to 3, yet all runs must carry the new family,
// so in vertical mode the selection does not limit the font change.
TEST_F(SingleLineEditorTest, VerticalFontAppliesToTheWholeText) {
    editor.vertical = true;
    editor.Show("DejaVu Sans");
    Type("abcdef");
    QTextCursor part(&editor.document());
    part.setPosition(1);
    part.setPosition(3, QTextCursor::KeepAnchor);
    editor.SetFontName(part, "DejaVu Serif");
    for (auto it = editor.document().begin().begin(); !it.atEnd(); ++it)
        EXPECT_EQ(it.fragment().charFormat().fontFamilies().toStringList(), QStringList{"DejaVu Serif"});
}

TEST_F(SingleLineEditorTest, CloseWritesTheSideFileEvenWhenEmpty) {
    editor.Show("DejaVu Sans");
    editor.Close();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(editor.ed_FileName.string())));
}

}  // namespace
}  // namespace kav::editors::textedit
