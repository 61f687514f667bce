/*
 * Small text helpers that return new strings and leave their input alone, plus an integer
 * conversion that throws instead of reporting failure by value.
 */
#include "config/model/tables/table_text.h"

#include "config/model/common/text_convert.h"
#include "config/model/screen/persistent.h"

namespace kav::cfg {

// The separator is matched as a whole, so "\r\n" does not split at a lone "\n". It must not be
// empty, or the search would hit at `start` forever.
std::vector<std::string> SplitPieces(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t hit = text.find(separator, start);
        if (hit == std::string_view::npos) break;
        pieces.emplace_back(text.substr(start, hit - start));
        start = hit + separator.size();
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

std::string RemoveChars(std::string_view text, std::string_view chars) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (chars.find(c) == std::string_view::npos) out += c;
    }
    return out;
}

// Inserted text is not searched again, and matches do not overlap: "aaa" with "aa" to "b" gives
// "ba". `from` must not be empty, for the same reason as in SplitPieces.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t hit = text.find(from, start);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(start, hit - start)).append(to);
        start = hit + from.size();
    }
    out.append(text.substr(start));
    return out;
}

std::int32_t TextToInt(std::string_view text) {
    if (auto value = ParseIntText(text)) return *value;
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

}  // namespace kav::cfg
