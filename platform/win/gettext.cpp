#include "platform/win/gettext.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/win/program_folder.h"
#include "platform/win/qt_language.h"

namespace kav::win {
namespace {

// The further domains and the preferred ones of the open scopes (innermost last), guarded by their
// mutex; gettext's own state is the library's.
struct ExtraDomains {
    std::mutex mutex;
    std::vector<std::string> names;
    std::vector<std::string> preferred;
};

ExtraDomains& Extra() {
    static ExtraDomains domains;
    return domains;
}

bool PlainCLocale(const char* name) {
    return name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

}  // namespace

std::filesystem::path CatalogFolder() {
    std::error_code ec;
    const std::filesystem::path besideProgram = ExecutablePath().parent_path() / "locale";
    if (std::filesystem::is_directory(besideProgram, ec)) return besideProgram;
    try {
        return ProgramFolder() / "locale";
    } catch (const ProgramFolderRefused&) {
        return besideProgram;  // no catalogs from a folder that is not used
    }
}

void InitTranslations(std::string_view domain, const std::filesystem::path& catalogFolder) {
    const std::string name(domain);
    bindtextdomain(name.c_str(), catalogFolder.c_str());
    bind_textdomain_codeset(name.c_str(), "UTF-8");
    textdomain(name.c_str());
}

void AddTranslationDomain(std::string_view domain, const std::filesystem::path& catalogFolder) {
    const std::string name(domain);
    bindtextdomain(name.c_str(), catalogFolder.c_str());
    bind_textdomain_codeset(name.c_str(), "UTF-8");
    ExtraDomains& extra = Extra();
    std::lock_guard lock(extra.mutex);
    for (const std::string& known : extra.names)
        if (known == name) return;
    extra.names.push_back(name);
}

void SetTranslationLanguage(std::string_view code) {
    FollowQtLanguage(code);
    std::lock_guard lock(Extra().mutex);
    // gettext ignores the language list under the plain C locale, which a program started without
    // LANG (a service, a virtual X server) has.
    if (PlainCLocale(std::setlocale(LC_MESSAGES, nullptr))) std::setlocale(LC_MESSAGES, "C.UTF-8");
    if (code.empty()) {
        unsetenv("LANGUAGE");
    } else {
        setenv("LANGUAGE", std::string(code).c_str(), 1);
    }
    // Setting the default domain again makes the library forget the translations it has looked up
    // so far; without it a switch shows the first language's texts until the program ends.
    if (const char* domain = textdomain(nullptr)) textdomain(std::string(domain).c_str());
}

std::string Translate(const char* msgid) {
    if (msgid == nullptr || *msgid == '\0') return {};
    {
        ExtraDomains& extra = Extra();
        std::lock_guard lock(extra.mutex);
        if (!extra.preferred.empty()) {
            const char* own = dgettext(extra.preferred.back().c_str(), msgid);
            if (own != msgid) return own;
        }
    }
    const char* text = gettext(msgid);
    if (text != msgid) return text;
    ExtraDomains& extra = Extra();
    std::lock_guard lock(extra.mutex);
    for (const std::string& domain : extra.names) {
        text = dgettext(domain.c_str(), msgid);
        if (text != msgid) return text;
    }
    return msgid;
}

PreferredTextDomain::PreferredTextDomain(std::string_view domain) {
    ExtraDomains& extra = Extra();
    std::lock_guard lock(extra.mutex);
    extra.preferred.emplace_back(domain);
}

PreferredTextDomain::~PreferredTextDomain() {
    ExtraDomains& extra = Extra();
    std::lock_guard lock(extra.mutex);
    extra.preferred.pop_back();
}

}  // namespace kav::win
