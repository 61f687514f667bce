/*
 * Serialises the live screens into the project document and keeps what hangs on its file: caption,
 * backup, change detection and the recent-file list. BuildDocument is the common path, walking
 * screens, programs, areas and elements and parsing the text each one saves. Saving and comparing
 * build into the shared Fplaybilljson, while the backup builds into a document of its own. The
 * project id is made by the first save or backup that finds none, and later writes reuse it.
 */
#include "player/mainwindow/project/project_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/jsontext/nesting_depth.h"
#include "common/md5/md5.h"
#include "platform/win/atomic_file.h"
#include "platform/win/gettext.h"
#include "player/foundation/settings/settings_file.h"
#include "player/mainwindow/project/project_detail.h"
#include "player/mainwindow/project/project_text.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"

namespace kav::mainwindow {

namespace fs = std::filesystem;
using kav::model::Json;
using kav::win::_;
using namespace project_detail;

namespace {

// Either failure leaves as an exception through BuildDocument, which the writers call before they
// touch the file, so a model text that does not parse leaves the file on disk as it was.
Json ParseModelText(const std::string& text) {
    if (!kav::common::JsonDepthWithin(text)) throw std::runtime_error("the text nests too deeply");
    return Json::parse(text);
}

}  // namespace

// The settings are checked first because ScreenCount reads them at the end. A null clock is
// replaced here since BackupPath uses it unchecked.
ProjectFile::ProjectFile(ProjectEnvironment environment) : env_(std::move(environment)) {
    if (env_.settings == nullptr) throw std::invalid_argument("ProjectFile needs the settings");
    if (env_.ui == nullptr) throw std::invalid_argument("ProjectFile needs a user interface");
    if (env_.clock == nullptr) env_.clock = &kav::win::SystemClock();
    ResetProjectDocument();
    lostfilelist.resize(static_cast<size_t>(ScreenCount()));
}

// Repairs a document or "Screen" member of the wrong type, so the result is an array. The
// reference lasts only until the next save or comparison, which replaces the whole document.
Json& ProjectFile::Fscreenjson() {
    if (!Fplaybilljson.is_object()) Fplaybilljson = EmptyDocument();
    Json& screens = Fplaybilljson["Screen"];
    if (!screens.is_array()) screens = Json::array();
    return screens;
}

// Keeps every index below it valid for env_.screens: a WndRectCount of 3 with 2 screens gives 2, a
// negative one gives 0.
int ProjectFile::ScreenCount() const {
    return std::clamp(env_.settings->WndRectCount, 0, static_cast<int32_t>(env_.screens.size()));
}

// Without a callback the program counts as not playing.
bool ProjectFile::Playing() const {
    return env_.playing && env_.playing();
}

// --- writers

void ProjectFile::BuildDocument(Json& document, const std::string& projectId) const {
    // Starting from the skeleton drops what an earlier build left, such as screens no longer
    // configured.
    document = EmptyDocument();
    document["ScreenCount"] = ScreenCount();
    document["Proid"] = projectId;
    Json& screens = document["Screen"];
    for (int i = 0; i < ScreenCount(); ++i) {
        ProjectScreen& screen = *env_.screens[static_cast<size_t>(i)];
        Json object = EmptyScreen();
        object["playwidth"] = screen.Width();
        object["playheight"] = screen.Height();
        Json& playlist = object["playlist"];
        Json& elementlist = object["elementlist"];
        std::string text;
        for (const auto& program : screen.Programs()) {
            program->SaveElement(text);
            playlist.push_back(ParseModelText(text));
            // The areas of all programs go into one flat list per screen: two programs with 2 and
            // 1 areas give a playlist of 2 and an elementlist of 3. CheckProjectFile finds an
            // area's program again through the parent id in the area's own object.
            for (const auto& area : program->fPlayAreaList) {
                area->SaveElement(text);
                Json areaObject = ParseModelText(text);
                Json elements = Json::array();
                for (const auto& entry : area->ElementList) {
                    if (!entry.element) continue;
                    entry.element->SaveElement(text);
                    // An element that saves no text is left out, as empty text would not parse.
                    // Programs and areas have no such test and must save valid JSON.
                    if (!text.empty()) elements.push_back(ParseModelText(text));
                }
                areaObject["ElementC_ElementList"] = std::move(elements);
                elementlist.push_back(std::move(areaObject));
            }
        }
        screens.push_back(std::move(object));
    }
}

void ProjectFile::WriteProjectFile(const fs::path& path) {
    if (projectId_.empty()) projectId_ = NewGuid();
    BuildDocument(Fplaybilljson, projectId_);
    kav::win::WriteFileAtomically(path, ProjectFileText(Fplaybilljson));
    // Reached only when the write succeeded, so a failed save keeps the old caption.
    env_.ui->SetCaption(_(kMainCaption.data()) + "-" + path.filename().string());
}

void ProjectFile::WriteProjectBackup(const fs::path& path) {
    if (projectId_.empty()) projectId_ = NewGuid();
    // A local document keeps the timed backup from replacing Fplaybilljson under a caller that
    // holds a reference into it.
    Json document;
    BuildDocument(document, projectId_);
    kav::win::WriteFileAtomically(path, ProjectFileText(document));
}

std::string ProjectFile::BuildProjectStream() {
    BuildDocument(Fplaybilljson, projectId_);
    return ProjectFileText(Fplaybilljson);
}

// False means "changed", which is also the answer when the file is gone or cannot be opened.
// Without a path nothing is compared and only leavingForCapture counts.
bool ProjectFile::procompare() {
    if (projectPath_.empty()) return leavingForCapture;
    const std::string text = BuildProjectStream();
    std::error_code error;
    if (!fs::exists(projectPath_, error)) return false;
    std::ifstream file(projectPath_, std::ios::binary);
    if (!file) return false;
    std::istringstream built(text);
    if (kav::common::MD5StreamsEqual(built, file)) return true;
    // A file another program wrote (other line ends or spacing) never has the bytes this program
    // writes; it is unchanged while neither the project nor the file has moved since it was opened.
    return !openedFileBytes_.empty() && text == openedProject_ && FileBytes(projectPath_) == openedFileBytes_;
}

// --- backup

fs::path ProjectFile::BackupPath() const {
    // "show.qy" becomes "show-bak.qy". A name shorter than three characters is cut to nothing
    // instead of underflowing the size.
    if (!projectPath_.empty()) {
        std::string name = projectPath_.filename().string();
        name.resize(name.size() >= 3 ? name.size() - 3 : 0);
        return env_.folders.temp / (name + "-bak.qy");
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(env_.clock->Now());
    std::tm local{};
    localtime_r(&now, &local);
    char name[32];
    // tm_mon counts from 0, so 5 March gives "bak0305.qy". Backups of one day share the name and
    // replace each other.
    std::snprintf(name, sizeof name, "bak%02d%02d.qy", local.tm_mon + 1, local.tm_mday);
    return env_.folders.temp / name;
}

bool ProjectFile::Tm_probkupTimer() {
    try {
        WriteProjectBackup(BackupPath());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// --- recent files

void ProjectFile::savefile_menu(const std::string& sfilename) {
    // The list is kept one name a line in the settings file.
    if (sfilename.find_first_of("\r\n") != std::string::npos) {
        env_.ui->prompter().Error(_("A file name with a line break cannot be kept in the recent files."),
                                  _("Prompt"));
        return;
    }
    auto& entries = env_.settings->filename;
    // The new name goes first and the others keep their order: with slots A, B, C, D, opening "c"
    // gives c, A, B, D.
    std::vector<std::string> list{sfilename};
    for (const auto& entry : entries) {
        if (!SameNameIgnoringCase(entry, sfilename)) list.push_back(entry);
    }
    // The number of slots is fixed. A name not yet listed makes the list one longer than the
    // slots, so the oldest falls off; a shorter list is filled up with empty names.
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i] = i < list.size() ? list[i] : std::string();
    RefreshRecentMenu();
    saveRegFileName();
}

void ProjectFile::saveRegFileName() {
    kav::foundation::SaveRecentFileNames(*env_.settings, env_.settingsFile);
}

void ProjectFile::RefreshRecentMenu() {
    env_.ui->RefreshRecentMenu(env_.settings->filename);
}

void ProjectFile::N58Click() {
    const auto answer =
        env_.ui->prompter().Ask({_("Want to clear list?"), _("Prompt"), kav::win::PromptButtons::YesNo,
                                 kav::win::PromptIcon::Question});
    if (answer != kav::win::PromptResult::Yes) return;
    // Slots are emptied rather than removed; OpenRecentProject does nothing for an empty one.
    env_.settings->filename.fill(std::string());
    saveRegFileName();
    RefreshRecentMenu();
}

}  // namespace kav::mainwindow
