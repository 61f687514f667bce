#pragma once
// The editor's area kinds. The code of an area kind is the kind's number in the program's element
// factory, where each kind states its facts as it registers; here they are looked up by code. The
// code serves as the tree image of an area node, the Tag of the add-area commands and the kind of an
// area creation request.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "player/model/core/element_kind.h"

namespace kav::mainwindow {

// The program page, which is no area kind.
inline constexpr int32_t kProgramKind = 0;
// The code of a type string that no kind numbered.
inline constexpr int32_t kUnknownAreaKind = kav::model::kNoKindNumber;

// The codes of the numbered kinds, ascending.
std::vector<int32_t> AreaKindCodes();
// The type string (the area's FElementType) of kind `code`; empty for the program page and any code
// that no kind has.
std::string AreaTypeOf(int32_t code);
// The traits of kind `code` (those of an unnumbered kind for a code that no kind has).
const kav::model::ElementKindTraits& AreaKindTraits(int32_t code);
// The code of an area type string; kUnknownAreaKind for any string that no kind numbered.
int32_t ElementTypeCode(std::string_view type);
// The catalog key of kind `code`'s name, and the name translated (empty for an unknown code).
const char* AreaDisplayKey(int32_t code);
std::string AreaDisplayName(int32_t code);
// Kinds whose area starts with one element that the renderer creates with the area.
bool IsSingleElementKind(int32_t code);

}  // namespace kav::mainwindow
