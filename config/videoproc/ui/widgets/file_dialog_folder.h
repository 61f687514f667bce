#pragma once
// Where an open dialog starts: its own folder when it exists, else the fallback (a dialog given a
// missing folder would offer the folder's name as the file to open).
#include <filesystem>
#include <system_error>

namespace kav::vp {

inline std::filesystem::path ExistingFolderOr(const std::filesystem::path& folder,
                                              const std::filesystem::path& fallback) {
    std::error_code ec;
    return std::filesystem::is_directory(folder, ec) ? folder : fallback;
}

}  // namespace kav::vp
