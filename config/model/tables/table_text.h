#pragma once
// Text helpers of the table builders: plain splitting, character removal and the integer conversion
// that refuses a non-number with the conversion error.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kav::cfg {

// The pieces between separators ("a;;b" gives "a", "", "b"; an empty text gives one empty piece).
std::vector<std::string> SplitPieces(std::string_view text, std::string_view separator);
// The text without any of the characters in `chars`.
std::string RemoveChars(std::string_view text, std::string_view chars);
// Every occurrence of `from` replaced by `to`.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
// Decimal, or hexadecimal with "$" or "0x"; throws EConvertError for anything else.
std::int32_t TextToInt(std::string_view text);

}  // namespace kav::cfg
