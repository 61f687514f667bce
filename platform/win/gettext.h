#pragma once
// The translation hook. User-visible English texts are the catalog keys; `_("text")` returns the
// translation for the current language, or the text itself when there is none.
#include <filesystem>
#include <string>
#include <string_view>

namespace kav::win {

// Binds the text domain to its catalog folder (<folder>/<lang>/LC_MESSAGES/<domain>.mo) and makes it
// the default domain.
void InitTranslations(std::string_view domain, const std::filesystem::path& catalogFolder);

// Selects the language by its locale name ("zh_CN", "en"); an empty name restores the environment's.
void SetTranslationLanguage(std::string_view locale);

std::string Translate(const char* msgid);

// Shorthand used at every user-visible text.
inline std::string _(const char* msgid) {
    return Translate(msgid);
}

}  // namespace kav::win
