#include "platform/win/gettext.h"

#include <libintl.h>

#include <cstdlib>
#include <mutex>

namespace kav::win {
namespace {
std::mutex& LanguageMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

void InitTranslations(std::string_view domain, const std::filesystem::path& catalogFolder) {
    std::string name(domain);
    bindtextdomain(name.c_str(), catalogFolder.c_str());
    bind_textdomain_codeset(name.c_str(), "UTF-8");
    textdomain(name.c_str());
}

void SetTranslationLanguage(std::string_view locale) {
    std::lock_guard lock(LanguageMutex());
    if (locale.empty()) {
        unsetenv("LANGUAGE");
    } else {
        setenv("LANGUAGE", std::string(locale).c_str(), 1);
    }
}

std::string Translate(const char* msgid) {
    return gettext(msgid);
}

}  // namespace kav::win
