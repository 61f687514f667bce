/*
 * Maps between language ids, catalogue codes and locale names through two constant tables. Lookups
 * do not fail: an id out of range gives the "Automatic" entry, an unknown locale gives English,
 * and an argument that is not a usable id gives automatic. The environment's locale name can be
 * passed on as it is, since the locale lookup strips the codeset and modifier itself.
 */
#include "capture-sender/core/languages.h"

#include <array>
#include <charconv>
#include <cstdlib>

namespace kav::fencel {
namespace {

// LanguageById uses the id as the index, so each entry must stand at the position of its id.
constexpr std::array<LanguageEntry, kLanguageCount> kLanguages = {{
    {0, "", "Automatic"},
    {1, "en", "English"},
    {2, "zh_cn", "Simplified Chinese"},
    {3, "zh_tw", "Traditional Chinese"},
    {4, "ko", "Korean"},
    {5, "ja", "Japanese"},
    {6, "fr", "French"},
    {7, "ru", "Russian"},
    {8, "th", "Thai"},
    {9, "ar", "Arabic"},
    {10, "de", "German"},
    {11, "es", "Spanish"},
    {12, "pt", "Portuguese"},
    {13, "vi", "Vietnamese"},
    {14, "kk", "Kazakh"},
    {15, "hr", "Croatian"},
    {16, "tr", "Turkish"},
}};

struct LocaleLanguage {
    std::string_view locale;  // language_TERRITORY
    int id;
};

// The locales the program has a language for, each with the country its catalogue was made for.
constexpr std::array<LocaleLanguage, 16> kLocaleLanguages = {{
    {"zh_TW", 3},
    {"de_DE", 10},
    {"en_US", 1},
    {"es_ES", 11},
    {"fr_FR", 6},
    {"ja_JP", 5},
    {"ko_KR", 4},
    {"pt_BR", 12},
    {"ru_RU", 7},
    {"hr_HR", 15},
    {"th_TH", 8},
    {"tr_TR", 16},
    {"vi_VN", 13},
    {"kk_KZ", 14},
    {"zh_CN", 2},
    {"ar_AE", 9},
}};

}  // namespace

const LanguageEntry& LanguageById(int id) {
    if (id < 0 || id >= kLanguageCount) return kLanguages[kAutomaticLanguage];
    return kLanguages[static_cast<std::size_t>(id)];
}

std::string_view LanguageCode(int id) {
    return LanguageById(id).code;
}

int LanguageIdOfLocale(std::string_view locale) {
    // Strip ".codeset" and "@modifier".
    const std::size_t end = locale.find_first_of(".@");
    // "zh_TW.UTF-8" becomes "zh_TW" and gives 3. The match is exact, so "de_AT" or a bare "de"
    // falls through to English.
    if (end != std::string_view::npos) locale = locale.substr(0, end);
    for (const LocaleLanguage& entry : kLocaleLanguages) {
        if (entry.locale == locale) return entry.id;
    }
    return kEnglish;
}

int LanguageIdOfArgument(std::string_view argument) {
    int id = 0;
    const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), id);
    // from_chars stops at the first character that is no digit, so "2x" parses as 2 but is refused
    // because its end was not reached.
    if (error != std::errc() || end != argument.data() + argument.size()) return kAutomaticLanguage;
    return id > kAutomaticLanguage && id < kLanguageCount ? id : kAutomaticLanguage;
}

std::string_view SystemLocaleName() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as unset, and the next one is tried.
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

}  // namespace kav::fencel
