#include "player/mainwindow/project/project_file.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include <QString>

#include "common/md5/md5.h"
#include "platform/win/atomic_file.h"
#include "platform/win/gettext.h"
#include "player/foundation/settings/settings_file.h"
#include "player/foundation/shared/element_types.h"
#include "player/foundation/shared/guid_string.h"
#include "player/foundation/shared/project_cleanup.h"
#include "player/mainwindow/project/area_clamp.h"
#include "player/mainwindow/project/project_text.h"
#include "player/model/core/element_container.h"
#include "player/model/core/project_json.h"

namespace kav::mainwindow {

namespace fs = std::filesystem;
using kav::model::Json;
using kav::model::ReadInt;
using kav::model::ReadText;
using kav::model::TElementContainer;
using kav::model::TPlayD3DBillList;
using kav::win::_;

namespace {

constexpr std::string_view kMainCaption = "Kavrinova 2017 RARI Rivod Odever";
constexpr std::string_view kRefusedVersion = "v 2.0";
constexpr std::string_view kOpenFilter = "节目文件(*.qy)|*.qy";
constexpr std::string_view kSaveFilter = "Program file(*.qy)|*.qy";

// Area kinds that show nothing without an element of their own; such an area without elements is not
// loaded, and its elements name no media file.
bool IsSelfContainedKind(std::string_view type) {
    return type == "datetime" || type == "timer" || type == "videocard" || type == "arttext" ||
           type == "sensor" || type == "weather" || type == "copy";
}

Json EmptyDocument() {
    Json document = Json::object();
    document["ProgramVersion"] = "3.0";
    document["ScreenCount"] = 1;
    document["Proid"] = "";
    document["Screen"] = Json::array();
    document["minfolist"] = Json::array();
    return document;
}

Json EmptyScreen() {
    Json screen = Json::object();
    screen["playwidth"] = 0;
    screen["playheight"] = 0;
    screen["playlist"] = Json::array();
    screen["elementlist"] = Json::array();
    return screen;
}

// The array member `key` of `object`; nullptr when it is missing or not an array.
const Json* ArrayMember(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? &*it : nullptr;
}

Json* ArrayMember(Json& object, std::string_view key) {
    return const_cast<Json*>(ArrayMember(std::as_const(object), key));
}

// True when `object[key]` is missing or an array whose items are all objects.
bool IsObjectList(const Json& object, std::string_view key) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_array()) return false;
    return std::all_of(it->begin(), it->end(), [](const Json& item) { return item.is_object(); });
}

bool FileMissing(const std::string& name) {
    if (name.empty()) return false;  // names no file
    std::error_code error;
    return !fs::exists(fs::path(name), error);
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

std::string NewGuid() {
    std::string id;
    kav::foundation::NewGuidString(id);
    return id;
}

Json ParseModelText(const std::string& text) {
    return Json::parse(text);
}

FileDialogRequest DialogRequest(std::string filter) {
    FileDialogRequest request;
    request.filter = std::move(filter);
    return request;
}

// `name` taken inside `folder`: an unpacked project names its files without a folder, and a name that
// would lead out of the folder (absolute, or through "..") is reduced to its file name there.
fs::path InsideFolder(const fs::path& folder, const std::string& name) {
    const fs::path relative = fs::path(name).lexically_normal().relative_path();
    if (relative.empty() || *relative.begin() == "..") return folder / fs::path(name).filename();
    return folder / relative;
}

// Raises every screen's operation flag while it lives.
class OperationScope {
  public:
    explicit OperationScope(const std::vector<ProjectScreen*>& screens) : screens_(screens) {
        for (ProjectScreen* screen : screens_)
            screen->set_foperation(true);
    }
    ~OperationScope() {
        for (ProjectScreen* screen : screens_)
            screen->set_foperation(false);
    }
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;

  private:
    const std::vector<ProjectScreen*>& screens_;
};

// Sets a guard flag while it lives.
class FlagScope {
  public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& flag_;
};

// One screen's programs built from the file before anything in the editor changes.
struct StagedScreen {
    bool fromFile = false;
    int32_t playCount = 0;
    std::vector<std::unique_ptr<TPlayD3DBillList>> programs;
};

std::string ProgramNodeText(const TPlayD3DBillList& program) {
    std::string text = program.FPlayName;
    if (program.FPlayKind == kav::model::kUrgentProgram) text += "-[" + _("Urgent") + "]";
    return text;
}

}  // namespace

