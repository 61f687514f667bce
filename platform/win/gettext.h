#pragma once
// The translation hook. User-visible English texts are the catalog keys; `_("text")` returns the
// translation for the current language, or the text itself when there is none.
#include <filesystem>
#include <string>
#include <string_view>

namespace kav::win {

// The folder of the compiled catalogs (<folder>/<lang>/LC_MESSAGES/<domain>.mo): "locale" beside the
// executable, where the build and the installation put them; the program folder's "locale" when the
// executable has none.
std::filesystem::path CatalogFolder();

// Binds the text domain to its catalog folder and makes it the default domain.
void InitTranslations(std::string_view domain, const std::filesystem::path& catalogFolder);

// Binds a further text domain (a library's own catalog) that `Translate` consults for texts the
// default domain does not translate.
void AddTranslationDomain(std::string_view domain, const std::filesystem::path& catalogFolder);

// Selects the language by its catalog code ("zh_cn", "en"); an empty code restores the environment's.
// Texts looked up afterwards come from the new catalogs: translations looked up so far are forgotten,
// and the plain C message locale (under which catalogs are never read) becomes C.UTF-8. Qt's own texts
// follow on the application's thread (FollowQtLanguage).
void SetTranslationLanguage(std::string_view code);

std::string Translate(const char* msgid);

// While it lives, `Translate` looks texts up in `domain` before the default domain: the windows a
// library shows for its host take the library's own words where both catalogs hold a text in different
// senses ("Open" as a state, where the host's menu has the verb). Scopes nest; texts the domain does not
// translate still come from the others.
class PreferredTextDomain {
  public:
    explicit PreferredTextDomain(std::string_view domain);
    ~PreferredTextDomain();
    PreferredTextDomain(const PreferredTextDomain&) = delete;
    PreferredTextDomain& operator=(const PreferredTextDomain&) = delete;
};

// Shorthand used at every user-visible text.
inline std::string _(const char* msgid) {
    return Translate(msgid);
}

// Marks a catalog key kept in a table for extraction; the text is translated where it is shown.
constexpr const char* N_(const char* msgid) {
    return msgid;
}

}  // namespace kav::win
