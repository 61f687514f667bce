#pragma once
// The folder a project file dialog starts in when its request names none: the folder of the file last
// chosen in any of them, as a dialog that remembers where it was, or the Project work folder before
// any file was chosen, never the folder the program happened to be started from.
#include <filesystem>

#include "player/mainwindow/project/project_ui.h"

namespace kav::mainwindow {

class DialogFolderMemory {
  public:
    // The folder the dialog of this request opens in; workFolder is the Project work folder.
    std::filesystem::path StartFolder(const FileDialogRequest& request,
                                      const std::filesystem::path& workFolder) const;
    // A file chosen in a dialog: the next dialog without a folder of its own starts beside it.
    void Chosen(const std::filesystem::path& file);

  private:
    // --- GUI thread only
    std::filesystem::path last_;
};

}  // namespace kav::mainwindow
