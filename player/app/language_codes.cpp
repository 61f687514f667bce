/*
 * Forwards to the shared lookup, so the start-up and other callers get the same code.
 */
#include "player/app/language_codes.h"

#include "player/foundation/shared/language_codes.h"

namespace kav::app {

std::string_view LanguageCatalogCode(int32_t LanguageId) {
    return kav::foundation::LanguageCatalogCode(LanguageId);
}

}  // namespace kav::app
