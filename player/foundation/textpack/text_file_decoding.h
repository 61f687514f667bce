#pragma once
// Reading plain text files in the encodings operators use: UTF-8 with or without byte-order mark
// (plain ASCII included), UTF-16 little- or big-endian with its mark, and otherwise the legacy
// code page of the program's users (GBK).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>

namespace kav::foundation {

enum class TextEncoding { Utf8, Utf16, Ansi };

struct DecodedText {
    TextEncoding encoding = TextEncoding::Utf8;
    QString text;  // without byte-order mark
};

// The legacy code page of text files that are neither UTF-8 nor UTF-16 with a mark.
inline constexpr const char* kAnsiCodePage = "GBK";

// Well-formed UTF-8 (the mark EF BB BF skipped) first; then UTF-16 by its mark FF FE or FE FF;
// otherwise the legacy code page.
DecodedText DecodeTextBytes(const QByteArray& bytes);

// Bytes in the legacy code page as text; bytes that do not decode become U+FFFD.
QString DecodeAnsi(const QByteArray& bytes);
// Bytes in the named code page (an iconv name such as "CP1252" or "GBK") as text; bytes that do
// not decode become U+FFFD; an unknown code page reads the bytes as Latin-1.
QString DecodeCodePage(const QByteArray& bytes, const char* codePage);

// UTF-16 text as 16-bit units: a first unit FEFF is skipped; a first unit FFFE swaps every unit up
// to the first zero unit and is then skipped; without a mark the units are little-endian. The text
// ends at the first zero unit.
QString DecodeUtf16Units(const QByteArray& bytes);
// Swaps the two bytes of every unit up to the first zero unit.
void SwapUtf16Units(std::span<uint16_t> units);

// The text split at CR LF, CR or LF. A text that ends with a break has no empty last line.
QStringList SplitTextLines(const QString& text);

}  // namespace kav::foundation
