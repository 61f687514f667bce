#include "player/foundation/import/rtf_reader.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>

#include "player/foundation/richtext/rich_document.h"

namespace kav::foundation {
namespace {

QTextCharFormat FormatOf(const RichDocument& doc, const QString& text) {
    for (QTextBlock block = doc.document().begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text)) return it.fragment().charFormat();
    ADD_FAILURE() << "no run with " << text.toStdString();
    return {};
}

TEST(RtfReader, ReadsTextAndParagraphs) {
    struct Case {
        const char* rtf;
        QString text;  // plain text: paragraphs and line breaks as "\n"
        int paragraphs = 1;
    };
    const Case cases[] = {
        {R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 Hello\par World})", "Hello\nWorld", 2},
        {R"({\rtf1 a\line b\tab c})", "a\nb\tc", 1},
        {R"({\rtf1 caf\'e9})", QString::fromUtf8("caf\xC3\xA9")},
        {R"({\rtf1\ansi\ansicpg936 \'c4\'e3\'ba\'c3})", QString::fromUtf8("\xE4\xBD\xA0\xE5\xA5\xBD")},
        {R"({\rtf1\uc1 \u20320?\u22909?!})", QString::fromUtf8("\xE4\xBD\xA0\xE5\xA5\xBD!")},
        {R"({\rtf1 {\*\generator Writer;}{\info{\title T}}{\pict\pngblip 0011}x\{y\}\\})", "x{y}\\"},
        {R"({\rtf1{\header head}body})", "body"},
    };
    for (const Case& c : cases) {
        RichDocument doc;
        ASSERT_TRUE(ReadRtf(QByteArray(c.rtf), doc)) << c.rtf;
        EXPECT_EQ(doc.document().toPlainText(), c.text) << c.rtf;
        EXPECT_EQ(doc.document().blockCount(), c.paragraphs) << c.rtf;
    }
}

TEST(RtfReader, ReadsCharacterAndParagraphFormats) {
    RichDocument doc;
    ASSERT_TRUE(ReadRtf(
        QByteArray(
            R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Courier New;}}{\colortbl;\red255\green0\blue0;\red0\green0\blue255;})"
            R"(\pard\qc\f1\fs40 {\b bold}{\i italic}{\ul under}\cf1 red\cf0 auto\highlight2 marked\par)"
            R"(\pard\qr right})"),
        doc));
    EXPECT_EQ(FormatOf(doc, "bold").fontWeight(), QFont::Bold);
    EXPECT_NE(FormatOf(doc, "italic").fontWeight(), QFont::Bold);
    EXPECT_TRUE(FormatOf(doc, "italic").fontItalic());
    EXPECT_TRUE(FormatOf(doc, "under").fontUnderline());
    EXPECT_FALSE(FormatOf(doc, "red").fontUnderline());
    EXPECT_EQ(FormatOf(doc, "red").foreground().color(), QColor(255, 0, 0));
    EXPECT_FALSE(FormatOf(doc, "auto").hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(FormatOf(doc, "marked").background().color(), QColor(0, 0, 255));
    EXPECT_EQ(FormatOf(doc, "bold").fontPointSize(), 20);
    EXPECT_EQ(FormatOf(doc, "bold").fontFamilies().toStringList(), QStringList{"Courier New"});
    EXPECT_EQ(doc.document().begin().blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(doc.document().begin().next().blockFormat().alignment(), Qt::AlignRight);
}

// A parameter past the int range is ignored with its control word rather than wrapped round: the
// size of "b" would otherwise come out as 10 points.
TEST(RtfReader, ParameterOutOfRangeChangesNothing) {
    RichDocument doc;
    ASSERT_TRUE(ReadRtf(QByteArray(R"({\rtf1\fs40 a\fs4294967316 b\t3333333333\fs-99999999999 c})"), doc));
    EXPECT_EQ(FormatOf(doc, "b").fontPointSize(), 20);
    EXPECT_EQ(FormatOf(doc, "c").fontPointSize(), 20);
    EXPECT_EQ(doc.document().toPlainText().toStdString(), "abc");
}

std::string NestedBold(int depth, bool closed = true) {
    std::string rtf = "{\\rtf1 ";
    for (int i = 1; i < depth; ++i)
        rtf += "{\\b x";
    if (closed) rtf += std::string(static_cast<size_t>(depth - 1), '}') + "}";
    return rtf;
}

// The outermost group counts: {\rtf1 {\b x}} nests two deep.
TEST(RtfReader, ReadsGroupsUpToTheDepthLimitAndRefusesDeeperOnesWithAReason) {
    RichDocument doc;
    std::string problem;
    ASSERT_TRUE(ReadRtf(QByteArray::fromStdString(NestedBold(kMaxRtfGroupDepth)), doc, &problem));
    EXPECT_EQ(doc.document().toPlainText().size(), kMaxRtfGroupDepth - 1);
    EXPECT_EQ(FormatOf(doc, "x").fontWeight(), QFont::Bold);
    for (const bool closed : {true, false}) {
        // A group left open counts as much as a closed one.
        RichDocument deep;
        ASSERT_TRUE(ReadRtf(QByteArray("{\\rtf1 before}"), deep));
        EXPECT_FALSE(
            ReadRtf(QByteArray::fromStdString(NestedBold(kMaxRtfGroupDepth + 1, closed)), deep, &problem));
        EXPECT_TRUE(deep.IsEmpty()) << "nothing of the refused document, nor of the one before, is kept";
        EXPECT_NE(problem.find("more than 1000 deep"), std::string::npos) << problem;
    }
    // A hundred thousand groups nested (600 KB) are refused as soon as the limit is passed.
    EXPECT_FALSE(ReadRtf(QByteArray::fromStdString(NestedBold(100000)), doc, &problem));
}

// Each piece inserted on its own used to lay the document out again, so that a paragraph of N
// pieces cost N^2: a long document is now one change of the document, whatever its pieces.
TEST(RtfReader, AManyPiecedDocumentIsOneChange) {
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < 5000; ++i)
        rtf += i % 2 == 0 ? "{\\b x}" : "{\\i y}\\par ";
    rtf += "}";
    RichDocument doc;
    doc.document().documentLayout();  // laid out as a shown document is
    int changes = 0;
    QObject::connect(&doc.document(), &QTextDocument::contentsChange, [&](int, int, int) { ++changes; });
    ASSERT_TRUE(ReadRtf(QByteArray::fromStdString(rtf), doc));
    EXPECT_EQ(doc.document().blockCount(), 2501);
    EXPECT_LE(changes, 4);
}

TEST(RtfReader, RejectsOtherFiles) {
    RichDocument doc;
    std::string problem;
    EXPECT_FALSE(ReadRtf(QByteArray("plain text"), doc, &problem));
    EXPECT_NE(problem.find("no RTF"), std::string::npos) << problem;
    EXPECT_FALSE(ReadRtfFile("/nonexistent/file.rtf", doc, &problem));
    EXPECT_NE(problem.find("cannot be read"), std::string::npos) << problem;
}

}  // namespace
}  // namespace kav::foundation
