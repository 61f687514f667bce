#pragma once
// The package dialog ("Project Package"): exports the open project to a ".pkgqy" package
// (opmode 0) or imports one (opmode 1), on its own thread while the dialog shows the progress.
// Cancel stops the work; a cancelled or failed import leaves the program folder as it was.
// When the work has ended the dialog tells its owner (`fmainhandle`, with its opmode) and closes.
#include <QDialog>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/win/prompt.h"
#include "player/mainwindow/package/project_package.h"
#include "player/mainwindow/project/project_ui.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace kav::mainwindow {

// Message that starts the operation.
inline constexpr int kPackageStartMessage = 5028;

// What an export packs: the project document, the folder its relative names start from and the
// folder of its side files.
struct PackageSource {
    kav::model::Json document;
    std::filesystem::path baseFolder;
    std::filesystem::path sideFolder;
};

class Tfrmpjexport : public QDialog {
  public:
    Tfrmpjexport(win::Prompter& prompter, QWidget* parent = nullptr);
    ~Tfrmpjexport() override;

    // The package file.
    std::filesystem::path bakfilename;
    // 0 export, 1 import.
    int opmode = 0;
    // Told with the opmode when the operation has ended.
    std::function<void(int opmode)> fmainhandle;
    // Export: what to pack. Import: the "Project" work folder the package is unpacked under.
    PackageSource source;
    std::filesystem::path projectRoot;
    // The import's result record.
    timportfile_status status;

    // Starts the operation (message 5028); the dialog closes itself when it has ended.
    void Start();
    bool Running() const { return running_; }
    void reject() override;

    QLabel* lblStatus = nullptr;
    QProgressBar* pbProgress = nullptr;
    QPushButton* btnCancel = nullptr;

  private:
    void Finished(const PackageResult& result);

    win::Prompter& prompter_;
    // UI thread only.
    bool running_ = false;
    // Owned worker; stopped and joined in the destructor.
    std::jthread worker_;
};

// The main window's package dialog: shown modally; it starts itself and closes when the work has
// ended. `status` receives the import's result.
void RunPackageDialog(QWidget* parent, win::Prompter& prompter, int opmode,
                      const std::filesystem::path& bakfilename, PackageSource source,
                      const std::filesystem::path& projectRoot, timportfile_status& status,
                      std::function<void(int opmode)> fmainhandle = {});

}  // namespace kav::mainwindow
