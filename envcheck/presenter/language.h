#pragma once
// The dialog's language: the host's language id, or the session's language when the id names none,
// and the built-in catalog that translates it.
#include <string>
#include <string_view>

#include "common/translations/mo_catalog.h"

namespace kav::envcheck {

// 1 "en", 2 "zh_cn", 3 "zh_tw", 4 "ko", 5 "ja", 6 "fr", 7 "ru", 8 "th", 9 "ar", 10 "de", 11 "es",
// 12 "pt", 13 "vi"; empty for any other id.
std::string LanguageCodeOf(int languageId);

// The language to translate into: the id's code, else `langVariable` (the LANG setting, cut at "." and
// "@"), else `systemLanguage`.
std::string ChooseLanguage(int languageId, std::string_view langVariable, std::string_view systemLanguage);

// The name of a language's built-in catalog: "zh_cn" -> "LOCALE_ZH_CN_DEFAULT".
std::string CatalogResourceName(std::string_view language);

// The built-in catalog of `language`; an empty catalog (English texts) when there is none.
kav::common::MoCatalog LoadCatalog(std::string_view language);

// The system's language when LANG is not set: LANG of /etc/default/locale under `root`, else "en".
std::string SystemLanguage(std::string_view root);

}  // namespace kav::envcheck
