/*
 * Turns a stored or clicked language number into the one in force and applies it to the window.
 * The automatic choice runs from the locale variables through LcidOfLocale and LanguageIdOfLcid,
 * ending at English (1) when nothing matches. LanguageSwitcher settles the number first, then
 * updates the menu checks, selects the catalog and has the view re-translate, in that order.
 */
#include "player/mainwindow/languages/languages.h"

#include <cstdlib>
#include <utility>

#include "platform/win/gettext.h"

namespace kav::mainwindow {

using kav::win::N_;

const std::array<LanguageEntry, kLanguageCount>& LanguageTable() {
    // A row's position must equal its id, because Apply uses the id as the index.
    static constexpr std::array<LanguageEntry, kLanguageCount> kTable = {{
        {0, "", "Language_Auto", N_("Automatic")},
        {1, "en", "Language_English", N_("English")},
        {2, "zh_cn", "Language_SpChina", N_("Simplified Chinese")},
        {3, "zh_tw", "Language_TwChina", N_("Traditional Chinese")},
        {4, "ko", "Language_Korean", N_("Korean")},
        {5, "ja", "Language_Japanese", N_("Japanese")},
        {6, "fr", "Language_French", N_("French")},
        {7, "ru", "Language_Russian", N_("Russian")},
        {8, "th", "Language_Thai", N_("Thai")},
        {9, "ar", "Language_Arabic", N_("Arabic")},
        {10, "de", "Language_German", N_("German")},
        {11, "es", "Language_Spanish", N_("Spanish")},
        {12, "pt", "Language_Portuguese", N_("Portuguese")},
        {13, "vi", "Language_Vietnamese", N_("Vietnamese")},
        {14, "kk", "Language_Kazakh", N_("Kazakh")},
        {15, "hr", "Language_Croatian", N_("Croatian")},
        {16, "tr", "Language_Turkish", N_("Turkish")},
    }};
    return kTable;
}

int32_t LanguageIdOfLcid(int32_t lcid) {
    static constexpr std::pair<int32_t, int32_t> kMap[] = {
        {1028, 3}, {1031, 10}, {1033, 1}, {1034, 11}, {1036, 6},  {1041, 5},  {1042, 4}, {1046, 12},
        {1049, 7}, {1050, 15}, {1054, 8}, {1055, 16}, {1066, 13}, {1087, 14}, {2052, 2}, {14337, 9},
    };
    for (const auto& [id, language] : kMap)
        if (id == lcid) return language;
    // Also catches the 0 of an unknown locale and identifiers without an entry: es_MX gives 2058,
    // which the map lacks, so it ends as English.
    return 1;
}

int32_t LcidOfLocale(std::string_view locale) {
    // Only language and territory count ("de_DE.UTF-8@euro" -> "de_DE").
    const std::size_t end = locale.find_first_of(".@");
    // Without '.' or '@', end is npos and the whole name is kept. The match below is exact, so
    // "de" or "C" gives 0.
    const std::string_view name = locale.substr(0, end);
    static constexpr std::pair<std::string_view, int32_t> kMap[] = {
        {"zh_TW", 1028},  {"de_DE", 1031}, {"en_US", 1033}, {"es_ES", 1034}, {"fr_FR", 1036},
        {"ja_JP", 1041},  {"ko_KR", 1042}, {"pt_BR", 1046}, {"ru_RU", 1049}, {"hr_HR", 1050},
        {"th_TH", 1054},  {"tr_TR", 1055}, {"vi_VN", 1066}, {"kk_KZ", 1087}, {"zh_CN", 2052},
        {"ar_AE", 14337}, {"es_MX", 2058}, {"pt_PT", 2070}, {"en_GB", 2057},
    };
    for (const auto& [key, lcid] : kMap)
        if (key == name) return lcid;
    return 0;
}

int32_t SystemLanguageId() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first non-empty variable decides even when its locale is unknown: LC_ALL=C gives 1
        // whatever LANG holds.
        if (value != nullptr && *value != '\0') return LanguageIdOfLcid(LcidOfLocale(value));
    }
    return 1;
}

bool IsRightToLeft(int32_t languageId) {
    return languageId == 9;
}

std::string_view WelcomePictureName(int32_t languageId) {
    return languageId == 2 || languageId == 3 ? "Bmp_welcome_cn" : "Bmp_welcome_en";
}

void SelectCatalogLanguage(std::string_view code) {
    kav::win::SetTranslationLanguage(code.empty() ? "en" : code);
}

// An empty function is replaced by the real one, so both members can be called unchecked. The view
// is held by reference and must outlive the switcher.
LanguageSwitcher::LanguageSwitcher(LanguageView& view, std::function<int32_t()> systemLanguageId,
                                   std::function<void(std::string_view)> selectCatalog)
    : view_(view),
      systemLanguageId_(systemLanguageId ? std::move(systemLanguageId)
                                         : std::function<int32_t()>(SystemLanguageId)),
      selectCatalog_(selectCatalog ? std::move(selectCatalog)
                                   : std::function<void(std::string_view)>(SelectCatalogLanguage)) {}

// Needs an id within the table, as the lookup has no bounds check; both callers pass 1 to 16.
void LanguageSwitcher::Apply(int32_t id) {
    for (const LanguageEntry& entry : LanguageTable())
        view_.SetLanguageChecked(entry.id, entry.id == id);
    // Must come before Retranslate, or the view would fetch its texts from the old catalog.
    selectCatalog_(LanguageTable()[static_cast<std::size_t>(id)].code);
    view_.Retranslate(id);
}

int32_t LanguageSwitcher::uselanguages(int32_t storedId) {
    int32_t id = storedId;
    if (id < 1 || id >= kLanguageCount) id = systemLanguageId_();
    // The detector may be supplied by the caller, so its result is range-checked too. On a German
    // system 0 or 42 becomes 10.
    if (id < 1 || id >= kLanguageCount) id = 1;
    Apply(id);
    return id;
}

int32_t LanguageSwitcher::L_LanguageClick(int32_t tag) {
    int32_t id = tag;
    if (id < 1 || id >= kLanguageCount) id = systemLanguageId_();
    if (id < 1 || id >= kLanguageCount) id = 1;
    Apply(id);
    // Stores the settled number, not the tag: clicking Automatic on a German system saves 10,
    // which uselanguages later keeps without detecting again.
    view_.SaveLanguageId(id);
    return id;
}

}  // namespace kav::mainwindow
