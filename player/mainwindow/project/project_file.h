#pragma once
// The project document of the main window: every configured screen's program pages, play areas and
// elements stored as one ".qy" JSON file. New, open, save, save as, the backup copy, change detection,
// the check for missing media files, the recent-file list and the hand-over to the package dialog.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/detailed_text.h"
#include "player/foundation/settings/settings_store.h"
#include "player/mainwindow/core/startup_state.h"
#include "player/mainwindow/project/project_screen.h"
#include "player/mainwindow/project/project_ui.h"
#include "player/model/core/json_text.h"

namespace kav::mainwindow {

// Results of CheckProjectFile.
inline constexpr int32_t kCheckOk = 0;           // file missing, or nothing missing on the last screen
inline constexpr int32_t kCheckLostOrBad = 1;    // not JSON, or files missing on the last screen
inline constexpr int32_t kCheckEmptyScreen = 2;  // the last screen examined has no areas
inline constexpr int32_t kCheckRefused = 7;      // "ProgramVersion" is "v 2.0"

// Minimum area size kept by the loader.
inline constexpr int32_t kMinAreaWidth = 16;
inline constexpr int32_t kMinAreaHeight = 8;

struct StageTargets;
struct StagedProject;

struct ProjectEnvironment {
    // The screens in screen order; WndRectCount of the settings should equal their number.
    std::vector<ProjectScreen*> screens;
    kav::foundation::KavrinovaSettings* settings = nullptr;
    // "KavrinovaConfig.ini", where the recent list is written.
    std::filesystem::path settingsFile;
    WorkFolders folders;
    ProjectUi* ui = nullptr;
    // True while any screen plays: the project commands then do nothing.
    std::function<bool()> playing;
    // The main window's handle, given to every loaded area as its owner.
    int32_t mainWindowHandle = 0;
    const kav::win::Clock* clock = &kav::win::SystemClock();
    // Writes a line to the program log about a project that could not be opened; null: no log.
    std::function<void(const std::string&)> logError;
};

class ProjectFile {
  public:
    explicit ProjectFile(ProjectEnvironment environment);

    // --- document state
    // The project document, rebuilt at every save and comparison, and its "Screen" array.
    kav::model::Json Fplaybilljson;
    kav::model::Json& Fscreenjson();
    const std::filesystem::path& CurrentProjectPath() const { return projectPath_; }
    void SetCurrentProjectPath(std::filesystem::path path) { projectPath_ = std::move(path); }
    const std::string& ProjectId() const { return projectId_; }
    void SetProjectId(std::string id) { projectId_ = std::move(id); }
    // Per screen, the missing files found by the last open: "program | area | path".
    std::vector<std::vector<std::string>> lostfilelist;
    // Guards while a file dialog, a load, a new project or a clearing runs.
    bool gOnOpen = false;
    bool bOnOpen = false;
    bool bCreateNewA = false;
    bool bDeleteNode = false;
    // Set while the main window closes itself to start the screen-capture sender.
    bool leavingForCapture = false;

    // Number of screens the project covers: WndRectCount, at most the number of screens given.
    int ScreenCount() const;

    // --- writers (a write that fails throws std::system_error; the file is replaced atomically)
    void WriteProjectFile(const std::filesystem::path& path);
    void WriteProjectBackup(const std::filesystem::path& path);
    // The file text of the open project (project id used as it is, even when empty).
    std::string BuildProjectStream();

    // --- readers
    // The check before opening (`path` nullopt: the open project itself); fills `lost` per screen.
    int32_t CheckProjectFile(const std::optional<std::filesystem::path>& path,
                             std::vector<std::vector<std::string>>& lost);
    // Loads the project into the screens and their trees; the screens are cleared only once the whole
    // file has been read. False (nothing loaded, screens left as they were) when the version is
    // refused, the user cancels the lost-file dialog, or the file cannot be read or is not a project
    // file.
    bool LoadProjectFile(const std::filesystem::path& path);
    void ClearAllScreens();
    void ResetProjectDocument();

