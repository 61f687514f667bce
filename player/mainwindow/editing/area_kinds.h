#pragma once
// The editor's area kinds: one code per kind, used as the tree image of an area node, as the Tag of
// the add-area commands, as the kind of an area creation request and to pick the area's type string.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kav::mainwindow {

inline constexpr int32_t kProgramKind = 0;
inline constexpr int32_t kUnknownAreaKind = 255;
inline constexpr int32_t kFirstAreaKind = 1;
inline constexpr int32_t kLastAreaKind = 17;

struct AreaKind {
    int32_t code;
    std::string_view type;         // the area's FElementType
    std::string_view displayName;  // catalog key of the kind's name
    int32_t framePage;             // page of the property-frame stack; -1: no frame
};

// The kind of `code` (0 the program page, 1 to 17 the area kinds), or nullopt.
std::optional<AreaKind> AreaKindOf(int32_t code);
// The code of an area type string; 255 for any string not in the table.
int32_t ElementTypeCode(std::string_view type);
// The translated display name of kind `code` (empty for an unknown code).
std::string AreaDisplayName(int32_t code);
// Kinds whose area starts with one element that the renderer creates with the area.
bool IsSingleElementKind(int32_t code);

}  // namespace kav::mainwindow
