/*
 * Carries out the project commands: new, open, open recent, save, save under a new name, and
 * import and export of a package. The click handlers and the recent list do nothing while a
 * project is playing. Opening another project first passes SaveChangesBeforeLeaving, and the
 * reading and writing is left to LoadProjectFile and WriteProjectFile. An empty projectPath_ marks
 * a project that was never saved; it decides how changes are detected and whether Save has to ask
 * for a name.
 */
#include "player/mainwindow/project/project_file.h"

#include <filesystem>
#include <stdexcept>

#include "platform/win/gettext.h"
#include "player/foundation/settings/settings_file.h"
#include "player/mainwindow/project/project_detail.h"
#include "player/model/core/play_page.h"

namespace kav::mainwindow {

namespace fs = std::filesystem;
using kav::win::_;
using namespace project_detail;

// Empties each screen's programs and tree between raising and lowering that screen's operation
// flag, then resets the document. The project's path and id are left as they were.
void ProjectFile::ClearAllScreens() {
    FlagScope deleting(bDeleteNode);
    for (int i = 0; i < ScreenCount(); ++i) {
        ProjectScreen& screen = *env_.screens[static_cast<size_t>(i)];
        screen.set_foperation(true);
        screen.clearallproject();
        screen.set_fPlayCount(0);
        screen.Tree().Clear();
        screen.set_foperation(false);
    }
    ResetProjectDocument();
    env_.ui->ShowPropertyPage(0);
}

// Replaces only the JSON document; path, id, programs and trees are the caller's concern.
void ProjectFile::ResetProjectDocument() {
    Fplaybilljson = EmptyDocument();
}

// --- new and open

void ProjectFile::MakeNewProject(bool raiseOperation) {
    FlagScope creating(bCreateNewA);
    ResetProjectDocument();
    env_.ui->SetCaption(_(kMainCaption.data()));
    // From here on the project counts as never saved: Save asks for a name, and changes are
    // measured against the snapshot taken at the end.
    projectPath_.clear();
    projectId_ = NewGuid();
    for (int i = 0; i < ScreenCount(); ++i) {
        ProjectScreen& screen = *env_.screens[static_cast<size_t>(i)];
        if (raiseOperation) screen.set_foperation(true);
        ProgramTree& tree = screen.Tree();
        // The tree is emptied and refilled inside one update, which ends before the selection code
        // runs on the new node.
        tree.BeginUpdate();
        screen.freeproject();
        screen.set_fPlayCount(0);
        tree.Clear();
        // The screen node carries the screen's name, as after opening a project and after Stop.
        TreeNode* root = tree.AddRoot(screen.Name(), kScreenImage, kScreenImage, kScreenState);
        TreeNode* node = &AddEmptyProgramPage(screen, *root, screen.Programs(), *env_.clock);
        screen.ResetSelection();
        env_.ui->SetCurrentScreen(i);
        tree.Select(root);
        tree.EndUpdate();
        // The tree has its root selected, but the selection code is run for the new empty program.
        env_.ui->RunScreenSelection(i, *node);
        tree.FullExpand();
        if (raiseOperation) screen.set_foperation(false);
    }
    env_.ui->ShowPropertyPage(1);
    // Must come last, when each screen has its empty program: HasUnsavedChanges compares against
    // this text, so an earlier snapshot would make an untouched project look changed.
    untouchedNewProject_ = BuildProjectStream();
}

// Raises each screen's operation flag while that screen is rebuilt.
void ProjectFile::NewProject() {
    MakeNewProject(true);
}

// Leaves the screens' operation flags alone, for a caller that looks after them itself or does not
// want them raised.
void ProjectFile::NewProjectBare() {
    MakeNewProject(false);
}

// An empty path asks the user for the file, any other path is loaded if it exists. False stands
// for a missing file or a load that failed.
bool ProjectFile::OpenProjectPath(const fs::path& path) {
    FlagScope opening(gOnOpen);
    if (path.empty()) {
        const auto chosen = env_.ui->OpenFileDialog(ProgramFileRequest());
        // A cancelled dialog is no failure, so true does not prove that a project was loaded.
        if (!chosen) return true;
        return LoadProjectFile(*chosen);
    }
    // With the error code, a path that cannot be examined does not throw but is treated as
    // missing.
    std::error_code error;
    if (fs::exists(path, error)) return LoadProjectFile(path);
    env_.ui->prompter().Inform(_("Project file path does not exist!"));
    // The list is cleaned before the menu is rebuilt from it; the other way round the menu would
    // show the old entries.
    kav::foundation::CleanRecentFileList(*env_.settings);
    RefreshRecentMenu();
    return false;
}

// --- commands

void ProjectFile::TBtn_NEWClick() {
    if (Playing()) return;
    const auto answer =
        env_.ui->prompter().Ask({_("Want to create new programe files?"), _("Prompt"),
                                 kav::win::PromptButtons::YesNo, kav::win::PromptIcon::Question});
    // Only a clear Yes goes on, so closing the prompt counts as No.
    if (answer != kav::win::PromptResult::Yes) return;
    NewProject();
    env_.ui->ShowScreenTab(0);
}

bool ProjectFile::HasUnsavedChanges() {
    // procompare answers true when nothing has changed, hence the negation.
    if (!projectPath_.empty()) return !procompare();
    // A project never saved counts as changed once it differs from what New made.
    return BuildProjectStream() != untouchedNewProject_;
}

// True means that the caller may replace the open project: nothing was changed, the user gave the
// changes up, or they have been saved.
bool ProjectFile::SaveChangesBeforeLeaving() {
    if (!HasUnsavedChanges()) return true;
    const auto answer = env_.ui->prompter().Ask(
        {_("The open project has changes that are not saved. Save them before opening another project?"),
         _("Prompt"), kav::win::PromptButtons::YesNoCancel, kav::win::PromptIcon::Question});
    if (answer == kav::win::PromptResult::No) return true;
    // Cancel, and any answer other than Yes or No, stops the caller.
    if (answer != kav::win::PromptResult::Yes) return false;
    TBtn_SAVEClick();
    // A save that was cancelled or failed keeps the project open.
    return !HasUnsavedChanges();
}

void ProjectFile::TBtn_OPENClick() {
    if (Playing()) return;
    // Asked before the file dialog, and before the two scopes below begin, so the save inside it
    // does not run under them.
    if (!SaveChangesBeforeLeaving()) return;
    OperationScope operation(env_.screens);
    FlagScope opening(gOnOpen);
    const auto chosen = env_.ui->OpenFileDialog(ProgramFileRequest());
    if (!chosen) return;
    // A file that does not load leaves the open project as it was: the load replaces it only once
    // everything has been read.
    if (LoadProjectFile(*chosen)) ShowFirstScreen();
}

void ProjectFile::OpenRecentProject(size_t index) {
    if (Playing() || index >= env_.settings->filename.size()) return;
    // A copy, because opening a missing file cleans the recent list and would leave a reference
    // into it dangling.
    const std::string entry = env_.settings->filename[index];
    // The project that is already open is not loaded again. The comparison ignores case, and it is
    // skipped for a project without a path.
    if (entry.empty() || (!projectPath_.empty() && SameNameIgnoringCase(entry, projectPath_.string())))
        return;
    if (!SaveChangesBeforeLeaving()) return;
    OperationScope operation(env_.screens);
    // A file that is refused, cancelled in the lost-file dialog or gone leaves the open project as
    // it was: the load replaces it only once everything has been read.
    if (OpenProjectPath(entry)) ShowFirstScreen();
}

void ProjectFile::ShowFirstScreen() {
    env_.ui->ShowScreenTab(0);
    if (ScreenCount() > 0) {
        // A screen whose tree is empty has no root; then only the tab is shown.
        if (TreeNode* root = env_.screens.front()->Tree().Root()) env_.ui->RunScreenSelection(0, *root);
    }
}

void ProjectFile::SaveTo(const fs::path& chosen) {
    // The completed name is stored first, so the recent menu and the written file use the same
    // one.
    projectPath_ = CompleteProjectFileName(chosen.string());
    savefile_menu(projectPath_.string());
    try {
        WriteProjectFile(projectPath_);
    } catch (const std::exception& error) {
        env_.ui->prompter().Error(_("Project file could not be saved!") + "\n" + error.what(), _("Prompt"));
    }
}

void ProjectFile::TBtn_SAVEClick() {
    if (Playing()) return;
    // A project with a path is written straight to it without a question; only a first save goes
    // on to the dialog.
    if (!projectPath_.empty()) {
        savefile_menu(projectPath_.string());
        try {
            WriteProjectFile(projectPath_);
        } catch (const std::exception& error) {
            env_.ui->prompter().Error(_("Project file could not be saved!") + "\n" + error.what(),
                                      _("Prompt"));
        }
        return;
    }
    FlagScope opening(gOnOpen);
    FileDialogRequest request = ProgramFileRequest();
    // The first save names the Project folder itself, which takes precedence over the folder
    // remembered from earlier dialogs.
    request.initialFolder = env_.folders.project;
    request.fileName = _("LedPrj") + "-1";
    request.overwritePrompt = true;
    const auto chosen = env_.ui->SaveFileDialog(request);
    if (!chosen) return;
    SaveTo(*chosen);
}

// Asks for a name even when the project already has one; SaveTo then makes the chosen file the
// project's path.
void ProjectFile::A1Click() {
    if (Playing()) return;
    FileDialogRequest request = ProgramFileRequest();
    request.overwritePrompt = true;
    const auto chosen = env_.ui->SaveFileDialog(request);
    if (!chosen) return;
    SaveTo(*chosen);
}

// The order protects the open project: the package is unpacked and its status checked, then the
// open project is backed up, and only then is it replaced.
void ProjectFile::Import1Click() {
    if (Playing()) return;
    const auto answer =
        env_.ui->prompter().Ask({_("Want to import programe files?"), _("Prompt"),
                                 kav::win::PromptButtons::YesNo, kav::win::PromptIcon::Question});
    if (answer != kav::win::PromptResult::Yes) return;
    FileDialogRequest request = DialogRequest(_("Backup Files") + "|*.pkgqy");
    request.defaultExtension = ".pkgqy";
    const auto chosen = env_.ui->OpenFileDialog(request);
    if (!chosen) return;
    timportfile_status status;
    // Mode 1 unpacks the chosen package; EXport1Click uses mode 0 to write one.
    if (env_.ui->RunPackageDialog(1, *chosen, status) != PackageDialogOutcome::Finished) return;
    // A dialog that finished can still report a bad package or an interrupted run, so both flags
    // are checked as well.
    if (status.errorfile || status.Illegalexit) return;
    // The open project is replaced below: keep a copy of it first.
    if (!Tm_probkupTimer()) {
        env_.ui->prompter().Ask({_("The open project could not be backed up; the package was not opened."),
                                 _("Prompt"), kav::win::PromptButtons::Ok, kav::win::PromptIcon::Error});
        return;
    }
    // A package whose project does not load leaves the open project as it was.
    const fs::path unpacked = status.returnfilename;
    try {
        // Gets the unpacked project together with the folder it now lies in, and has to run before
        // the load that reads the file.
        modifypropath(unpacked, unpacked.parent_path());
        OpenProjectPath(unpacked);
    } catch (const std::exception& error) {
        ShowLoadFailure(unpacked, {"%1", {error.what()}});
    }
    env_.ui->ShowPropertyPage(1);
    env_.ui->ShowScreenTab(0);
}

void ProjectFile::EXport1Click() {
    if (Playing()) return;
    FileDialogRequest request = DialogRequest(_("Backup Files") + "|*.pkgqy");
    request.defaultExtension = ".pkgqy";
    request.overwritePrompt = true;
    const auto chosen = env_.ui->SaveFileDialog(request);
    if (!chosen) return;
    timportfile_status status;
    // The name is completed here because the user may have typed it without the extension.
    env_.ui->RunPackageDialog(0, CompletePackageFileName(*chosen), status);
}

}  // namespace kav::mainwindow
