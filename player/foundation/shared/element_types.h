#pragma once
// Element type strings as small numbers: two numberings (they differ in "picture" and "video" and in
// the value for an unknown string) and the inverse of the second.
#include <cstdint>
#include <string>
#include <string_view>

namespace kav::foundation {

// 1..17 for the known type strings (exact, case-sensitive), 0 for any other.
int32_t ElementTypeNumber(std::string_view type);
// 1..17 for the known type strings, 255 for any other.
int32_t ElementTypeCode(std::string_view type);
// The type string of a code of ElementTypeCode; empty for any code outside 1..17.
std::string ElementCodeToType(int32_t code);

}  // namespace kav::foundation