    // --- new and open
    void NewProject();
    // NewProject for callers that raised every renderer's foperation already.
    void NewProjectBare();
    // Opens `path`, or asks for a file when it is empty (cancelled: true). A refused or missing file
    // leaves the open project as it was.
    bool OpenProjectPath(const std::filesystem::path& path);
    // Recent-file entry `index` of the File menu: nothing while playing, for an empty entry or for the
    // open project; opened, screen tab 0 shows the first screen.
    void OpenRecentProject(size_t index);

    // True when the project is unchanged against its file.
    bool procompare();
    // True when the project differs from its file, or, never saved, from the empty project New made.
    bool HasUnsavedChanges();

    // --- backup
    // "temp" + <name without its last three characters>-bak.qy, or bak<MMDD>.qy without a project path.
    std::filesystem::path BackupPath() const;
    // The backup timer's work; false when the backup could not be written.
    bool Tm_probkupTimer();

    // --- recent files
    void savefile_menu(const std::string& sfilename);
    void saveRegFileName();
    void RefreshRecentMenu();
    // Clear List.
    void N58Click();

    // --- commands
    void TBtn_NEWClick();
    void TBtn_OPENClick();
    void TBtn_SAVEClick();
    void A1Click();
    void Import1Click();
    void EXport1Click();

  private:
    bool Playing() const;
    void BuildDocument(kav::model::Json& document, const std::string& projectId) const;
    void MakeNewProject(bool raiseOperation);
    void SaveTo(const std::filesystem::path& chosen);
    // Screen tab 0 and the selection of the first screen's node.
    void ShowFirstScreen();
    // "Project file cannot be opened!" with the path and the reason, which also goes to the log.
    void ShowLoadFailure(const std::filesystem::path& path, const kav::win::DetailedText& reason);
    // Opening a file in three steps. The check: the file read and checked against the project limits
    // and shape, its version, and the question about missing files (whose answer may clean the file);
    // the document to load, or nothing when it is not loaded (after its message).
    std::optional<kav::model::Json> CheckBeforeLoading(const std::filesystem::path& path);
    // What the staging builds for: the configured screens' sizes, the owner handle and the clock.
    StageTargets Targets() const;
    // The commit: the open project given up and the staged one handed to the screens and their trees.
    void CommitProject(const std::filesystem::path& path, StagedProject&& project);
    // Asks to save unsaved changes before another project replaces this one; false when the user
    // cancels or the save did not happen.
    bool SaveChangesBeforeLeaving();

    ProjectEnvironment env_;
    std::filesystem::path projectPath_;
    std::string projectId_;
    // The file text of the project New made last, for telling whether a project never saved changed.
    std::string untouchedNewProject_;
    // The project as it was opened: the text it builds and the bytes of its file then (procompare).
    std::string openedProject_;
    std::string openedFileBytes_;
};

// The save dialog's name completion: ".qy" appended to a name without "."; then ".qy" appended to a
// name longer than three characters whose last three are not ".qy".
std::string CompleteProjectFileName(std::string name);

// The package dialog's name completion: ".pkgqy" appended to a name that does not end in it (in any
// case), so that the import's file filter finds the package again.
std::filesystem::path CompletePackageFileName(std::filesystem::path name);

// Calls `visit` with every non-empty file reference of a project document (what modifypropath
// changes): program background pictures, background music, element files and background pictures.
void ForEachFileReference(kav::model::Json& document,
                          const std::function<void(kav::model::Json& value)>& visit);

// Makes the file references of an unpacked project absolute: every background picture, music file,
// element file and element background picture gets `folder` in front (a name that would lead out of
// the folder keeps only its file name). Throws std::system_error when
// the file cannot be written and std::runtime_error when it cannot be read or is not JSON.
void modifypropath(const std::filesystem::path& fname, const std::filesystem::path& folder);

}  // namespace kav::mainwindow
