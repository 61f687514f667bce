#pragma once
// The main window as the project commands see it: its prompter, the file, lost-file and package
// dialogs over it, its caption, its property pages, its screen tabs and the recent-file menu. Used
// on the GUI thread only.
#include <QAction>

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/win/prompt.h"
#include "player/mainwindow/main/main_window_services.h"
#include "player/mainwindow/main/screen_selection.h"
#include "player/mainwindow/project/dialog_folder.h"
#include "player/mainwindow/project/project_ui.h"

class QWidget;

namespace kav::mainwindow {

class ProjectFile;

// What the project UI speaks for, handed to it by the window that composes it.
struct ProjectUiParts {
    // The window: the dialogs' owner, and its caption.
    QWidget& window;
    // Its showLostFiles, when set, stands in for the lost-file dialog.
    const UserQuestions& questions;
    kav::win::Prompter& prompter;
    ScreenSelection selection;
    // The open project, which the package dialog exports; null before it is made.
    std::function<ProjectFile*()> project;
};

class MainWindowProjectUi final : public ProjectUi {
  public:
    explicit MainWindowProjectUi(ProjectUiParts parts) : parts_(std::move(parts)) {}

    // The recent-file items of the File menu, in menu order.
    void SetRecentItems(std::vector<QAction*> items) { recentItems_ = std::move(items); }

    kav::win::Prompter& prompter() override;
    std::optional<std::filesystem::path> OpenFileDialog(const FileDialogRequest& request) override;
    std::optional<std::filesystem::path> SaveFileDialog(const FileDialogRequest& request) override;
    int ShowLostFiles(const std::filesystem::path& projet,
                      std::span<const std::vector<std::string>> showmslist) override;
    PackageDialogOutcome RunPackageDialog(int opmode, const std::filesystem::path& bakfilename,
                                          timportfile_status& status) override;
    void SetCaption(const std::string& caption) override;
    void ShowPropertyPage(int page) override;
    void SetCurrentScreen(int index) override;
    void ShowScreenTab(int index) override;
    void RunScreenSelection(int screen, TreeNode& node) override;
    void RefreshRecentMenu(const std::array<std::string, 6>& entries) override;

  private:
    ProjectUiParts parts_;
    // Owned by the File menu.
    std::vector<QAction*> recentItems_;
    // --- GUI thread only
    DialogFolderMemory folders_;
};

}  // namespace kav::mainwindow
