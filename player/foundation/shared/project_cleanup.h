#pragma once
// Dropping the references to missing files from a project file before it is loaded.
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace kav::foundation {

// Rewrites the project file at `path` without background-music entries whose "BackMusicFilename"
// is gone and without elements whose "Element_RealName" names a file that is gone (clock and timer
// areas keep all their elements; elements that name no file stay). Everything else stays as it is.
// The file is replaced atomically. Throws std::system_error when the file cannot be read or written
// and nlohmann::json::exception when it is not JSON. `writeText` gives the file text of the cleaned
// document (the project file's own layout); without it the document is written indented by two.
using ProjectTextWriter = std::function<std::string(const nlohmann::ordered_json&)>;
void CleanProjectFile(const std::filesystem::path& path, const ProjectTextWriter& writeText = {});

}  // namespace kav::foundation
