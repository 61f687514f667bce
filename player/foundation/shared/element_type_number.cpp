/*
 * Turns an element type name into its place in a fixed table, counted from 1. Inserting or
 * reordering names changes the numbers of others; text without an exact match gives
 * kNoElementTypeNumber.
 */
#include "player/foundation/shared/element_type_number.h"

#include <array>

namespace kav::foundation {

int32_t ElementTypeNumber(std::string_view type) {
    // The type string of number i + 1.
    static constexpr std::array<std::string_view, 17> kTypes = {
        "picandtext", "text",  "singletext",    "arttext",   "datetime", "timer",
        "videocard",  "cell",  "database",      "vcd",       "sensor",   "weather",
        "picture",    "video", "singletextvti", "flashtext", "copy"};
    for (size_t i = 0; i < kTypes.size(); ++i)
        if (kTypes[i] == type) return static_cast<int32_t>(i) + 1;
    return kNoElementTypeNumber;
}

}  // namespace kav::foundation
