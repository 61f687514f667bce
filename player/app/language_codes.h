#pragma once
// The catalog language of each interface language number ([Settings] LanguageId).
#include <cstdint>
#include <string_view>

namespace kav::app {

// "en", "zh_cn", ...; empty for 0 (the system's language) and for numbers outside the table.
std::string_view LanguageCatalogCode(int32_t LanguageId);

}  // namespace kav::app
