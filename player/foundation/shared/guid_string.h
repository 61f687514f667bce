#pragma once
// Unique ids of elements, areas and programs: GUID registry text in braces, upper-case hexadecimal.
#include <string>

namespace kav::foundation {

// Puts a new GUID in registry text form into `text`; leaves `text` unchanged when none can be made.
void NewGuidString(std::string& text);

}  // namespace kav::foundation
