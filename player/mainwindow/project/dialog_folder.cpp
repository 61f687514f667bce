/*
 * Chooses a dialog's start folder: the request's own first, then the remembered one, then the work
 * folder.
 */
#include "player/mainwindow/project/dialog_folder.h"

namespace kav::mainwindow {

std::filesystem::path DialogFolderMemory::StartFolder(const FileDialogRequest& request,
                                                      const std::filesystem::path& workFolder) const {
    if (!request.initialFolder.empty()) return request.initialFolder;
    return last_.empty() ? workFolder : last_;
}

void DialogFolderMemory::Chosen(const std::filesystem::path& file) {
    // A bare file name has no folder, so the remembered one stays.
    if (file.has_parent_path()) last_ = file.parent_path();
}

}  // namespace kav::mainwindow
