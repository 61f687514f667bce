/*
 * Checks that the JSON readers convert a member where they can and otherwise return the caller's
 * default, without throwing for a missing member or an unsuitable type.
 */
#include <gtest/gtest.h>

#include "config/model/common/json_readers.h"

namespace kav::cfg {
namespace {

TEST(JsonReadersTest, MemberOrDefault) {
    auto object = nlohmann::ordered_json::parse(
        R"({"n": 12, "u": 4000000000, "f": 2.9, "b": true, "s": "text", "z": null, "arr": [1]})");
    EXPECT_EQ(ReadJsonInt(object, "n", 7), 12);
    // Larger than a signed 32-bit number can hold, so the result must be wider.
    EXPECT_EQ(ReadJsonInt(object, "u", 7), 4000000000);
    // The fraction is cut off, not rounded: 2.9 gives 2.
    EXPECT_EQ(ReadJsonInt(object, "f", 7), 2);
    EXPECT_EQ(ReadJsonInt(object, "missing", 7), 7);
    EXPECT_EQ(ReadJsonInt(object, "s", 7), 7);
    EXPECT_EQ(ReadJsonInt(object, "z", 7), 7);
    EXPECT_TRUE(ReadJsonBool(object, "b", false));
    EXPECT_TRUE(ReadJsonBool(object, "n", false));
    EXPECT_TRUE(ReadJsonBool(object, "missing", true));
    EXPECT_FALSE(ReadJsonBool(object, "s", false));
    EXPECT_EQ(ReadJsonText(object, "s", "d"), "text");
    EXPECT_EQ(ReadJsonText(object, "n", "d"), "12");
    EXPECT_EQ(ReadJsonText(object, "arr", "d"), "d");
    EXPECT_EQ(ReadJsonText(object, "missing", "d"), "d");
    // An array has no named members, so the default comes back.
    EXPECT_EQ(ReadJsonInt(nlohmann::json::array(), "n", 3), 3);
}

}  // namespace
}  // namespace kav::cfg
