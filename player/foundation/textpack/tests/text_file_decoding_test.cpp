/*
 * Feeds hand-built byte sequences to the decoding functions and compares the resulting text,
 * encoding and lines. Bytes and Utf16 build the input, so the expected bytes do not come from the
 * code under test. One table runs the same text through DecodeTextBytes in five forms, and the
 * other tests call the lower-level functions directly to pin their edge cases.
 */
#include "player/foundation/textpack/text_file_decoding.h"

#include <gtest/gtest.h>

#include <vector>

namespace kav::foundation {
namespace {

QByteArray Bytes(std::initializer_list<unsigned char> bytes) {
    QByteArray out;
    for (unsigned char b : bytes)
        out.append(static_cast<char>(b));
    return out;
}

// Writes the byte-order mark, then the two halves of each unit taken by shifting, so the result
// does not depend on the host's byte order. U+4F60 becomes 60 4F in little-endian and 4F 60 in
// big-endian.
QByteArray Utf16(const QString& text, bool bigEndian) {
    QByteArray out = bigEndian ? Bytes({0xFE, 0xFF}) : Bytes({0xFF, 0xFE});
    for (QChar ch : text) {
        const auto hi = static_cast<char>(ch.unicode() >> 8);
        const auto lo = static_cast<char>(ch.unicode() & 0xFF);
        if (bigEndian) {
            out.append(hi);
            out.append(lo);
        } else {
            out.append(lo);
            out.append(hi);
        }
    }
    return out;
}

const QString kText = QString::fromUtf8("Hello \xE4\xBD\xA0\xE5\xA5\xBD\r\nline two");  // "Hello 你好"

TEST(TextFileDecoding, EveryEncodingGivesTheSameText) {
    struct Case {
        const char* name;
        QByteArray bytes;
        TextEncoding encoding;
    };
    // The GBK row must fail as UTF-8 to reach the legacy branch: C4 opens a two-byte UTF-8
    // sequence, but E3 is no continuation byte.
    const Case cases[] = {
        {"UTF-8", kText.toUtf8(), TextEncoding::Utf8},
        {"UTF-8 with mark", Bytes({0xEF, 0xBB, 0xBF}) + kText.toUtf8(), TextEncoding::Utf8},
        {"UTF-16 LE", Utf16(kText, false), TextEncoding::Utf16},
        {"UTF-16 BE", Utf16(kText, true), TextEncoding::Utf16},
        {"GBK", QByteArray("Hello ") + Bytes({0xC4, 0xE3, 0xBA, 0xC3}) + QByteArray("\r\nline two"),
         TextEncoding::Ansi},
    };
    for (const Case& c : cases) {
        const DecodedText decoded = DecodeTextBytes(c.bytes);
        EXPECT_EQ(decoded.encoding, c.encoding) << c.name;
        EXPECT_EQ(decoded.text, kText) << c.name;
    }
}

TEST(TextFileDecoding, AsciiIsUtf8AndLegacyAlike) {
    const QByteArray ascii("plain ascii\n");
    EXPECT_EQ(DecodeTextBytes(ascii).encoding, TextEncoding::Utf8);
    EXPECT_EQ(DecodeTextBytes(ascii).text, DecodeAnsi(ascii));
}

TEST(TextFileDecoding, Utf16EndsAtZeroUnitAndSwapsOnlyBeforeIt) {
    // FF FE reads as the unit FEFF and is skipped; the zero unit after 'a' ends the text, so 'b'
    // is dropped.
    EXPECT_EQ(DecodeUtf16Units(Bytes({0xFF, 0xFE, 'a', 0, 0, 0, 'b', 0})), QStringLiteral("a"));
    EXPECT_EQ(DecodeUtf16Units(Bytes({'a', 0, 'b', 0})), QStringLiteral("ab"));  // no mark: little-endian
    std::vector<uint16_t> units{0x1234, 0xABCD, 0, 0x1234};
    SwapUtf16Units(units);
    // The last 0x1234 keeps its value because it stands behind the zero unit.
    EXPECT_EQ(units, (std::vector<uint16_t>{0x3412, 0xCDAB, 0, 0x1234}));
}

TEST(TextFileDecoding, BadLegacyBytesBecomeReplacementCharacters) {
    // 0x81 opens a two-byte GBK character, but 0x20 cannot be its second byte.
    const QString text = DecodeAnsi(Bytes({'a', 0x81, 0x20, 'b'}));
    EXPECT_TRUE(text.startsWith(QLatin1Char('a')));
    EXPECT_TRUE(text.endsWith(QLatin1Char('b')));
    EXPECT_TRUE(text.contains(QChar(QChar::ReplacementCharacter)));
}

TEST(TextFileDecoding, SplitsLinesAtEveryBreak) {
    struct Case {
        QString text;
        QStringList lines;
    };
    // A lone break gives the same single empty line as an empty text, while two breaks in a row
    // keep the empty line between them.
    const Case cases[] = {
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a\n\nb", {"a", "", "b"}},
        {"", {""}},
        {"\r\n", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitTextLines(c.text), c.lines) << c.text.toStdString();
}

}  // namespace
}  // namespace kav::foundation
