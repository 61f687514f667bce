#pragma once
// Dropping the references to missing files from a project file before it is loaded.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kav::foundation {

// Rewrites the project file at `path` without background-music entries whose "BackMusicFilename"
// is gone and without elements whose "Element_RealName" names a file that is gone (areas whose type
// `keepsElements` names keep all their elements; elements that name no file stay). Everything else
// stays as it is.
// The file is replaced atomically. Throws std::system_error when the file cannot be read or written
// and nlohmann::json::exception when it is not JSON. `writeText` gives the file text of the cleaned
// document (the project file's own layout); without it the document is written indented by two.
using ProjectTextWriter = std::function<std::string(const nlohmann::ordered_json&)>;
// Whether an area of the type string ("ElementC_Type") keeps all its elements.
using AreaKeepsElements = std::function<bool(std::string_view areaType)>;
void CleanProjectFile(const std::filesystem::path& path, const AreaKeepsElements& keepsElements,
                      const ProjectTextWriter& writeText = {});

}  // namespace kav::foundation
