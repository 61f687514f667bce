#pragma once
// The interface languages: id 0 follows the system, ids 1-16 name a catalogue.
#include <string_view>

namespace kav::fencel {

inline constexpr int kLanguageCount = 17;
inline constexpr int kAutomaticLanguage = 0;
inline constexpr int kEnglish = 1;

struct LanguageEntry {
    int id;
    std::string_view code;      // catalogue folder; empty for "Automatic"
    std::string_view menuText;  // English caption of the menu item
};

// All 17 entries in id order.
const LanguageEntry& LanguageById(int id);
std::string_view LanguageCode(int id);

// The language id of a system locale name ("zh_TW.UTF-8", "de_DE", ...): the languages the program
// has, by their usual country; every other locale gives English.
int LanguageIdOfLocale(std::string_view locale);

// The language id the player passes as the program's first argument ("2"): a whole number from 1 to
// 16; anything else (no argument, "0", "abc", "17") gives automatic.
int LanguageIdOfArgument(std::string_view argument);

// The locale name of this process's environment (LC_ALL, LC_MESSAGES, LANG), "" when none is set.
std::string_view SystemLocaleName();

}  // namespace kav::fencel
