#include "capture-sender/core/catalogues.h"

#include <libintl.h>

#include <clocale>
#include <cstring>

#include "platform/win/gettext.h"

namespace kav::fencel {

void InitCatalogues(const std::filesystem::path& folder) {
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (messages == nullptr || std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    win::InitTranslations(kTextDomain, folder);
}

void SelectCatalogue(std::string_view code) {
    win::SetTranslationLanguage(code);
    // Setting the domain again makes the library forget the translations it has looked up so far.
    ::textdomain(kTextDomain);
}

}  // namespace kav::fencel
