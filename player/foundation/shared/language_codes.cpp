/*
 * Turns a language number into its catalog code by position in a constant table, so the entries
 * must keep their order.
 */
#include "player/foundation/shared/language_codes.h"

#include <array>

namespace kav::foundation {

std::string_view LanguageCatalogCode(int32_t LanguageId) {
    static constexpr std::array<std::string_view, 17> kCodes = {"",   "en", "zh_cn", "zh_tw", "ko", "ja",
                                                                "fr", "ru", "th",    "ar",    "de", "es",
                                                                "pt", "vi", "kk",    "hr",    "tr"};
    // Tested before the cast, which would turn a negative number into a huge index.
    if (LanguageId < 0 || LanguageId >= static_cast<int32_t>(kCodes.size())) return {};
    return kCodes[static_cast<std::size_t>(LanguageId)];
}

}  // namespace kav::foundation
