/*
 * Checks the counted depth on small texts, some of them not valid JSON, and then the early stop at
 * the limit.
 */
#include "common/jsontext/nesting_depth.h"

#include <gtest/gtest.h>

#include <string>

namespace kav::common {
namespace {

TEST(JsonNestingDepth, CountsArraysAndObjectsButNotBracketsInStrings) {
    const struct {
        std::string_view text;
        size_t depth;
    } cases[] = {
        {"1", 0},
        {"{}", 1},
        {R"({"a":[1,{"b":[]}]})", 4},
        {R"({"a":"[[[[{{{{"})", 1},
        {R"({"a":"\"[[[["})", 1},
        {R"([[]][[[]]])", 3},
        {"]]]][", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JsonNestingDepth(c.text), c.depth) << c.text;
}

TEST(JsonNestingDepth, StopsOncePastTheLimit) {
    const std::string deep(100000, '[');
    EXPECT_FALSE(JsonDepthWithin(deep));
    // Counting ends at the eleventh bracket, the first past the limit, not at the last of the
    // 100000.
    EXPECT_EQ(JsonNestingDepth(deep, 10), 11u);
    // A depth equal to the limit still passes.
    EXPECT_TRUE(JsonDepthWithin(std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']')));
}

}  // namespace
}  // namespace kav::common
