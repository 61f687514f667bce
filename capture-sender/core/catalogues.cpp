/*
 * Binds the text domain to a folder, starting in the environment's language, and switches language
 * on request.
 */
#include "capture-sender/core/catalogues.h"

#include "platform/win/gettext.h"

namespace kav::fencel {

void InitCatalogues(const std::filesystem::path& folder) {
    win::InitTranslations(kTextDomain, folder);
    win::SetTranslationLanguage({});
}

void SelectCatalogue(std::string_view code) {
    win::SetTranslationLanguage(code);
}

}  // namespace kav::fencel
