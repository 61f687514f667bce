/*
 * Checks that generated GUID texts are well formed and distinct, and that IsGuidText accepts the
 * braced form alone.
 */
#include "platform/win/guid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace kav::win {
namespace {

TEST(Guid, NewTextHasRegistryFormAndDoesNotRepeat) {
    // The fixed 4 is the version digit of a random GUID, and [89AB] holds its variant bits.
    const std::regex form(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\})");
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        auto text = NewGuidText();
        ASSERT_TRUE(std::regex_match(text, form)) << text;
        ASSERT_TRUE(IsGuidText(text));
        // insert reports false in second when the text is already in the set.
        ASSERT_TRUE(seen.insert(text).second) << "repeated " << text;
    }
}

TEST(Guid, CheckRefusesAnythingElse) {
    // Lower-case digits pass the check, although new texts use upper case.
    EXPECT_TRUE(IsGuidText("{0A1B2C3D-4E5F-6789-abcd-ef0123456789}"));
    // Near misses include absent braces, a last group of 11 or 13 digits, an underscore for a
    // hyphen, a G and a trailing character.
    for (const char* bad :
         {"", "{}", "0A1B2C3D-4E5F-6789-ABCD-EF0123456789", "{0A1B2C3D-4E5F-6789-ABCD-EF012345678}",
          "{0A1B2C3D-4E5F-6789-ABCD-EF01234567890}", "{0A1B2C3D_4E5F-6789-ABCD-EF0123456789}",
          "{0A1B2C3D-4E5F-6789-ABCD-EF012345678G}", "{../../../etc/passwd-0000-0000-00000000}",
          "{0A1B2C3D-4E5F-6789-ABCD-EF0123456789}x"}) {
        EXPECT_FALSE(IsGuidText(bad)) << bad;
    }
}

}  // namespace
}  // namespace kav::win
