/*
 * Checks that a non-zero request beats the locale, that 0 falls back to it, and that an identifier
 * missing from the table, such as 1045, gives 1.
 */
#include <gtest/gtest.h>

#include "config/api/window_language.h"

namespace kav::api {
namespace {

TEST(WindowLanguageTest, RequestedLanguageOrTheUsersLocale) {
    struct Case {
        int requested;
        const char* locale;
        int language;
    };
    // "hel" must not match "he", so it ends at 1 and not 17.
    for (const Case& c : {Case{6, "de_DE.UTF-8", 6}, Case{0, "de_DE.UTF-8", 10}, Case{0, "zh_TW.UTF-8", 3},
                          Case{0, "zh_CN.UTF-8", 2}, Case{0, "ar_SA", 9}, Case{0, "he_IL", 17},
                          Case{0, "C", 1}, Case{0, "pl_PL", 1}, Case{0, "kk", 14}, Case{0, "hel", 1}}) {
        EXPECT_EQ(ResolveLanguageIndex(c.requested, c.locale), c.language) << c.locale;
    }
    EXPECT_EQ(LanguageIndexOfLcid(1049), 7);
    EXPECT_EQ(LanguageIndexOfLcid(1045), 1);
}

}  // namespace
}  // namespace kav::api
