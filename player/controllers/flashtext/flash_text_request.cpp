/*
 * Builds the text request for a flash movie and reads it back. PrepareFlashTextRequest measures
 * the characters, derives the font values, wraps the text, joins the fields and wraps the result
 * as XML. Two layers of escaping protect the text and come off in reverse order:
 * ParseFlashRequestXml removes the XML entities, and the receiver splits the fields before it
 * calls UnescapeFlashField on them. The functions keep no state, so their results depend on the
 * arguments and, for the measuring overload, on the installed fonts.
 */
#include "player/controllers/flashtext/flash_text_request.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <charconv>

#include "player/foundation/shared/color_text.h"
#include "player/foundation/shared/text_wrap.h"

namespace kav::controllers {

// For fh 16 and size 12 the difference is 4, so half is 2 and l is 3; for a difference of 5, half
// is 2 and l is 5. Thus l is the difference itself when that is odd and positive, otherwise one
// less, which makes it -1 when both sizes are equal.
FlashFontValues FlashFontValuesOf(int32_t fh, int32_t pointSize) {
    const int32_t d = fh - pointSize;
    FlashFontValues v;
    v.fh = fh;
    v.half = d / 2;
    v.l = (d % 2 > 0) ? d : d - 1;
    return v;
}

// '%' is escaped too, so that a typed "%60" travels as "%2560" and comes back as typed. Bytes of
// multi-byte UTF-8 characters never equal these three ASCII signs and pass through unchanged.
std::string EscapeFlashField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '%')
            out += "%25";
        else if (c == '`')
            out += "%60";
        else if (c == '^')
            out += "%5E";
        else
            out += c;
    }
    return out;
}

// Goes through the text once and never looks at its own output again: "%2560" gives "%60", not a
// '`'. Replacing one escape after another over the whole text could decode twice.
std::string UnescapeFlashField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("%25")) {
            // Two more characters are skipped here and the loop's own step takes the third.
            out += '%';
            i += 2;
        } else if (rest.starts_with("%60")) {
            out += '`';
            i += 2;
        } else if (rest.starts_with("%5E")) {
            out += '^';
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The whole text has to be a number: "-3" reads as -3, while "12px", " 5", an empty text and a
// value too large for 32 bits all give 0.
int32_t FlashFontSpace(const std::string& text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return (error == std::errc() && end == text.data() + text.size()) ? value : 0;
}

std::vector<std::string> WrapFlashLines(const std::string& text, std::span<const int> charWidths,
                                        int32_t extraAdvance, int32_t areaw) {
    // Widths and break positions count UTF-16 units, so the lines are cut from a QString; cutting
    // the UTF-8 bytes at these positions could split a character.
    const QString whole = QString::fromStdString(text);
    const auto lines = kav::foundation::WrapCharacterWidths(charWidths, extraAdvance, 0, areaw);
    std::vector<std::string> out;
    for (const auto& line : lines.tlines)
        out.push_back(whole.mid(line.breakstart - 1, line.breaklength).toStdString());
    return out;
}

// The position of each field is its meaning: the player control picks out fields 0, 3, 17 and 22
// by index and refuses any count but 25, so a field added or moved here needs the same change
// there.
std::string BuildFlashAddTextArgument(const kav::model::FlashTextFile& file,
                                      const std::vector<std::string>& lines, int32_t areaw, int32_t areah,
                                      const FlashFontValues& font, int32_t speed, int32_t interval) {
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Escaping each line before joining keeps the raw '^' as a line break only.
        if (i > 0) joined += '^';
        joined += EscapeFlashField(lines[i]);
    }
    const auto hex = [](int32_t colour) {
        return "0x" + kav::foundation::ColorToHexRGB(static_cast<uint32_t>(colour));
    };
    // An interval of 2 goes out as "2000". With fh 16, half 2 and l 3 the last two fields are (16
    // + 2) * 100 = 1800 and (16 + 3) * 50 = 950. An element speed of 2 arrives here as 3 and is
    // written as "4", which the player control turns into 80 ms per character.
    const std::vector<std::string> fields = {
        joined,
        std::to_string(areaw),
        std::to_string(areah),
        EscapeFlashField(file.TextFontname),
        std::to_string(font.fh),
        "1",
        std::to_string(FlashFontSpace(file.TextFontspace)),
        "0",
        "0",
        hex(file.TextFontcolor),
        "0xFF0000",
        "0xFF0000",
        "",
        file.TextFontbold ? "1" : "",
        file.TextFontitalic ? "1" : "",
        "",
        "",
        std::to_string(speed + 1),
        "1",
        hex(file.TextBackcolor),
        "",
        "",
        std::to_string(interval * 1000),
        std::to_string((font.fh + font.half) * 100),
        std::to_string((font.fh + font.l) * 50),
    };
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += '`';
        out += fields[i];
    }
    return out;
}

