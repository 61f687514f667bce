/*
 * Turns file bytes into text by trying encodings from the strictest to the loosest.
 * DecodeTextBytes accepts well-formed UTF-8 first, then UTF-16 if a byte-order mark is present,
 * and hands everything else to iconv as the legacy code page. The order matters because the legacy
 * step accepts any input, putting U+FFFD where bytes do not decode. SplitTextLines works
 * separately on text that is already decoded.
 */
#include "player/foundation/textpack/text_file_decoding.h"

#include <QStringDecoder>

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <vector>

namespace kav::foundation {

namespace {

bool StartsWith(const QByteArray& bytes, std::initializer_list<unsigned char> mark) {
    if (static_cast<size_t>(bytes.size()) < mark.size()) return false;
    size_t i = 0;
    for (unsigned char b : mark)
        if (static_cast<unsigned char>(bytes[static_cast<qsizetype>(i++)]) != b) return false;
    return true;
}

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

}  // namespace

QString DecodeAnsi(const QByteArray& bytes) {
    return DecodeCodePage(bytes, kAnsiCodePage);
}

QString DecodeCodePage(const QByteArray& bytes, const char* codePage) {
    iconv_t cd = iconv_open("UTF-16LE", codePage);
    if (cd == reinterpret_cast<iconv_t>(-1)) return QString::fromLatin1(bytes);
    // Takes ownership after the check for -1, since that value is no descriptor to close. From
    // here the descriptor is closed on leaving the function.
    const std::unique_ptr<void, IconvCloser> closer(cd);
    // Two output bytes for each input byte, plus room for a surrogate pair. Should the buffer
    // still fill up, iconv stops early and the loop goes round again with the buffer reused from
    // its start.
    std::vector<char> out(static_cast<size_t>(bytes.size()) * 2 + 4);
    QByteArray input = bytes;
    char* in = input.data();
    size_t inLeft = static_cast<size_t>(input.size());
    QString text;
    while (inLeft > 0) {
        char* outPtr = out.data();
        size_t outLeft = out.size();
        const size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // Runs before the error check, so characters decoded ahead of a bad byte come before its
        // replacement. For 61 81 20 62 in GBK the text grows to "a", then U+FFFD, then " b".
        text += QString::fromUtf16(reinterpret_cast<const char16_t*>(out.data()),
                                   static_cast<qsizetype>((out.size() - outLeft) / 2));
        if (done == static_cast<size_t>(-1) && (errno == EILSEQ || errno == EINVAL)) {
            text += QChar(QChar::ReplacementCharacter);  // skip one undecodable byte
            ++in;
            --inLeft;
        }
    }
    return text;
}

void SwapUtf16Units(std::span<uint16_t> units) {
    for (uint16_t& unit : units) {
        if (unit == 0) break;
        // The cast cuts off the bits shifted above 16: 0x1234 gives 0x12 | 0x123400, kept as
        // 0x3412.
        unit = static_cast<uint16_t>((unit >> 8) | (unit << 8));
    }
}

QString DecodeUtf16Units(const QByteArray& bytes) {
    // The extra unit stays zero. It makes units[0] valid for empty input and stops the search for
    // the end below. An odd last byte is dropped: five bytes give two units and the zero.
    std::vector<uint16_t> units(static_cast<size_t>(bytes.size()) / 2 + 1, 0);
    for (size_t i = 0; i + 1 < units.size(); ++i)
        units[i] =
            static_cast<uint16_t>(static_cast<unsigned char>(bytes[static_cast<qsizetype>(2 * i)]) |
                                  static_cast<unsigned char>(bytes[static_cast<qsizetype>(2 * i + 1)]) << 8);
    size_t start = 0;
    if (units[0] == 0xFEFF) {
        start = 1;
    } else if (units[0] == 0xFFFE) {
        // FE FF 00 61 reads as FFFE 6100 and becomes FEFF 0061. Swapping stops at the same zero
        // unit that ends the text.
        SwapUtf16Units(units);
        start = 1;
    }
    size_t end = start;
    while (units[end] != 0)
        ++end;
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(units.data() + start),
                              static_cast<qsizetype>(end - start));
}

DecodedText DecodeTextBytes(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
    // next call.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const bool bom = StartsWith(bytes, {0xEF, 0xBB, 0xBF});
    const QByteArray body = bom ? bytes.mid(3) : bytes;
    QString text = utf8.decode(body);
    // The conversion runs when the decoder's result is assigned to a QString, so the error state
    // is meaningful only after that line.
    if (!utf8.hasError()) return DecodedText{TextEncoding::Utf8, text};
    // FF and FE never occur in well-formed UTF-8, so trying UTF-8 first cannot claim marked
    // UTF-16. The mark stays in the bytes because DecodeUtf16Units reads the byte order from it.
    if (StartsWith(bytes, {0xFF, 0xFE}) || StartsWith(bytes, {0xFE, 0xFF}))
        return DecodedText{TextEncoding::Utf16, DecodeUtf16Units(bytes)};
    return DecodedText{TextEncoding::Ansi, DecodeAnsi(bytes)};
}

QStringList SplitTextLines(const QString& text) {
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            lines.append(current);
            current.clear();
            // Steps over the LF of a CR LF pair, which would otherwise add an empty line.
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        } else {
            current.append(ch);
        }
    }
    // "a\n" leaves nothing in current and adds no line, while an empty text still gives one empty
    // line, so the result is never an empty list.
    if (!current.isEmpty() || lines.isEmpty()) lines.append(current);
    return lines;
}

}  // namespace kav::foundation
