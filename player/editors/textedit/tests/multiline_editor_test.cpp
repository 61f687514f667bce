/*
 * Drives the multi-line editor without widgets, from showing a document through editing to closing
 * it. The fixture replaces the preview with a function that collects the PNG data, so tests can
 * count and compare the pages sent. Edits go through a QTextCursor straight into the editor's
 * document, and Refresh is called where a test needs the status or pages brought up to date. Files
 * live in a temporary directory made anew for each test.
 */
#include "player/editors/textedit/multiline_editor.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

namespace kav::editors::textedit {
namespace {

class MultiLineEditorTest : public ::testing::Test {
  protected:
    MultiLineEditorTest() {
        editor.ed_FileName = dir.filePath("item.orvf").toStdString();
        editor.ed_showwidth = 64;
        editor.ed_showheight = 32;
        editor.preview = [this](const QByteArray& png) {
            sent.push_back(png);
            return true;
        };
    }
    QTemporaryDir dir;
    MultiLineEditor editor;
    std::vector<QByteArray> sent;
};

// An empty document still counts as one page and is sent exactly once, at the size of the area.
TEST_F(MultiLineEditorTest, ShowingANewDocumentSendsPageOne) {
    editor.Show("DejaVu Sans");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(QImage::fromData(sent[0], "PNG").size(), QSize(64, 32));
    EXPECT_EQ(editor.StatusPanel(0), "Page Count=1");
}

TEST_F(MultiLineEditorTest, TypingRefreshesAndCloseWritesWithoutTrailingParagraphs) {
    editor.Show("DejaVu Sans");
    QTextCursor cursor(&editor.document());
    cursor.insertText("first");
    cursor.insertBlock();
    cursor.insertText("second");
    cursor.insertBlock();
    cursor.insertBlock();
    editor.Refresh();
    // 5 letters, 6 letters and three paragraph breaks make 14; the trailing breaks count here
    // although the saved text drops them.
    EXPECT_EQ(editor.StatusPanel(1), "Char Count=14");
    editor.Close();
    kav::foundation::RichDocument saved;
    ASSERT_TRUE(saved.LoadHtmlFile(editor.ed_FileName));
    EXPECT_EQ(saved.document().toPlainText(), "first\nsecond");

    // An unchanged document is written again on close.
    QFile::remove(QString::fromStdString(editor.ed_FileName.string()));
    // The file is removed first, so its presence afterwards proves that this second close wrote
    // it.
    editor.Close();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(editor.ed_FileName.string())));
}

// The same text takes two paths: confirming "300" falls back to 12, while leaving the box applies
// 300 unchanged. The selection covers the whole text, so the cursor's format shows what was
// applied.
TEST_F(MultiLineEditorTest, SizeBoxEnterAppliesTwelveForThreeHundredAndLeavingApplies300) {
    editor.Show("DejaVu Sans");
    QTextCursor cursor(&editor.document());
    cursor.insertText("abc");
    cursor.select(QTextCursor::Document);
    EXPECT_EQ(editor.FontSizeConfirm(cursor, "300"), "12");
    EXPECT_EQ(cursor.charFormat().fontPointSize(), 12);
    editor.FontSizeLeave(cursor, "300");
    EXPECT_EQ(cursor.charFormat().fontPointSize(), 300);
}

TEST_F(MultiLineEditorTest, PageBoxBeyondTheCountShowsOne) {
    editor.Show("DejaVu Sans");
    QTextCursor cursor(&editor.document());
    cursor.insertText("one");
    cursor.insertBlock();
    cursor.insertText("two");
    cursor.insertBlock();
    cursor.insertText("three");
    editor.ed_showheight = 20;  // room for about one line: several pages
    editor.Refresh();
    ASSERT_GE(editor.PageCount(), 2);
    // Dropping the earlier pages makes the first entry the one sent for "7", which is page 1, so
    // the last comparison sets page 1 against page 2.
    sent.clear();
    EXPECT_EQ(editor.PageBoxChanged("7"), "1");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(editor.PageBoxChanged("2"), "2");
    EXPECT_NE(sent.back(), sent.front());  // page 2 differs from page 1
}

// Import is checked with a text ending in a line break: "a\nb\n" must give two paragraphs, without
// an empty third.
TEST_F(MultiLineEditorTest, OpenModeReadsTheSideFileAndImportModeReadsText) {
    {
        // The inner scope ends this editor before the next one opens the same path, so "kept" can
        // only come from the file.
        MultiLineEditor first;
        first.ed_FileName = editor.ed_FileName;
        first.Show("DejaVu Sans");
        QTextCursor(&first.document()).insertText("kept");
        first.Close();
    }
    editor.ed_editmode = EditMode::Open;
    editor.Show("DejaVu Sans");
    EXPECT_EQ(editor.document().toPlainText(), "kept");

    const QString text = dir.filePath("in.txt");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a\nb\n");
    // Closing flushes the written text to disk before the importer reads it.
    file.close();
    MultiLineEditor importer;
    importer.ed_FileName = dir.filePath("other.orvf").toStdString();
    importer.ed_editmode = EditMode::Import;
    importer.odFileName = text.toStdString();
    importer.Show("DejaVu Sans");
    EXPECT_EQ(importer.document().blockCount(), 2);
    EXPECT_EQ(importer.document().toPlainText(), "a\nb");
}

TEST_F(MultiLineEditorTest, PasteFromOtherProgramsIsPlainAndBlankIsIgnored) {
    editor.Show("DejaVu Sans");
    QTextCursor cursor(&editor.document());
    // The blank text must leave no trace, since the later check expects the document to hold
    // "pasted" and nothing else.
    EXPECT_FALSE(editor.Paste(cursor, "  \n "));
    EXPECT_TRUE(editor.Paste(cursor, "pasted"));
    EXPECT_EQ(editor.document().toPlainText(), "pasted");
}

TEST_F(MultiLineEditorTest, ColourAndSpacingMessages) {
    editor.Show("DejaVu Sans");
    QTextCursor cursor(&editor.document());
    cursor.insertText("abc");
    cursor.select(QTextCursor::Document);
    // The colour travels as a signed 32-bit number with alpha included, so opaque black,
    // 0xFF000000, arrives as a negative value. Black text is expected to get a white background.
    editor.OnSpacingValue(cursor, SpacingKind::TextColour, static_cast<int32_t>(QColor(Qt::black).rgb()));
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(Qt::black));
    EXPECT_EQ(cursor.charFormat().background().color(), QColor(Qt::white));
    editor.OnSpacingValue(cursor, SpacingKind::Line, 6);
    EXPECT_EQ(cursor.blockFormat().lineHeight(), 6);
    // While this flag is set a spacing message changes nothing: the 9 is dropped and the stored
    // spacing stays 6.
    editor.IgnoreChanges = true;
    editor.OnSpacingValue(cursor, SpacingKind::Line, 9);
    EXPECT_EQ(editor.linespacingpo, 6);
}

}  // namespace
}  // namespace kav::editors::textedit
