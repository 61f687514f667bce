#pragma once
// For tests of texts that the windows show in their language: every language the library offers, English
// aside, translates the texts in the catalog bound at the moment (win::InitTranslations).
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "config/model/common/shared_tables.h"
#include "platform/win/gettext.h"

namespace kav::cfg::testing {

// Expects each of `keys` to read otherwise than itself in every language but English; the language is
// `after` when it returns.
template <class Keys>
void ExpectEveryLanguageTranslates(const Keys& keys, std::string_view after = "en") {
    for (std::string_view code : LanguageCodes) {
        if (code.empty() || code == "en") continue;
        SCOPED_TRACE(std::string(code));
        win::SetTranslationLanguage(code);
        for (const auto& key : keys) {
            const std::string text(key);
            EXPECT_NE(win::_(text.c_str()), text);
        }
    }
    win::SetTranslationLanguage(after);
}

inline void ExpectEveryLanguageTranslates(std::initializer_list<const char*> keys,
                                          std::string_view after = "en") {
    ExpectEveryLanguageTranslates<std::initializer_list<const char*>>(keys, after);
}

}  // namespace kav::cfg::testing