ProjectFile::ProjectFile(ProjectEnvironment environment) : env_(std::move(environment)) {
    if (env_.settings == nullptr) throw std::invalid_argument("ProjectFile needs the settings");
    if (env_.ui == nullptr) throw std::invalid_argument("ProjectFile needs a user interface");
    if (env_.clock == nullptr) env_.clock = &kav::win::SystemClock();
    ResetProjectDocument();
    lostfilelist.resize(static_cast<size_t>(ScreenCount()));
}

Json& ProjectFile::Fscreenjson() {
    if (!Fplaybilljson.is_object()) Fplaybilljson = EmptyDocument();
    Json& screens = Fplaybilljson["Screen"];
    if (!screens.is_array()) screens = Json::array();
    return screens;
}

int ProjectFile::ScreenCount() const {
    return std::clamp(env_.settings->WndRectCount, 0, static_cast<int32_t>(env_.screens.size()));
}

bool ProjectFile::Playing() const {
    return env_.playing && env_.playing();
}

// --- writers

void ProjectFile::BuildDocument(Json& document, const std::string& projectId) const {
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
            for (const auto& area : program->fPlayAreaList) {
                area->SaveElement(text);
                Json areaObject = ParseModelText(text);
                Json elements = Json::array();
                for (const auto& entry : area->ElementList) {
                    if (!entry.element) continue;
                    entry.element->SaveElement(text);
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
    env_.ui->SetCaption(_(kMainCaption.data()) + "-" + path.filename().string());
}

void ProjectFile::WriteProjectBackup(const fs::path& path) {
    if (projectId_.empty()) projectId_ = NewGuid();
    Json document;
    BuildDocument(document, projectId_);
    kav::win::WriteFileAtomically(path, ProjectFileText(document));
}

std::string ProjectFile::BuildProjectStream() {
    BuildDocument(Fplaybilljson, projectId_);
    return ProjectFileText(Fplaybilljson);
}

// --- readers

int32_t ProjectFile::CheckProjectFile(const std::optional<fs::path>& path,
                                      std::vector<std::vector<std::string>>& lost) {
    std::optional<Json> document;
    if (path) {
        std::error_code error;
        if (!fs::exists(*path, error)) return kCheckOk;
        document = ReadProjectFile(*path);
    } else {
        document = ParseProjectText(BuildProjectStream());
    }
    if (!document || !document->is_object()) return kCheckLostOrBad;
    if (auto version = document->find("ProgramVersion");
        version != document->end() && version->is_string() && *version == kRefusedVersion)
        return kCheckRefused;

    const int count = std::min(ReadInt(*document, "ScreenCount"), ScreenCount());
    if (lost.size() < static_cast<size_t>(ScreenCount())) lost.resize(static_cast<size_t>(ScreenCount()));
    const Json* screens = ArrayMember(*document, "Screen");
    const Json none = Json::object();
    int32_t result = kCheckOk;
    for (int i = 0; i < count; ++i) {
        auto& lines = lost[static_cast<size_t>(i)];
        lines.clear();
        const Json& screen = screens != nullptr && static_cast<size_t>(i) < screens->size()
                                 ? (*screens)[static_cast<size_t>(i)]
                                 : none;
        // Program ids and names in play order.
        std::vector<std::pair<std::string, std::string>> programs;
        if (const Json* playlist = ArrayMember(screen, "playlist")) {
            for (const Json& program : *playlist) {
                const std::string name = ReadText(program, "Pro_name");
                programs.emplace_back(ReadText(program, "Pro_uniqu_id"), name);
                if (const Json* music = ArrayMember(program, "Pro_BackMusicList")) {
                    for (const Json& entry : *music) {
                        const std::string file = ReadText(entry, "BackMusicFilename");
                        if (FileMissing(file)) lines.push_back(name + " | " + " " + " | " + file);
                    }
                }
            }
        }
        const Json* areas = ArrayMember(screen, "elementlist");
        if (areas != nullptr) {
            for (const Json& area : *areas) {
                if (IsSelfContainedKind(ReadText(area, "ElementC_Type"))) continue;
                const Json* elements = ArrayMember(area, "ElementC_ElementList");
                if (elements == nullptr || elements->empty()) continue;
                const std::string parent = ReadText(area, "ElementC_ParentPlayUniqulid");
                auto owner = std::find_if(programs.begin(), programs.end(),
                                          [&parent](const auto& p) { return p.first == parent; });
                for (const Json& element : *elements) {
                    if (ReadInt(element, "Element_Style") == 6) continue;  // a stream address
                    const std::string file = ReadText(element, "Element_RealName");
                    if (!FileMissing(file) || owner == programs.end()) continue;
                    lines.push_back(owner->second + " | " + ReadText(area, "ElementC_Name") + " | " + file);
                }
            }
        }
        result = lines.empty() ? kCheckOk : kCheckLostOrBad;
        if (areas == nullptr || areas->empty()) result = kCheckEmptyScreen;
    }
    return result;
}

void ProjectFile::ShowLoadFailure(const std::string& reason) {
    env_.ui->prompter().Error(_("Project file cannot be opened!") + "\n" + reason, _("Prompt"));
}

bool ProjectFile::LoadProjectFile(const fs::path& path) {
    for (auto& lines : lostfilelist)
        lines.clear();
    lostfilelist.resize(static_cast<size_t>(ScreenCount()));
    if (CheckProjectFile(path, lostfilelist) == kCheckRefused) {
        env_.ui->prompter().Inform(_("Project file version not supported!"));
        return false;
    }
    const bool anyLost =
        std::any_of(lostfilelist.begin(), lostfilelist.end(), [](const auto& l) { return !l.empty(); });
    if (anyLost) {
        const int answer = env_.ui->ShowLostFiles(path, lostfilelist);
        if (answer == kLostDeleteOpen) {
            try {
                kav::foundation::CleanProjectFile(path);
            } catch (const std::exception& error) {
                ShowLoadFailure(error.what());
                return false;
            }
        } else if (answer != kLostDirectOpen) {
            return false;
        }
    }

    // Everything is read and built aside first, so that a file of the wrong shape leaves the editor
    // as it was.
    std::optional<Json> document = ReadProjectFile(path);
    const int count = ScreenCount();
    const Json* screens = document && document->is_object() ? ArrayMember(*document, "Screen") : nullptr;
    bool wellFormed =
        document && document->is_object() && (!document->contains("Screen") || screens != nullptr);
    for (int i = 0; wellFormed && screens != nullptr && i < count && static_cast<size_t>(i) < screens->size();
         ++i) {
        const Json& screen = (*screens)[static_cast<size_t>(i)];
        wellFormed =
            screen.is_object() && IsObjectList(screen, "playlist") && IsObjectList(screen, "elementlist");
        if (const Json* areas = wellFormed ? ArrayMember(screen, "elementlist") : nullptr) {
            for (const Json& area : *areas)
                wellFormed = wellFormed && IsObjectList(area, "ElementC_ElementList");
        }
    }
    if (!wellFormed) {
        ShowLoadFailure(path.string());
        return false;
    }

    const std::string projectId = ReadText(*document, "Proid");
    std::vector<StagedScreen> staged(static_cast<size_t>(count));
    try {
        for (int i = 0; i < count; ++i) {
            if (screens == nullptr || static_cast<size_t>(i) >= screens->size()) continue;
            ProjectScreen& target = *env_.screens[static_cast<size_t>(i)];
            const Json& screen = (*screens)[static_cast<size_t>(i)];
            StagedScreen& stage = staged[static_cast<size_t>(i)];
            stage.fromFile = true;
            if (const Json* playlist = ArrayMember(screen, "playlist")) {
                stage.playCount = static_cast<int32_t>(playlist->size());
                for (const Json& object : *playlist) {
                    auto program = kav::model::ProgramFromJson(object, *env_.clock);
                    program->SetWidth(target.Width());
                    program->SetHeight(target.Height());
                    stage.programs.push_back(std::move(program));
                }
            }
            const Json* areas = ArrayMember(screen, "elementlist");
            if (areas == nullptr) continue;
            for (const Json& object : *areas) {
                const std::string type = ReadText(object, "ElementC_Type");
                const Json* elements = ArrayMember(object, "ElementC_ElementList");
                const size_t elementCount = elements != nullptr ? elements->size() : 0;
                int32_t x = ReadInt(object, "ElementC_X");
                int32_t y = ReadInt(object, "ElementC_Y");
                int32_t w = ReadInt(object, "ElementC_Width");
                int32_t h = ReadInt(object, "ElementC_Height");
                if (x + w > target.Width() || y + h > target.Height()) {
                    if (setrenderareasize(type, target.Width(), target.Height(), kMinAreaWidth,
                                          kMinAreaHeight, {x, y, x + w, y + h}, x, y, w, h))
                        continue;
                }
                if (IsSelfContainedKind(type) && elementCount == 0) continue;
                const std::string parent = ReadText(object, "ElementC_ParentPlayUniqulid");
                auto owner = std::find_if(stage.programs.begin(), stage.programs.end(),
                                          [&parent](const auto& p) { return p->FPlayUniqustr == parent; });
                if (owner == stage.programs.end()) continue;  // no program of its parent id

                std::unique_ptr<TElementContainer> area = kav::model::AreaFromJson(object);
                area->SetStartX(x);
                area->SetStartY(y);
                area->SetWidth(w);
                area->SetHeight(h);
                area->SetOwnerHandle(env_.mainWindowHandle);
                if (elements != nullptr) {
                    for (const Json& element : *elements) {
                        kav::model::TElement* added =
                            area->AddItem(ReadText(element, "Element_Name"), type, area->ECuniqulid(),
                                          ReadText(element, "Element_uniquid"));
                        if (added == nullptr) continue;  // a kind this program does not know
                        added->ReadElement(element);
                        try {
                            added->ReadElementres(projectId);
                        } catch (const std::exception&) {
                            // Side files under an id that is not GUID text, or that cannot be copied
                            // back, are left alone; the element keeps what its object holds.
                        }
                    }
                }
                (*owner)->fPlayAreaList.push_back(std::move(area));
            }
        }
    } catch (const std::exception& error) {
        ShowLoadFailure(error.what());
        return false;
    }

    // Commit.
    FlagScope opening(bOnOpen);
    Fplaybilljson = std::move(*document);
    env_.ui->SetCaption(_(kMainCaption.data()) + "-" + path.filename().string());
    projectPath_ = path;
    projectId_ = projectId;
    for (int i = 0; i < count; ++i) {
        ProjectScreen& screen = *env_.screens[static_cast<size_t>(i)];
        StagedScreen& stage = staged[static_cast<size_t>(i)];
        ProgramTree& tree = screen.Tree();
        tree.BeginUpdate();
        tree.Clear();
        TreeNode* root = tree.AddRoot(screen.Name(), kScreenImage, kScreenImage, kScreenState);
        screen.freeproject();
        screen.set_fPlayCount(0);
        auto& programs = screen.Programs();
        if (stage.fromFile) {
            screen.set_fPlayCount(stage.playCount);
            for (auto& program : stage.programs) {
                // Node data is the program's position, whatever the file said.
                program->FIndex = static_cast<int32_t>(programs.size()) + 1;
                const bool urgent = program->FPlayKind == kav::model::kUrgentProgram;
                const int32_t image = urgent ? kUrgentProgramImage : kProgramImage;
                TreeNode* node = tree.AddChild(*root, ProgramNodeText(*program), program->FIndex, image,
                                               image, kProgramState);
                int32_t j = 0;
                for (auto& area : program->fPlayAreaList) {
                    area->SetiIndex(j + 1);
                    area->SetChildIndex(j);
                    const int32_t kind = kav::foundation::ElementTypeCode(area->ElementType());
                    tree.AddChild(*node, area->PName(), j + 1, kind, kind, kAreaStateBase + kind);
                    ++j;
                }
                programs.push_back(std::move(program));
            }
        } else {
            const std::string text = _("Program Page") + "-" + std::to_string(getprogramid(tree));
            screen.set_fPlayCount(screen.fPlayCount() + 1);
            const int32_t data = screen.fPlayCount();
            tree.AddChild(*root, text, data, kProgramImage, kProgramImage, kProgramState);
            auto program = std::make_unique<TPlayD3DBillList>(text, kav::model::kNormalProgram, *env_.clock);
            program->FIndex = data;
            program->SetWidth(screen.Width());
            program->SetHeight(screen.Height());
            programs.push_back(std::move(program));
        }
        screen.ResetSelection();
        tree.Select(root);
        tree.FullExpand();
        tree.EndUpdate();
    }
    return true;
}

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

void ProjectFile::ResetProjectDocument() {
    Fplaybilljson = EmptyDocument();
}

// --- new and open

void ProjectFile::MakeNewProject(bool raiseOperation) {
    FlagScope creating(bCreateNewA);
    ResetProjectDocument();
    env_.ui->SetCaption(_(kMainCaption.data()));
    projectPath_.clear();
    projectId_ = NewGuid();
    for (int i = 0; i < ScreenCount(); ++i) {
        ProjectScreen& screen = *env_.screens[static_cast<size_t>(i)];
        if (raiseOperation) screen.set_foperation(true);
        ProgramTree& tree = screen.Tree();
        tree.BeginUpdate();
        screen.freeproject();
        screen.set_fPlayCount(0);
        tree.Clear();
        TreeNode* root = tree.AddRoot("LED " + _("screen") + std::to_string(i + 1), kScreenImage,
                                      kScreenImage, kScreenState);
        const std::string text = _("Program Page") + "-" + std::to_string(getprogramid(tree));
        screen.set_fPlayCount(screen.fPlayCount() + 1);
        const int32_t data = screen.fPlayCount();
        TreeNode* node = tree.AddChild(*root, text, data, kProgramImage, kProgramImage, kProgramState);
        auto program = std::make_unique<TPlayD3DBillList>(text, kav::model::kNormalProgram, *env_.clock);
        program->FIndex = data;
        program->SetWidth(screen.Width());
        program->SetHeight(screen.Height());
        screen.Programs().push_back(std::move(program));
        screen.ResetSelection();
        env_.ui->SetCurrentScreen(i);
        tree.Select(root);
        tree.EndUpdate();
        env_.ui->RunScreenSelection(i, *node);
        tree.FullExpand();
        if (raiseOperation) screen.set_foperation(false);
    }
    env_.ui->ShowPropertyPage(1);
}

void ProjectFile::NewProject() {
    MakeNewProject(true);
}

void ProjectFile::NewProjectBare() {
    MakeNewProject(false);
}

bool ProjectFile::OpenProjectPath(const fs::path& path) {
    FlagScope opening(gOnOpen);
    if (path.empty()) {
        const auto chosen = env_.ui->OpenFileDialog(DialogRequest(std::string(kOpenFilter)));
        if (!chosen) return true;
        ClearAllScreens();
        return LoadProjectFile(*chosen);
    }
    std::error_code error;
    if (fs::exists(path, error)) {
        ClearAllScreens();
        return LoadProjectFile(path);
    }
    env_.ui->prompter().Inform(_("Project file path does not exist!"));
    kav::foundation::CleanRecentFileList(*env_.settings);
    RefreshRecentMenu();
    return false;
}

bool ProjectFile::procompare() {
    if (projectPath_.empty()) return leavingForCapture;
    std::istringstream built(BuildProjectStream());
    std::error_code error;
    if (!fs::exists(projectPath_, error)) return false;
    std::ifstream file(projectPath_, std::ios::binary);
    if (!file) return false;
    return kav::common::MD5StreamsEqual(built, file);
}

// --- backup

fs::path ProjectFile::BackupPath() const {
    if (!projectPath_.empty()) {
        std::string name = projectPath_.filename().string();
        name.resize(name.size() >= 3 ? name.size() - 3 : 0);
        return env_.folders.temp / (name + "-bak.qy");
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(env_.clock->Now());
    std::tm local{};
    localtime_r(&now, &local);
    char name[32];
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
    auto& entries = env_.settings->filename;
    std::vector<std::string> list{sfilename};
    for (const auto& entry : entries) {
        if (!SameNameIgnoringCase(entry, sfilename)) list.push_back(entry);
    }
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
    env_.settings->filename.fill(std::string());
    saveRegFileName();
    RefreshRecentMenu();
}

// --- commands

void ProjectFile::TBtn_NEWClick() {
    if (Playing()) return;
    const auto answer =
        env_.ui->prompter().Ask({_("Want to create new programe files?"), _("Prompt"),
                                 kav::win::PromptButtons::YesNo, kav::win::PromptIcon::Question});
    if (answer != kav::win::PromptResult::Yes) return;
    NewProject();
    env_.ui->ShowScreenTab(0);
}

void ProjectFile::TBtn_OPENClick() {
    if (Playing()) return;
    OperationScope operation(env_.screens);
    FlagScope opening(gOnOpen);
    const auto chosen = env_.ui->OpenFileDialog(DialogRequest(std::string(kOpenFilter)));
    if (!chosen) return;
    ClearAllScreens();
    if (LoadProjectFile(*chosen)) {
        env_.ui->ShowScreenTab(0);
        if (ScreenCount() > 0) {
            if (TreeNode* root = env_.screens.front()->Tree().Root()) env_.ui->RunScreenSelection(0, *root);
        }
    } else {
        NewProjectBare();
        env_.ui->ShowScreenTab(0);
    }
}

void ProjectFile::SaveTo(const fs::path& chosen) {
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
    FileDialogRequest request = DialogRequest(std::string(kSaveFilter));
    request.initialFolder = env_.folders.project;
    request.fileName = _("LedPrj") + "-1";
    request.overwritePrompt = true;
    const auto chosen = env_.ui->SaveFileDialog(request);
    if (!chosen) return;
    SaveTo(*chosen);
}

void ProjectFile::A1Click() {
    if (Playing()) return;
    FileDialogRequest request = DialogRequest(std::string(kSaveFilter));
    request.overwritePrompt = true;
    const auto chosen = env_.ui->SaveFileDialog(request);
    if (!chosen) return;
    SaveTo(*chosen);
}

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
    if (env_.ui->RunPackageDialog(1, *chosen, status) != PackageDialogOutcome::Finished) return;
    if (status.errorfile || status.Illegalexit) return;
    const fs::path unpacked = status.returnfilename;
    bool opened = false;
    try {
        modifypropath(unpacked, unpacked.parent_path());
        opened = OpenProjectPath(unpacked);
    } catch (const std::exception& error) {
        ShowLoadFailure(error.what());
    }
    if (!opened) NewProject();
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
    env_.ui->RunPackageDialog(0, *chosen, status);
}

// --- free functions

std::string CompleteProjectFileName(std::string name) {
    if (name.find('.') == std::string::npos) name += ".qy";
    if (name.size() > 3 && !name.ends_with(".qy")) name += ".qy";
    return name;
}

void modifypropath(const fs::path& fname, const fs::path& folder) {
    std::optional<Json> document = ReadProjectFile(fname);
    if (!document || !document->is_object())
        throw std::runtime_error("Not a project file: " + fname.string());
    const auto absolute = [&folder](Json& object, std::string_view key) {
        if (!object.is_object()) return;
        auto it = object.find(key);
        if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return;
        *it = InsideFolder(folder, it->get<std::string>()).string();
    };
    const int count = ReadInt(*document, "ScreenCount");
    Json* screens = ArrayMember(*document, "Screen");
    for (int i = 0; screens != nullptr && i < count && static_cast<size_t>(i) < screens->size(); ++i) {
        Json& screen = (*screens)[static_cast<size_t>(i)];
        if (Json* playlist = ArrayMember(screen, "playlist")) {
            for (Json& program : *playlist) {
                absolute(program, "Pro_PlayBackPicFileName");
                if (Json* music = ArrayMember(program, "Pro_BackMusicList")) {
                    for (Json& entry : *music)
                        absolute(entry, "BackMusicFilename");
                }
            }
        }
        Json* areas = ArrayMember(screen, "elementlist");
        if (areas == nullptr) continue;
        for (Json& area : *areas) {
            const std::string type = ReadText(area, "ElementC_Type");
            Json* elements = ArrayMember(area, "ElementC_ElementList");
            if (elements == nullptr || elements->empty()) continue;
            if (type == "datetime" || type == "timer") {
                absolute((*elements)[0], "Element_BkPicName");
            } else if (type != "videocard") {
                for (Json& element : *elements) {
                    absolute(element, "Element_RealName");
                    absolute(element, "Element_BkPicName");
                }
            }
        }
    }
    kav::win::WriteFileAtomically(fname, ProjectFileText(*document));
}

}  // namespace kav::mainwindow
