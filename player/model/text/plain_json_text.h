#pragma once
// JSON strings for the few fixed texts that element objects write without \u escapes (font and
// database provider names): only the quotation mark, the backslash and control characters are
// escaped, so the text stays valid JSON.
#include <string>
#include <string_view>

namespace kav::model {

// The quoted JSON string of `text` (UTF-8 kept as it is).
std::string PlainJsonString(std::string_view text);

}  // namespace kav::model
