#pragma once
// GUID text in registry form: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hexadecimal.
#include <string>
#include <string_view>

namespace kav::win {

// A new random (version 4) GUID as registry text.
std::string NewGuidText();

// True when `text` is exactly registry GUID text (braces, hyphens, 32 hexadecimal digits of either case).
// Ids that become file names are checked with this first.
bool IsGuidText(std::string_view text);

}  // namespace kav::win
