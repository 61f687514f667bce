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

#include "player/mainwindow/main/main_window_services.h"
#include "player/mainwindow/project/dialog_folder.h"
#include "player/mainwindow/project/project_ui.h"

namespace kav::mainwindow {

class TMain;

class MainWindowProjectUi final : public ProjectUi {
  public:
    // The services' showLostFiles, when set, stands in for the lost-file dialog.
    MainWindowProjectUi(TMain& window, const MainWindowServices& services)
        : window_(window), services_(services) {}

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
    TMain& window_;
    const MainWindowServices& services_;
    // Owned by the File menu.
    std::vector<QAction*> recentItems_;
    // --- GUI thread only
    DialogFolderMemory folders_;
};

}  // namespace kav::mainwindow
