// The language of the system's locale and the catalogue codes.
#include "capture-sender/core/languages.h"

#include <gtest/gtest.h>

namespace kav::fencel {
namespace {

// The language part decides and an encoding or a modifier such as "@euro" is ignored. Chinese also
// needs the territory: zh_TW gives 3, zh_CN gives 2. A language without an entry, such as nl_NL,
// gives 1.
TEST(LanguagesTest, SystemLocaleToLanguageId) {
    struct Case {
        const char* locale;
        int id;
    };
    const Case cases[] = {{"zh_TW.UTF-8", 3},
                          {"de_DE", 10},
                          {"en_US.UTF-8", 1},
                          {"es_ES@euro", 11},
                          {"zh_CN.UTF-8", 2},
                          {"ar_AE", 9},
                          {"pt_BR", 12},
                          {"kk_KZ", 14},
                          {"nl_NL", 1},
                          {"C", 1},
                          {"", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(LanguageIdOfLocale(c.locale), c.id) << c.locale;
}

// The whole argument must be a number from 1 to 16. Trailing letters, a leading blank, a sign or a
// number too large for an int give 0 instead of a partly read value.
TEST(LanguagesTest, LanguageIdThePlayerPasses) {
    struct Case {
        const char* argument;
        int id;
    };
    const Case cases[] = {{"1", 1},  {"2", 2}, {"7", 7},  {"16", 16}, {"0", 0},  {"17", 0},
                          {"-2", 0}, {"", 0},  {"2x", 0}, {"abc", 0}, {" 2", 0}, {"99999999999", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(LanguageIdOfArgument(c.argument), c.id) << '"' << c.argument << '"';
}

// An id past the last language, here 17, yields the entry with id 0.
TEST(LanguagesTest, CodesAndCaptions) {
    EXPECT_EQ(LanguageCode(0), "");
    EXPECT_EQ(LanguageCode(2), "zh_cn");
    EXPECT_EQ(LanguageCode(16), "tr");
    EXPECT_EQ(LanguageById(9).menuText, "Arabic");
    EXPECT_EQ(LanguageById(17).id, 0);
}

}  // namespace
}  // namespace kav::fencel
