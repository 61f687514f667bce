/*
 * Turns a requested index or a locale name into a window language in two table steps: locale
 * prefix to Windows identifier, then identifier to language index. Both lookups fall back to
 * English, 1033 and 1.
 */
#include "config/api/window_language.h"

#include <array>
#include <cctype>

namespace kav::api {
namespace {

struct LcidLanguage {
    int lcid;
    int language;
};
constexpr std::array<LcidLanguage, 17> kLcidLanguages = {{
    {1028, 3},
    {1031, 10},
    {1033, 1},
    {1034, 11},
    {1036, 6},
    {1037, 17},
    {1041, 5},
    {1042, 4},
    {1046, 12},
    {1049, 7},
    {1050, 15},
    {1054, 8},
    {1055, 16},
    {1066, 13},
    {1087, 14},
    {2052, 2},
    {14337, 9},
}};

// Locale language (and region where it matters) to the Windows identifier.
struct LocaleLcid {
    const char* prefix;
    int lcid;
};
// Searched from the top, so zh_TW and zh_HK must stay above plain zh. That row would match them
// too, as '_' is not a letter, and give 2052.
constexpr std::array<LocaleLcid, 18> kLocaleLcids = {{
    {"zh_TW", 1028},
    {"zh_HK", 1028},
    {"zh", 2052},
    {"de", 1031},
    {"en", 1033},
    {"es", 1034},
    {"fr", 1036},
    {"he", 1037},
    {"ja", 1041},
    {"ko", 1042},
    {"pt", 1046},
    {"ru", 1049},
    {"hr", 1050},
    {"th", 1054},
    {"tr", 1055},
    {"vi", 1066},
    {"kk", 1087},
    {"ar", 14337},
}};

}  // namespace

int LanguageIndexOfLcid(int lcid) {
    for (const auto& entry : kLcidLanguages) {
        if (entry.lcid == lcid) return entry.language;
    }
    return 1;
}

int LcidOfLocaleName(const std::string& locale) {
    for (const auto& entry : kLocaleLcids) {
        const std::string prefix = entry.prefix;
        // Position 0 limits the search to the start of the name.
        if (locale.rfind(prefix, 0) != 0) continue;
        // A language alone must not match a longer language code ("he" in "hel").
        if (locale.size() == prefix.size() ||
            !std::isalpha(static_cast<unsigned char>(locale[prefix.size()])))
            return entry.lcid;
    }
    return 1033;
}

int ResolveLanguageIndex(int requested, const std::string& userLocale) {
    // A non-zero request is returned unchecked, even when the table has no such index.
    if (requested != 0) return requested;
    return LanguageIndexOfLcid(LcidOfLocaleName(userLocale));
}

}  // namespace kav::api
