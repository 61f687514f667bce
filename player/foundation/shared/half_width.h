#pragma once
// Full-width forms (as typed by East Asian input methods) to their ASCII counterparts.
#include <string>
#include <string_view>

namespace kav::foundation {

// On UTF-8 text: U+3000 becomes a space and every character U+FF01..U+FF5E becomes the character
// 0xFEE0 lower ('！' to '!', 'Ａ' to 'A'); every other character, and any byte that is not part of
// such a character, is kept as it is.
std::string FullWidthToHalfWidth(std::string_view text);

}  // namespace kav::foundation
