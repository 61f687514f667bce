#pragma once
// The translation catalogues of the capture sender: locale/<code>/LC_MESSAGES/fencel.mo in the folder
// of the program.
#include <filesystem>
#include <string_view>

namespace kav::fencel {

inline constexpr const char* kTextDomain = "fencel";

// Binds the text domain to `folder` and makes sure that catalogues are looked up at all (the plain C
// locale never reads them, so it becomes C.UTF-8 for messages).
void InitCatalogues(const std::filesystem::path& folder);

// Selects the catalogue of a language code ("de", "zh_cn"; "" for the environment's language); texts
// looked up afterwards come from it.
void SelectCatalogue(std::string_view code);

}  // namespace kav::fencel
