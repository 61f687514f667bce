#pragma once
// File and folder helpers of the configuration library.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace kav::cfg {

// The whole file; nullopt when it does not exist or cannot be read.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path);

// Deletes every file in the folder and its subfolders; the folders stay. Symbolic links are removed as
// links and never followed. Returns true.
bool ClearFolderTree(const std::filesystem::path& folder);

// The first entry (by name) of the mask's folder whose name matches the mask's wildcard pattern
// ("*" and "?", case ignored), when that entry is a file; nullopt when the folder does not exist,
// nothing matches or the first match is a folder.
std::optional<std::filesystem::path> FindFirstMatchingFile(const std::filesystem::path& mask);

// The folder a file is proposed in: the user's desktop folder, or the home folder when there is no
// desktop folder (a fresh account often has none, and a file dialog pointed at a missing folder opens in
// the working directory).
std::filesystem::path GetDesktopFolder();
// `desktop` when it is an existing folder, else `home`.
std::filesystem::path DesktopOrHome(const std::filesystem::path& desktop, const std::filesystem::path& home);

// A debugging hook of the controller operations; keeps nothing.
inline void SaveDebugCopy(std::span<const uint8_t> /*data*/, const std::filesystem::path& /*name*/) {}

}  // namespace kav::cfg
