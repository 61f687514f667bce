#pragma once
// The language the library's windows open in: a language index of the windows' texts from a Windows
// language identifier, or from the user's locale when the host asks for none.
#include <string>

namespace kav::api {

// The language index for a Windows language identifier (1 English for any other).
int LanguageIndexOfLcid(int lcid);
// The Windows language identifier of a locale name ("zh_TW.UTF-8", "de_DE"); 1033 for an unknown one.
int LcidOfLocaleName(const std::string& locale);
// The window's language: `requested` unless it is 0, then the user's (from the locale name).
int ResolveLanguageIndex(int requested, const std::string& userLocale);

}  // namespace kav::api
