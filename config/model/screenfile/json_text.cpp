/*
 * Writes configuration JSON as text and parses it back. Writing hands each string to AppendString,
 * which escapes every character above 127, so strings come out as pure ASCII. Parsing checks
 * nesting depth, widens raw bytes above 127 to UTF-8, repairs lone surrogate escapes, and only
 * then runs the parser; failure is reported as nullopt, not as an exception. The two directions
 * treat high bytes differently: the writer expects UTF-8 in memory, the parser one character per
 * byte.
 */
#include "config/model/screenfile/json_text.h"

#include <cstdint>
#include <cstdio>

#include "common/jsontext/indented_json.h"
#include "common/jsontext/nesting_depth.h"

namespace kav::cfg {

namespace {

void AppendUnit(std::string& out, std::uint32_t unit) {
    // Six characters and the terminator fit, because the mask keeps the number to four digits.
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(unit & 0xFFFF));
    out += buf;
}

// Code point of the UTF-8 sequence at `i`, advancing `i`; a byte that does not start a valid
// sequence is returned as itself.
std::uint32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    auto cont = [&](std::size_t k) {
        return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    };
    auto at = [&](std::size_t k) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F);
    };
    // Lead bytes 0xC0 and 0xC1 are left out because they could only encode values below 0x80 in
    // overlong form. Example: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
    if (b0 >= 0xC2 && b0 <= 0xDF && cont(1)) {
        const std::uint32_t cp = ((b0 & 0x1Fu) << 6) | at(1);
        i += 2;
        return cp;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF && cont(1) && cont(2)) {
        const std::uint32_t cp = ((b0 & 0x0Fu) << 12) | (at(1) << 6) | at(2);
        // Refuses overlong forms and encoded surrogates. The code then falls through to the
        // single-byte case, so ED A0 80 comes out as three separate characters.
        if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
            i += 3;
            return cp;
        }
    }
    if (b0 >= 0xF0 && b0 <= 0xF4 && cont(1) && cont(2) && cont(3)) {
        const std::uint32_t cp = ((b0 & 0x07u) << 18) | (at(1) << 12) | (at(2) << 6) | at(3);
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            i += 4;
            return cp;
        }
    }
    i += 1;
    return b0;
}

// Each continue goes on to the next character of the loop; NextCodePoint has already advanced the
// index.
void AppendString(std::string& out, std::string_view s) {
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        const std::uint32_t cp = NextCodePoint(s, i);
        switch (cp) {
            case '\b':
                out += "\\b";
                continue;
            case '\t':
                out += "\\t";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\f':
                out += "\\f";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '/':
                out += "\\/";
                continue;
            default:
                break;
        }
        if (cp >= 32 && cp <= 127) {
            out += static_cast<char>(cp);
        } else if (cp > 0xFFFF) {
            const std::uint32_t v = cp - 0x10000;
            AppendUnit(out, 0xD800 + (v >> 10));
            AppendUnit(out, 0xDC00 + (v & 0x3FF));
        } else {
            AppendUnit(out, cp);
        }
    }
    out += '"';
}

// The four hexadecimal digits at `at` as a number; -1 when they are not four digits.
int HexUnit(std::string_view s, std::size_t at) {
    if (at + 4 > s.size()) return -1;
    int value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const char c = s[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

bool IsHighSurrogate(int unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(int unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The text with every "\u" escape of an unpaired surrogate replaced by the escape of U+FFFD, the
// replacement character; a pair stays as it is.
std::string ReplaceUnpairedSurrogates(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i++];
            continue;
        }
        // Stays -1 for other escapes and for bad hex digits, so both surrogate tests fail and the
        // parser gets to judge the text unchanged.
        const int unit = text[i + 1] == 'u' ? HexUnit(text, i + 2) : -1;
        if (IsHighSurrogate(unit) && i + 7 < text.size() && text[i + 6] == '\\' && text[i + 7] == 'u' &&
            IsLowSurrogate(HexUnit(text, i + 8))) {
            out.append(text.substr(i, 12));
            i += 12;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            out += "\\ufffd";
            // Steps over this one escape only, so a valid pair right after a lone high surrogate
            // is still recognised.
            i += 6;
        } else {
            out.append(text.substr(i, 2));  // any other escape, taken whole so that "\\" ends it
            i += 2;
        }
    }
    return out;
}

}  // namespace

std::string WriteConfigJsonText(const ConfigJson& value) {
    return kav::common::WriteIndentedJson(value, AppendString);
}

std::optional<ConfigJson> ParseConfigJsonText(std::string_view bytes) {
    if (!kav::common::JsonDepthWithin(bytes)) return std::nullopt;
    // Bytes above 127 stand for the characters 128..255.
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            text += c;
        } else {
            // Two-byte UTF-8 form of the byte value: 0xE9 becomes C3 A9.
            text += static_cast<char>(0xC0 | (b >> 6));
            text += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    // The parser rejects a whole document over one unpaired surrogate escape, hence the
    // replacement first. The false argument turns exceptions off, and an error shows up as a
    // discarded value.
    ConfigJson parsed = ConfigJson::parse(ReplaceUnpairedSurrogates(text), nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

}  // namespace kav::cfg
