#pragma once
// Deleting a folder tree. Links are removed as links and never followed; the process's current
// directory is left alone (paths are absolute), so other threads are not disturbed.
#include <filesystem>

namespace kav::foundation {

// Deletes every entry of `folder`: plain subfolders are emptied recursively and removed, anything
// else is deleted as a file (a link as a link). A folder that held no entry at all is removed itself.
// False when the folder cannot be listed, else true.
bool DeleteFolderContents(const std::filesystem::path& folder);

// False for an empty path; otherwise deletes the folder's contents and then the folder; true only when
// both succeed (the folder is gone).
bool DeleteFolderTree(const std::filesystem::path& folder);

}  // namespace kav::foundation