// Works character by character, so the '&' of an entity just written is not escaped again.
std::string XmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

namespace {

// Knows just the five entities XmlEscape writes. A '&' without a ';' or with another name, such as
// a numeric entity, fails the whole text instead of passing on a half-read one.
std::optional<std::string> XmlUnescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const size_t semi = text.find(';', i);
        if (semi == std::string_view::npos) return std::nullopt;
        const std::string_view name = text.substr(i + 1, semi - i - 1);
        if (name == "amp")
            out += '&';
        else if (name == "lt")
            out += '<';
        else if (name == "gt")
            out += '>';
        else if (name == "quot")
            out += '"';
        else if (name == "apos")
            out += '\'';
        else
            return std::nullopt;
        i = semi;
    }
    return out;
}

// Builder and parser share these three pieces, so the two agree on the exact text, down to the
// spaces and the empty return type.
constexpr std::string_view kHead = "<invoke name=\"";
constexpr std::string_view kMiddle = "\" returntype=\"\"><arguments><string>";
constexpr std::string_view kTail = "</string></arguments></invoke>";

}  // namespace

std::string BuildFlashRequestXml(std::string_view function, std::string_view argument) {
    std::string out(kHead);
    out += XmlEscape(function);
    out += kMiddle;
    out += XmlEscape(argument);
    out += kTail;
    return out;
}

// The first kMiddle found is the real one, because an escaped function name holds no raw quote or
// angle bracket. Head and tail cannot overlap in a short text, so both removals stay within it.
std::optional<FlashRequest> ParseFlashRequestXml(std::string_view xml) {
    if (!xml.starts_with(kHead) || !xml.ends_with(kTail)) return std::nullopt;
    xml.remove_prefix(kHead.size());
    xml.remove_suffix(kTail.size());
    const size_t middle = xml.find(kMiddle);
    if (middle == std::string_view::npos) return std::nullopt;
    auto function = XmlUnescape(xml.substr(0, middle));
    auto argument = XmlUnescape(xml.substr(middle + kMiddle.size()));
    if (!function || !argument) return std::nullopt;
    return FlashRequest{std::move(*function), std::move(*argument)};
}

FlashTextRequest PrepareFlashTextRequest(const kav::model::FlashTextFile& file,
                                         std::span<const int> charWidths, int32_t fh, int32_t areaw,
                                         int32_t areah, int32_t speed, int32_t interval) {
    const FlashFontValues font = FlashFontValuesOf(fh, file.TextFontsize);
    FlashTextRequest request;
    // The same half that goes into the request's font values widens each character here. The lines
    // are kept in the result because the caller counts them as pages.
    request.lines = WrapFlashLines(file.TextList, charWidths, font.half, areaw);
    request.argument = BuildFlashAddTextArgument(file, request.lines, areaw, areah, font, speed, interval);
    request.requestXml = BuildFlashRequestXml("addText", request.argument);
    return request;
}

FlashTextRequest PrepareFlashTextRequest(const kav::model::FlashTextFile& file, int32_t areaw, int32_t areah,
                                         int32_t speed, int32_t interval) {
    const int32_t fh = kav::model::FontPixelHeight(file.TextFontsize);
    QFont qfont(QString::fromStdString(file.TextFontname));
    // Qt accepts only pixel sizes above zero.
    qfont.setPixelSize(std::max(1, fh));
    qfont.setBold(file.TextFontbold);
    qfont.setItalic(file.TextFontitalic);
    const QFontMetrics metrics(qfont);
    const QString text = QString::fromStdString(file.TextList);
    std::vector<int> widths;
    widths.reserve(static_cast<size_t>(text.size()));
    // One width per UTF-16 unit, as WrapFlashLines expects; a character made of a surrogate pair
    // therefore has two entries.
    for (const QChar ch : text)
        widths.push_back(metrics.horizontalAdvance(ch));
    return PrepareFlashTextRequest(file, widths, fh, areaw, areah, speed, interval);
}

}  // namespace kav::controllers
