#pragma once
// What the project commands ask of the main window's user interface: questions and messages, the file
// dialogs, the lost-file dialog, the package dialog, the caption, the property-frame stack, the screen
// tabs and the recent-file menu. The main window implements it; tests script it.
#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/win/prompt.h"

namespace kav::mainwindow {

class TreeNode;

// Results of the lost-file dialog.
inline constexpr int kLostDeleteOpen = 3;
inline constexpr int kLostDirectOpen = 4;
inline constexpr int kLostCancel = 5;

struct FileDialogRequest {
    // Filter text "description|pattern".
    std::string filter;
    // Default extension with its dot (".pkgqy"), empty for none.
    std::string defaultExtension;
    // Folder and file name the dialog starts with; empty leaves whatever the dialog holds.
    std::filesystem::path initialFolder;
    std::string fileName;
    // Save dialogs: ask before overwriting an existing file.
    bool overwritePrompt = false;
};

// What the package import reports back.
struct timportfile_status {
    bool Illegalexit = false;    // the user cancelled
    bool errorfile = false;      // the import failed
    std::string returnfilename;  // the unpacked project file ("backup.qy")
};

enum class PackageDialogOutcome {
    Finished,      // the dialog ran; for an import the status tells the result
    AlreadyOpen,   // a package dialog is open already: nothing was done
    NotAvailable,  // this build has no package dialog
};

class ProjectUi {
  public:
    virtual ~ProjectUi() = default;

    virtual kav::win::Prompter& prompter() = 0;

    // The file dialogs: the chosen path, or nothing when cancelled.
    virtual std::optional<std::filesystem::path> OpenFileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<std::filesystem::path> SaveFileDialog(const FileDialogRequest& request) = 0;

    // The lost-file dialog ("Project File Manager") over the project at `projet` with one list of lines
    // "program | area | path" per screen, shown modally and centred over the main window; its result:
    // kLostDeleteOpen, kLostDirectOpen or kLostCancel.
    virtual int ShowLostFiles(const std::filesystem::path& projet,
                              std::span<const std::vector<std::string>> showmslist) = 0;

    // The package dialog: opmode 0 exports the open project to `bakfilename`, 1 imports the package
    // at `bakfilename` and fills `status`.
    virtual PackageDialogOutcome RunPackageDialog(int opmode, const std::filesystem::path& bakfilename,
                                                  timportfile_status& status) = 0;

    // Window caption of the main window.
    virtual void SetCaption(const std::string& caption) = 0;
    // Makes page `page` of the property-frame stack the active one (0 none, 1 screen, 2 program, ...).
    virtual void ShowPropertyPage(int page) = 0;
    // Makes screen `index` the current screen (renderer and tree) without touching the tabs.
    virtual void SetCurrentScreen(int index) = 0;
    // Shows page `index` of the screen tabs and runs their change handling.
    virtual void ShowScreenTab(int index) = 0;
    // Runs the screen selection of the tree (what a selection of `node` in screen `screen`'s tree does).
    virtual void RunScreenSelection(int screen, TreeNode& node) = 0;
    // Shows the six recent-file entries in the menu (empty entries hidden).
    virtual void RefreshRecentMenu(const std::array<std::string, 6>& entries) = 0;
};

}  // namespace kav::mainwindow
