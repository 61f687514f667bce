/*
 * Checks the lookup from an element type string to its number with one table: seventeen strings
 * map to 1 to 17, and 0 means no such type. The match is exact, so a capital letter, a trailing
 * blank or a missing last letter gives 0.
 */
#include "player/foundation/shared/element_type_number.h"

#include <gtest/gtest.h>

#include <utility>

namespace kav::foundation {
namespace {

// Every type string with its number, and strings that only resemble one.
TEST(ElementTypeNumber, EachTypeStringHasItsNumberAndAnyOtherStringNone) {
    const std::pair<const char*, int32_t> cases[] = {
        {"picandtext", 1}, {"text", 2},        {"singletext", 3}, {"arttext", 4},  {"datetime", 5},
        {"timer", 6},      {"videocard", 7},   {"cell", 8},       {"database", 9}, {"vcd", 10},
        {"sensor", 11},    {"weather", 12},    {"picture", 13},   {"video", 14},   {"singletextvti", 15},
        {"flashtext", 16}, {"copy", 17},       {"", 0},           {"Picture", 0},  {"video ", 0},
        {"gauge", 0},      {"singletextvt", 0}};
    for (const auto& [type, number] : cases)
        EXPECT_EQ(ElementTypeNumber(type), number) << '"' << type << '"';
}

}  // namespace
}  // namespace kav::foundation
