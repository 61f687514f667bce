/*
 * Checks the lookup of embedded resources by name and type: case is ignored in both, and a name
 * present under one type is not found under another.
 */
#include "platform/win/resources.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kav::win {
namespace {

TEST(Resources, EmbeddedResourceIsFoundIgnoringCase) {
    auto text = LoadResourceText("LOG4DCONFIG", "rcdata");
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("log4d.logger.DataExchange=Fil1,info,error"), std::string::npos);
    auto names = ResourceNames("RCDATA");
    // The list gives the name in lower case, although the lookup above asked in upper case.
    EXPECT_NE(std::find(names.begin(), names.end(), "log4dconfig"), names.end());
}

TEST(Resources, MissingResourceIsEmpty) {
    EXPECT_FALSE(LoadResource("no-such-resource").has_value());
    EXPECT_FALSE(LoadResource("log4dconfig", "BITMAP").has_value());
}

}  // namespace
}  // namespace kav::win
