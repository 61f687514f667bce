/*
 * Reads whole files, empties folder trees, finds a file by wildcard and picks the folder to
 * propose for saving. Failures come back mainly as nullopt or a fallback path, with
 * std::error_code taking the place of exceptions in many filesystem calls.
 */
#include "config/model/common/files.h"

#include <fnmatch.h>

#include <QDir>
#include <QStandardPaths>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace kav::cfg {

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path) {
    std::error_code ec;
    // A folder is turned away here, since on Linux opening one as a stream can succeed and only
    // reading it fails.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool ClearFolderTree(const std::filesystem::path& folder) {
    std::error_code ec;
    // Paths are collected first and removed after the walk, so the iterator never runs over a tree
    // that is being changed.
    std::vector<std::filesystem::path> doomed;
    // Directory symlinks are not followed, so nothing outside the folder is touched.
    for (auto it = std::filesystem::recursive_directory_iterator(
             folder, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // The link test is needed because is_directory follows links and would leave a link to a
        // folder in place.
        if (it->is_symlink(ec) || !it->is_directory(ec)) doomed.push_back(it->path());
    }
    for (const auto& path : doomed)
        std::filesystem::remove(path, ec);
    return true;
}

std::optional<std::filesystem::path> FindFirstMatchingFile(const std::filesystem::path& mask) {
    std::filesystem::path folder = mask.parent_path();
    // A bare mask such as "*.bin" has no parent path and means the working directory.
    if (folder.empty()) folder = ".";
    std::string pattern = mask.filename().string();
    std::error_code ec;
    std::vector<std::filesystem::directory_entry> matches;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (fnmatch(pattern.c_str(), entry.path().filename().c_str(), FNM_CASEFOLD) == 0)
            matches.push_back(entry);
    }
    if (ec || matches.empty()) return std::nullopt;
    // Directory order is unspecified, so the smallest name is chosen. The comparison is
    // case-sensitive, unlike the match: "B.bin" comes before "a.bin".
    auto first = std::min_element(matches.begin(), matches.end(), [](const auto& a, const auto& b) {
        return a.path().filename() < b.path().filename();
    });
    if (first->is_directory(ec)) return std::nullopt;
    return first->path();
}

std::filesystem::path DesktopOrHome(const std::filesystem::path& desktop, const std::filesystem::path& home) {
    std::error_code error;
    // Qt returns an empty string when it cannot determine the location, which also leads to the
    // home folder.
    if (!desktop.empty() && std::filesystem::is_directory(desktop, error)) return desktop;
    return home;
}

std::filesystem::path GetDesktopFolder() {
    return DesktopOrHome(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString(),
                         QDir::homePath().toStdString());
}

}  // namespace kav::cfg
