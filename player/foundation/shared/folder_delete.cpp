/*
 * Empties a folder depth first and, through the second function, removes the folder as well.
 * Failures on single entries are passed over, so the existence check at the end decides whether
 * the tree is gone.
 */
#include "player/foundation/shared/folder_delete.h"

#include <vector>

namespace kav::foundation {

namespace fs = std::filesystem;

bool DeleteFolderContents(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_symlink(folder, ec) || !fs::is_directory(folder, ec)) return false;
    std::vector<fs::directory_entry> entries;
    // Collects the entries before deleting, because it is unspecified whether an open directory
    // iterator notices entries removed meanwhile.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    if (ec) return false;
    for (const auto& entry : entries) {
        std::error_code typeError;
        if (entry.is_directory(typeError) && !entry.is_symlink(typeError)) {
            DeleteFolderContents(entry.path());
            std::error_code ignored;
            fs::remove(entry.path(), ignored);
        } else {
            std::error_code ignored;
            fs::remove(entry.path(), ignored);  // a file, or a link (never its target)
        }
    }
    if (entries.empty()) {
        std::error_code ignored;
        fs::remove(folder, ignored);
    }
    return true;
}

bool DeleteFolderTree(const fs::path& folder) {
    if (folder.empty()) return false;
    if (!DeleteFolderContents(folder)) return false;
    std::error_code ec;
    // The folder may be gone already if it was empty; removing a missing path is no error.
    fs::remove(folder, ec);
    return !fs::exists(fs::symlink_status(folder, ec));
}

}  // namespace kav::foundation
