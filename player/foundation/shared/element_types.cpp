/*
 * Keeps both numberings of the type strings in one constant table, so a type's number and code
 * stand side by side. The two forward lookups share one exact-match search; the way back scans the
 * code column itself.
 */
#include "player/foundation/shared/element_types.h"

#include <array>

namespace kav::foundation {
namespace {

struct TypeRow {
    std::string_view type;
    int32_t number;
    int32_t code;
};

constexpr std::array<TypeRow, 17> kTypes = {{
    {"picandtext", 1, 1},
    {"text", 2, 2},
    {"singletext", 3, 3},
    {"arttext", 4, 4},
    {"datetime", 5, 5},
    {"timer", 6, 6},
    {"videocard", 7, 7},
    {"cell", 8, 8},
    {"database", 9, 9},
    {"vcd", 10, 10},
    {"sensor", 11, 11},
    {"weather", 12, 12},
    {"picture", 13, 14},
    {"video", 14, 13},
    {"singletextvti", 15, 15},
    {"flashtext", 16, 16},
    {"copy", 17, 17},
}};

const TypeRow* Find(std::string_view type) {
    for (const auto& row : kTypes) {
        if (row.type == type) return &row;
    }
    return nullptr;
}

}  // namespace

int32_t ElementTypeNumber(std::string_view type) {
    const TypeRow* row = Find(type);
    return row ? row->number : 0;
}

int32_t ElementTypeCode(std::string_view type) {
    const TypeRow* row = Find(type);
    return row ? row->code : 255;
}

// Searches the codes, not the numbers: 13 gives "video" and 14 gives "picture". 0 and 255 are in
// no row and give an empty string.
std::string ElementCodeToType(int32_t code) {
    for (const auto& row : kTypes) {
        if (row.code == code) return std::string(row.type);
    }
    return {};
}

}  // namespace kav::foundation
