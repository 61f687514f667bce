#pragma once
// Splitting a text at a delimiter into a list of parts.
#include <string>
#include <string_view>
#include <vector>

namespace kav::foundation {

// The parts between occurrences of `delimiter`. Empty parts between two delimiters stay in the list;
// the rest after the last delimiter is added only when it is not empty. An empty delimiter gives the
// whole text as one part (when it is not empty).
std::vector<std::string> SplitToStringList(std::string_view text, std::string_view delimiter);

}  // namespace kav::foundation
