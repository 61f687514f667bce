/*
 * Maps an element's id and extension to its cache and project paths, and copies the file between
 * them or deletes the cached one. Every path is built by CacheSideFile or ProjectSideFile, which
 * check ids and extension first, so a refused name throws before any file is touched.
 */
#include "player/model/core/side_files.h"

#include <fstream>
#include <iterator>
#include <string>

#include "platform/win/atomic_file.h"
#include "platform/win/guid.h"
#include "player/model/core/app_context.h"

namespace kav::model {
namespace {

// Extensions are the kinds' own constants (".txfpic", ...); anything that could leave the folder is refused.
void RequireExtension(std::string_view extension) {
    if (extension.empty() || extension.front() != '.' || extension.find('/') != std::string_view::npos ||
        extension.find('\0') != std::string_view::npos)
        throw InvalidIdError("Side file extension \"" + std::string(extension) +
                             "\" is not a plain extension");
}

// Copies through a temporary file, so that a crash never leaves half a copy.
bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    // The error code keeps a missing source from throwing: it simply yields false. A source that
    // exists but cannot be opened does throw, so callers can tell "nothing to copy" from a failed
    // copy.
    std::error_code error;
    if (!std::filesystem::is_regular_file(from, error)) return false;
    std::ifstream in(from, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read " + from.string());
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The target folder must exist before the write, and a project's first save may be what
    // creates it.
    std::filesystem::create_directories(to.parent_path());
    kav::win::WriteFileAtomically(to, bytes);
    return true;
}

}  // namespace

void RequireGuidId(std::string_view id, std::string_view what) {
    if (!kav::win::IsGuidText(id))
        throw InvalidIdError(std::string(what) + " \"" + std::string(id) +
                             "\" is not a GUID; refusing to use it as a file name");
}

std::filesystem::path CacheSideFile(std::string_view elementId, std::string_view extension) {
    RequireGuidId(elementId, "Element id");
    RequireExtension(extension);
    return CurrentAppContext().CacheFolderPath() / (std::string(elementId) + std::string(extension));
}

std::filesystem::path ProjectSideFile(std::string_view projectId, std::string_view elementId,
                                      std::string_view extension) {
    RequireGuidId(projectId, "Project id");
    RequireGuidId(elementId, "Element id");
    RequireExtension(extension);
    return CurrentAppContext().ProjectFolderPath() / std::string(projectId) /
           (std::string(elementId) + std::string(extension));
}

bool SaveSideFile(std::string_view projectId, std::string_view elementId, std::string_view extension) {
    // Both paths are worked out before CopyFile runs, so a bad project id stops the save even when
    // there is no working copy.
    return CopyFile(CacheSideFile(elementId, extension), ProjectSideFile(projectId, elementId, extension));
}

bool RestoreSideFile(std::string_view projectId, std::string_view elementId, std::string_view extension) {
    return CopyFile(ProjectSideFile(projectId, elementId, extension), CacheSideFile(elementId, extension));
}

bool DeleteSideFile(std::string_view elementId, std::string_view extension) {
    // A file system error is swallowed and returns false, just like a file that was not there; a
    // malformed id still throws.
    std::error_code error;
    return std::filesystem::remove(CacheSideFile(elementId, extension), error);
}

}  // namespace kav::model
