/*
 * Checks text import, the editors' rules for typed sizes and page numbers, and the font charset
 * list. The import tests write small files into a temporary folder, load them into a RichDocument
 * and compare paragraphs, colours or the returned status. The rule and charset tests mostly call
 * plain functions with fixed inputs, though one asks for the charsets of an installed font.
 */
#include "player/editors/textedit/text_import.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringConverter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include "player/editors/textedit/editing_rules.h"
#include "player/editors/textedit/font_charsets.h"
#include "player/foundation/richtext/rich_document.h"

namespace kav::editors::textedit {
namespace {

using kav::foundation::RichDocument;

// EXPECT is used because gtest's ASSERT macros cannot return from a function with a result. The
// QFile closes as it leaves scope, so the bytes are on disk before the importer opens the path.
std::filesystem::path Write(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path.toStdString();
}

QStringList Paragraphs(const RichDocument& doc) {
    QStringList lines;
    for (QTextBlock block = doc.document().begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

// Puts the little-endian byte order mark before the text. The code units are copied in the
// machine's own order, so this holds on little-endian hosts. Each unit takes two bytes, hence size
// times 2.
QByteArray Utf16Le(const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

TEST(TextImport, PlainTextEncodingsGiveTheSameParagraphs) {
    QTemporaryDir dir;
    const QString text = QString::fromUtf8("Grüße\r\n第二行\r\nthird");
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The same text comes as UTF-8 without a mark, UTF-8 with one and UTF-16. The upper-case
    // extension also shows that the case of the file name does not matter.
    const Case cases[] = {
        {"plain.txt", text.toUtf8()},
        {"marked.TXT", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"wide.txt", Utf16Le(text)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RichDocument doc;
        ASSERT_EQ(ImportTextDocument(Write(dir, c.name, c.bytes), doc, QTextCharFormat()),
                  ImportStatus::Done);
        EXPECT_EQ(Paragraphs(doc),
                  (QStringList{QString::fromUtf8("Grüße"), QString::fromUtf8("第二行"), "third"}));
    }
}

TEST(TextImport, RtfIsRecolouredForTheDarkScreen) {
    QTemporaryDir dir;
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"
        "\\cf1 black \\cf2 red\\par}";
    RichDocument doc;
    ASSERT_EQ(ImportTextDocument(Write(dir, "letter.rtf", rtf), doc, QTextCharFormat()), ImportStatus::Done);
    // Both flags start false, so a run that is missing from the imported text fails the test just
    // as a wrong colour does.
    bool sawWhite = false;
    bool sawRed = false;
    for (auto it = doc.document().begin().begin(); !it.atEnd(); ++it) {
        const QColor colour = it.fragment().charFormat().foreground().color();
        if (it.fragment().text().contains("black")) sawWhite = colour == Qt::white;
        if (it.fragment().text().contains("red")) sawRed = colour == QColor(255, 0, 0);
    }
    EXPECT_TRUE(sawWhite);
    EXPECT_TRUE(sawRed);
}

// The first file exists but has an extension without a reader. The second has a known extension
// but cannot be opened, which must give a different status.
TEST(TextImport, OtherExtensionsAreRefused) {
    QTemporaryDir dir;
    RichDocument doc;
    EXPECT_EQ(ImportTextDocument(Write(dir, "x.pdf", "%PDF"), doc, QTextCharFormat()),
              ImportStatus::Unsupported);
    EXPECT_EQ(ImportTextDocument(dir.filePath("missing.txt").toStdString(), doc, QTextCharFormat()),
              ImportStatus::Failed);
}

TEST(EditingRules, FontSizeAndPageBox) {
    struct SizeCase {
        QString text;
        int32_t confirmed;
        int32_t left;
    };
    // Confirming a size and leaving the field follow different rules. "300" is confirmed as 12 but
    // stays 300 on leaving, whereas "abc" is confirmed as 10 and becomes 12 on leaving.
    for (const SizeCase& c : {SizeCase{"300", 12, 300}, SizeCase{"abc", 10, 12}, SizeCase{"6", 12, 6},
                              SizeCase{"24", 24, 24}, SizeCase{"", 10, 12}})
        EXPECT_EQ(std::make_pair(FontSizeConfirmed(c.text), FontSizeLeft(c.text)),
                  std::make_pair(c.confirmed, c.left))
            << c.text.toStdString();
    EXPECT_EQ(NormalisePageBox("7", 2), "1");
    EXPECT_EQ(NormalisePageBox("2", 2), "2");
    EXPECT_EQ(NormalisePageBox(" ", 2), "1");
    // Here 0 gives page 1, unlike the one-line editor's page box, where it gives the last page.
    EXPECT_EQ(NormalisePageBox("0", 2), "1");
}

TEST(EditingRules, TrailingEmptyParagraphsGoButTheFirstStays) {
    QTextDocument doc;
    // This text makes five paragraphs, of which the last three are empty and must go. The second
    // document has three empty ones and keeps one, since a QTextDocument is never without a block.
    doc.setPlainText("one\ntwo\n\n\n");
    TrimTrailingEmptyParagraphs(doc);
    EXPECT_EQ(doc.toPlainText(), "one\ntwo");
    QTextDocument empty;
    empty.setPlainText("\n\n");
    TrimTrailingEmptyParagraphs(empty);
    EXPECT_EQ(empty.blockCount(), 1);
}

}  // namespace
}  // namespace kav::editors::textedit

namespace kav::editors::textedit {
namespace {

TEST(FontCharsets, NamesNumbersAndTheSelectedEntry) {
    EXPECT_EQ(CharsetTable().size(), 19u);
    EXPECT_EQ(CharsetName(134), "GB2312_CHARSET");
    EXPECT_EQ(CharsetName(186), "BALTIC_CHARSET");
    EXPECT_EQ(CharsetName(99), "Unknown charset 99");
    const std::vector<int32_t> offered{0, 161, 204};
    EXPECT_EQ(SelectedCharsetIndex(offered, 204), 2);
    EXPECT_EQ(SelectedCharsetIndex(offered, kDefaultCharset), 0);
    // A charset that is not among those offered selects the first entry, as the default charset
    // does.
    EXPECT_EQ(SelectedCharsetIndex(offered, 134), 0);
    const std::vector<int32_t> dejavu = FontCharsets(QStringLiteral("DejaVu Sans"));
    ASSERT_FALSE(dejavu.empty());
    EXPECT_EQ(dejavu.front(), 0);  // a Latin font offers ANSI first
    // The order wanted is that of the charset table, not of the numbers. The lambda looks up the
    // position of a number, and one missing from the table gets the table's size and so sorts
    // last.
    EXPECT_TRUE(std::is_sorted(dejavu.begin(), dejavu.end(), [](int32_t a, int32_t b) {
        auto at = [](int32_t n) {
            for (size_t i = 0; i < CharsetTable().size(); ++i)
                if (CharsetTable()[i].number == n) return i;
            return CharsetTable().size();
        };
        return at(a) < at(b);
    }));
}

}  // namespace
}  // namespace kav::editors::textedit
