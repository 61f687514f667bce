#pragma once
// The catalog language of each interface language number ([Settings] LanguageId, the editors'
// language ids).
#include <cstdint>
#include <string_view>

namespace kav::foundation {

// "en", "zh_cn", ...; empty for 0 (the system's language) and for numbers outside the table.
std::string_view LanguageCatalogCode(int32_t LanguageId);

}  // namespace kav::foundation
