/*
 * Carries out what the project commands ask of the main window: dialogs, caption, page and tab
 * changes and the recent-file items. The open and save dialogs share one folder memory, which
 * supplies the starting folder and learns from each file chosen. Packaging gathers the open
 * project's document and folders first and then hands them to the package dialog. Page, tab and
 * selection requests go straight on to the callbacks in the parts, so no selection state is kept
 * here.
 */
#include "player/mainwindow/main/main_window_project_ui.h"

#include <QDialog>
#include <QFileDialog>
#include <QWidget>

#include "platform/win/guid.h"
#include "player/dialogs/lostproject/lost_project_dialog.h"
#include "player/mainwindow/main/window_text.h"
#include "player/mainwindow/package/pjexport_dialog.h"
#include "player/mainwindow/project/project_file.h"
#include "player/mainwindow/project/project_text.h"
#include "player/model/core/app_context.h"

namespace kav::mainwindow {

namespace {

// "description|pattern" -> "description (pattern)".
QString DialogFilter(const std::string& filter) {
    // Only the first bar splits the text: "Pages|*.a *.b" becomes "Pages (*.a *.b)", the form Qt's
    // file dialogs read. A filter without a bar passes through unchanged.
    const auto bar = filter.find('|');
    if (bar == std::string::npos) return Q(filter);
    return Q(filter.substr(0, bar) + " (" + filter.substr(bar + 1) + ")");
}

}  // namespace

kav::win::Prompter& MainWindowProjectUi::prompter() {
    return parts_.prompter;
}

std::optional<std::filesystem::path> MainWindowProjectUi::OpenFileDialog(const FileDialogRequest& request) {
    const QString file = QFileDialog::getOpenFileName(
        &parts_.window, QString(),
        Q((folders_.StartFolder(request, kav::model::CurrentAppContext().ProjectFolderPath()) /
           request.fileName)
              .string()),
        DialogFilter(request.filter));
    // Qt answers a cancelled dialog with an empty string. Returning before Chosen keeps the
    // remembered folder as it was.
    if (file.isEmpty()) return std::nullopt;
    folders_.Chosen(file.toStdString());
    return std::filesystem::path(file.toStdString());
}

std::optional<std::filesystem::path> MainWindowProjectUi::SaveFileDialog(const FileDialogRequest& request) {
    const QString file = QFileDialog::getSaveFileName(
        &parts_.window, QString(),
        Q((folders_.StartFolder(request, kav::model::CurrentAppContext().ProjectFolderPath()) /
           request.fileName)
              .string()),
        DialogFilter(request.filter), nullptr,
        request.overwritePrompt ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
    if (file.isEmpty()) return std::nullopt;
    folders_.Chosen(file.toStdString());
    return std::filesystem::path(file.toStdString());
}

// A handler set in the questions answers instead of the dialog, and its result is returned
// unchanged.
int MainWindowProjectUi::ShowLostFiles(const std::filesystem::path& projet,
                                       std::span<const std::vector<std::string>> showmslist) {
    if (parts_.questions.showLostFiles) return parts_.questions.showLostFiles(projet, showmslist);
    return kav::dialogs::ShowLostProjectFiles(&parts_.window, projet, showmslist);
}

PackageDialogOutcome MainWindowProjectUi::RunPackageDialog(int opmode,
                                                           const std::filesystem::path& bakfilename,
                                                           timportfile_status& status) {
    // An existing dialog of this name under the window ends the call before the project is read or
    // `status` is passed on.
    if (parts_.window.findChild<QDialog*>("frmpjexport") != nullptr) return PackageDialogOutcome::AlreadyOpen;
    const std::filesystem::path projectRoot = kav::model::CurrentAppContext().ProjectFolderPath();
    PackageSource source;
    ProjectFile* project = parts_.project ? parts_.project() : nullptr;
    // Only mode 0 with an open project fills the source; otherwise the dialog receives it empty.
    if (opmode == 0 && project) {
        // Project text that fails to parse becomes an empty object, which has no "Proid", so the
        // side folder stays unset.
        source.document =
            ParseProjectText(project->BuildProjectStream()).value_or(kav::model::Json::object());
        source.baseFolder = project->CurrentProjectPath().parent_path();
        // The id becomes a folder name below the project root, so anything but a GUID string is
        // passed over; an absolute path, for instance, would replace the root when joined.
        const auto id = source.document.find("Proid");
        if (id != source.document.end() && id->is_string() && kav::win::IsGuidText(id->get<std::string>()))
            source.sideFolder = projectRoot / id->get<std::string>();
    }
    // The qualified name is needed: inside this class the plain name finds the member function,
    // which hides the free one.
    kav::mainwindow::RunPackageDialog(&parts_.window, parts_.prompter, opmode, bakfilename, std::move(source),
                                      projectRoot, status);
    return PackageDialogOutcome::Finished;
}

void MainWindowProjectUi::SetCaption(const std::string& caption) {
    parts_.window.setWindowTitle(Q(caption));
}

void MainWindowProjectUi::ShowPropertyPage(int page) {
    parts_.selection.showPage(page);
}

void MainWindowProjectUi::SetCurrentScreen(int index) {
    parts_.selection.setCurrent(index);
}

void MainWindowProjectUi::ShowScreenTab(int index) {
    parts_.selection.selectTab(index);
}

void MainWindowProjectUi::RunScreenSelection(int screen, TreeNode& node) {
    parts_.selection.show(screen, node);
}

void MainWindowProjectUi::RefreshRecentMenu(const std::array<std::string, 6>& entries) {
    // The shorter list sets the end: with four menu items, entries 4 and 5 are not shown. An empty
    // entry hides its item, and a later text brings it back.
    for (size_t i = 0; i < recentItems_.size() && i < entries.size(); ++i) {
        recentItems_[i]->setText(Q(entries[i]));
        recentItems_[i]->setVisible(!entries[i].empty());
    }
}

}  // namespace kav::mainwindow
