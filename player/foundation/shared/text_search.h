#pragma once
// Small text searches.
#include <string>
#include <string_view>

namespace kav::foundation {

// 1-based position of the last occurrence of `sub` in `text` (occurrences may overlap); 0 when there
// is none or `sub` is empty.
int LastPos(std::string_view sub, std::string_view text);

// The text without its first ':'; unchanged when it has none.
std::string RemoveFirstColon(std::string_view text);

}  // namespace kav::foundation
