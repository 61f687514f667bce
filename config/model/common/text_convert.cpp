/*
 * Parses and formats the small texts used around the configuration model: integers, hexadecimal
 * words, dates, addresses and separated lists. ParseHex is the shared base for hexadecimal input;
 * ParseIntText builds on it and in turn serves IsIntText and SplitToWords, while HexPairToWord
 * calls it directly. Malformed numbers come back as an empty optional or false. No function here
 * keeps state between calls, so their order does not matter.
 */
#include "config/model/common/text_convert.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/win/gettext.h"
#include "platform/win/guid.h"

namespace kav::cfg {

// The result is a view into the caller's characters, so it must not outlive them. The casts matter
// because std::isspace is undefined for negative char values, which UTF-8 bytes above 0x7F can be.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<uint64_t> ParseHex(std::string_view digits) {
    // Eight digits are exactly 32 bits, so callers can narrow the result to uint32_t without loss.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint64_t value = 0;
    for (char c : digits) {
        int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        value = value * 16 + static_cast<uint64_t>(d);
    }
    return value;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts
// once.
size_t CodePointCount(std::string_view text) {
    return static_cast<size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::optional<int32_t> ParseIntText(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A lone sign or a text of blanks ends here.
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    if (text.front() == '$' || text.starts_with("0x") || text.starts_with("0X")) {
        // "$FFFFFFFF" becomes -1. A sign may precede the prefix: "-$80000000" negates to
        // 2147483648 and fails the range check below.
        auto hex = ParseHex(text.substr(text.front() == '$' ? 1 : 2));
        if (!hex) return std::nullopt;
        // Hexadecimal texts cover the full 32 bits, as two's complement.
        value = static_cast<int32_t>(static_cast<uint32_t>(*hex));
    } else {
        for (char c : text) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
            // One above the maximum is let through so that "-2147483648" survives until its sign
            // is applied; "2147483648" is refused afterwards. Testing after each digit also keeps
            // the 64-bit value from overflowing on long texts.
            if (value > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) return std::nullopt;
        }
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

bool IsIntText(std::string_view text) {
    return ParseIntText(text).has_value();
}

// The limit counts code units, so a cut can fall between the two halves of a surrogate pair.
// Elements past the returned count keep their old contents.
size_t CopyWideToBuffer(std::string_view text, std::span<char16_t> buffer) {
    QString wide = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    size_t count = std::min(buffer.size(), static_cast<size_t>(wide.size()));
    for (size_t i = 0; i < count; ++i)
        buffer[i] = wide[static_cast<qsizetype>(i)].unicode();
    return count;
}

size_t CopyAnsiToBuffer(std::string_view text, std::span<uint8_t> buffer) {
    size_t count = std::min(buffer.size(), text.size());
    std::copy_n(reinterpret_cast<const uint8_t*>(text.data()), count, buffer.begin());
    return count;
}

std::string BytesToAnsi(std::span<const uint8_t> bytes, size_t len) {
    len = std::min(len, bytes.size());
    return std::string(reinterpret_cast<const char*>(bytes.data()), len);
}

int64_t DigitsToInt(std::string_view text) {
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') continue;
        // Tests before multiplying, because signed overflow would be undefined. A minus sign is
        // skipped like any other non-digit, so "-5" gives 5.
        if (value > (std::numeric_limits<int64_t>::max() - (c - '0')) / 10) return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string PadToLength(std::string_view text, size_t n) {
    std::string result(text);
    // Measured in code points, not bytes; otherwise texts with accented letters would get too few
    // blanks.
    size_t length = CodePointCount(text);
    if (length < n) result.append(n - length, ' ');
    return result;
}

std::vector<std::string> SplitTranslated(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t pos = text.find(separator, start);
        if (pos == std::string_view::npos) {
            // The last piece is added as it stands. An empty text therefore gives one empty piece,
            // and so does the end of a text that closes with a separator.
            pieces.emplace_back(text.substr(start));
            break;
        }
        std::string piece(text.substr(start, pos - start));
        pieces.push_back(win::_(piece.c_str()));
        start = pos + 1;
    }
    return pieces;
}

void SplitToWords(std::string_view text, char separator, std::span<uint16_t> words) {
    size_t index = 0;
    size_t start = 0;
    while (index < words.size()) {
        size_t pos = text.find(separator, start);
        std::string_view piece =
            text.substr(start, pos == std::string_view::npos ? text.size() - start : pos - start);
        // A piece that does not parse still uses up its index: "1,,3" sets words 0 and 2 and
        // leaves word 1 alone. The cast wraps, so "-1" is stored as 65535.
        if (auto value = ParseIntText(piece)) words[index] = static_cast<uint16_t>(*value);
        if (pos == std::string_view::npos) break;
        start = pos + 1;
        ++index;
    }
}

std::string WordTableToText(std::span<const uint16_t> table, std::string_view separator) {
    std::string text;
    for (size_t i = 0; i < table.size(); ++i) {
        if (i > 0) text += separator;
        text += std::to_string(table[i]);
    }
    return text;
}

std::pair<std::string, std::string> WordToHexPair(uint16_t value) {
    // Two digits and the terminator; each printed half is at most 0xFF, so three characters are
    // enough.
    char high[3];
    char low[3];
    std::snprintf(high, sizeof high, "%02X", value >> 8);
    std::snprintf(low, sizeof low, "%02X", value & 0xFF);
    return {high, low};
}

bool HexPairToWord(std::string_view high, std::string_view low, uint16_t& value) {
    high = TrimBlanks(high);
    low = TrimBlanks(low);
    if (high.empty() || low.empty()) return false;
    auto h = ParseHex(high);
    auto l = ParseHex(low);
    // Both halves are parsed before anything is stored, so value keeps its old content on failure.
    if (!h || !l) return false;
    value = static_cast<uint16_t>((*h << 8) | (*l & 0xFF));
    return true;
}

std::string FormatFloatDot(std::string_view format, double x) {
    size_t point = format.find('.');
    int decimals = 0;
    if (point != std::string_view::npos) {
        // Counting stops at the first character that is neither '0' nor '#', so a suffix after the
        // places adds no decimals.
        for (size_t i = point + 1; i < format.size() && (format[i] == '0' || format[i] == '#'); ++i)
            ++decimals;
    }
    double scale = std::pow(10.0, decimals);
    // Halves round away from zero on the decimal value (the small nudge absorbs binary representation
    // error such as 2.675 being stored as 2.67499...).
    double rounded = std::round(x * scale + (x >= 0 ? 1e-9 : -1e-9)) / scale;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    std::string text(buffer);
    // snprintf writes the decimal point of the current C locale, which may be a comma.
    std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

size_t CountSubText(std::string_view sub, std::string_view text) {
    if (sub.empty()) return 0;
    QString needle = QString::fromUtf8(sub.data(), static_cast<qsizetype>(sub.size()));
    QString haystack = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    size_t count = 0;
    qsizetype from = 0;
    for (;;) {
        qsizetype hit = haystack.indexOf(needle, from, Qt::CaseInsensitive);
        if (hit < 0) break;
        ++count;
        // Moves on by one unit instead of the needle's length, so "aa" is found twice in "AAA".
        from = hit + 1;
    }
    return count;
}

bool IsIPv4Text(std::string_view text) {
    if (std::count(text.begin(), text.end(), '.') != 3) return false;
    if (text == "255.255.255.255") return false;
    size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        size_t end = text.find('.', start);
        std::string_view piece =
            text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
        // Three digits at most keep value below 1000. Leading zeros are accepted, as in "001".
        if (piece.empty() || piece.size() > 3) return false;
        int value = 0;
        for (char c : piece) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        if (value > 255) return false;
        // After the last piece end is npos and this wraps to 0, but the loop is over by then.
        start = end + 1;
    }
    return true;
}

std::string NewPlainGuid() {
    std::string text;
    for (char c : win::NewGuidText()) {
        if (std::isxdigit(static_cast<unsigned char>(c))) {
            text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return text;
}

std::string ComPortName(int n) {
    return n == 0 ? std::string() : "COM" + std::to_string(n);
}

// The table's order decides the order of the names, not the bit numbers. Bits 0 and 1 together
// give "From right to left,from left to right" before translation.
std::string RouteDirectionText(uint32_t bits) {
    struct Direction {
        uint32_t bit;
        const char* first;  // form when it opens the text
        const char* later;  // form after another direction
    };
    static constexpr Direction kDirections[] = {
        {1, "From right to left", ",from right to left"},
        {0, "From left to right", ",from left to right"},
        {2, "From top to bottom", ",from top to bottom"},
        {3, "From bottom to top", ",from bottom to top"},
    };
    std::string text;
    for (const auto& direction : kDirections) {
        if ((bits & (1u << direction.bit)) == 0) continue;
        text += win::_(text.empty() ? direction.first : direction.later);
    }
    return text;
}

std::string DateTimeText(double dateTime) {
    using namespace std::chrono;
    // Day 25569 is 1 January 1970.
    const auto seconds = static_cast<long long>(std::llround((dateTime - 25569.0) * 86400.0));
    const sys_seconds at{std::chrono::seconds(seconds)};
    // floor goes towards the earlier day even before 1970, which keeps the time of day from being
    // negative: 25568.75 is 18:00 on 31 December 1969.
    const auto day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss time{at - day};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

}  // namespace kav::cfg
