#pragma once
// The 17 interface languages of the main window: the table of language numbers ([Settings] LanguageId),
// catalog codes and menu items, the automatic choice from the system's language, and the language
// switch that checks the menu item, selects the catalog and has the window re-translate itself.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kav::mainwindow {

struct LanguageEntry {
    int32_t id;
    std::string_view code;      // catalog code; empty for "Automatic"
    std::string_view menuItem;  // object name of the menu item
    std::string_view caption;   // catalog key of the caption
};

inline constexpr int32_t kLanguageCount = 17;
const std::array<LanguageEntry, kLanguageCount>& LanguageTable();

// The Windows language identifier (LCID) to LanguageId; exactly the 16 recognised identifiers, any
// other gives 1 (English).
int32_t LanguageIdOfLcid(int32_t lcid);
// A POSIX locale name ("de_DE.UTF-8", "zh_TW") to the matching language identifier; 0 when unknown.
int32_t LcidOfLocale(std::string_view locale);
// The automatic choice from the system's message locale (LC_ALL, LC_MESSAGES, LANG in that order).
int32_t SystemLanguageId();

// Whether the language is written right to left (Arabic): the windows are then laid out mirrored.
bool IsRightToLeft(int32_t languageId);

// "Bmp_welcome_cn" for the Chinese languages, else "Bmp_welcome_en".
std::string_view WelcomePictureName(int32_t languageId);

// Makes `code` the catalog language of the program's texts and forgets translations looked up so far.
void SelectCatalogLanguage(std::string_view code);

class LanguageView {
  public:
    virtual ~LanguageView() = default;
    virtual void SetLanguageChecked(int32_t id, bool checked) = 0;
    // Re-translates the main form, its frames and the renderers' menus, and shows the welcome picture.
    virtual void Retranslate(int32_t languageId) = 0;
    virtual void SaveLanguageId(int32_t languageId) = 0;
};

class LanguageSwitcher {
  public:
    // `systemLanguageId` gives the automatic choice; `selectCatalog` selects a catalog code.
    LanguageSwitcher(LanguageView& view, std::function<int32_t()> systemLanguageId,
                     std::function<void(std::string_view)> selectCatalog);

    // At the first show: checks the item of the stored id (the detected one for 0) and translates.
    // Returns the id in force (never 0). A stored id outside 0..16 counts as 0.
    int32_t uselanguages(int32_t storedId);
    // A click on the item of `tag`; returns the new id (never 0) and saves it.
    int32_t L_LanguageClick(int32_t tag);

  private:
    void Apply(int32_t id);

    LanguageView& view_;
    std::function<int32_t()> systemLanguageId_;
    std::function<void(std::string_view)> selectCatalog_;
};

}  // namespace kav::mainwindow
