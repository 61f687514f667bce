#include "player/mainwindow/project/project_file.h"

#include <algorithm>
#include <stdexcept>

#include "platform/win/gettext.h"
#include "player/foundation/shared/project_cleanup.h"
#include "player/mainwindow/project/area_clamp.h"
#include "player/mainwindow/project/project_detail.h"
#include "player/mainwindow/project/project_text.h"
#include "player/model/core/element_container.h"
#include "player/model/core/element_factory.h"
#include "player/model/core/play_page.h"
#include "player/model/core/project_json.h"

namespace kav::mainwindow {

namespace fs = std::filesystem;
using kav::model::Json;
using kav::model::ReadInt;
using kav::model::ReadText;
using kav::model::TElementContainer;
using kav::model::TPlayD3DBillList;
using kav::win::_;
using namespace project_detail;

namespace {

// One screen's programs built from the file before anything in the editor changes.
struct StagedScreen {
    bool fromFile = false;
    int32_t playCount = 0;
    std::vector<std::unique_ptr<TPlayD3DBillList>> programs;
};

// An area's position and size from the file, cut to a range far beyond any screen in which the sums
// of the fitting stay inside int.
int32_t AreaCoordinate(const Json& object, std::string_view key) {
    constexpr int32_t kMaxAreaCoordinate = 1 << 24;
    return std::clamp(ReadInt(object, key), -kMaxAreaCoordinate, kMaxAreaCoordinate);
}

std::string ProgramNodeText(const TPlayD3DBillList& program) {
    std::string text = program.FPlayName;
    if (program.FPlayKind == kav::model::kUrgentProgram) text += "-[" + _("Urgent") + "]";
    return text;
}

}  // namespace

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

void ProjectFile::ShowLoadFailure(const fs::path& path, const kav::win::DetailedText& reason) {
    if (env_.logError)
        env_.logError("Project file cannot be opened: " + path.string() + ": " + reason.English());
    env_.ui->prompter().Error(
        _("Project file cannot be opened!") + "\n" + path.string() + "\n" + reason.Shown(), _("Prompt"));
}

namespace {

// Why a parsed document is not of a project's shape, where the loader would have to guess; nothing
// when it is.
std::optional<kav::win::DetailedText> ShapeProblem(const Json& document, int screenCount) {
    using kav::win::DetailedText;
    using kav::win::N_;
    if (!document.contains("Screen"))
        return DetailedText{N_("The file is not a project file: it has no \"%1\" list."), {"Screen"}};
    const Json* screens = ArrayMember(document, "Screen");
    if (screens == nullptr) return DetailedText{N_("The project's \"%1\" is not a list."), {"Screen"}};
    for (int i = 0; i < screenCount && static_cast<size_t>(i) < screens->size(); ++i) {
        const Json& screen = (*screens)[static_cast<size_t>(i)];
        const std::string number = std::to_string(i + 1);
        if (!screen.is_object())
            return DetailedText{N_("Screen %1 of the project is not an object."), {number}};
        for (const char* list : {"playlist", "elementlist"}) {
            if (!IsObjectList(screen, list))
                return DetailedText{N_("The \"%1\" of screen %2 is not a list of objects."), {list, number}};
        }
        if (const Json* areas = ArrayMember(screen, "elementlist")) {
            for (size_t j = 0; j < areas->size(); ++j) {
                if (!IsObjectList((*areas)[j], "ElementC_ElementList"))
                    return DetailedText{
                        N_("The element list (\"%1\") of area %2 on screen %3 is not a list of objects."),
                        {"ElementC_ElementList", std::to_string(j + 1), number}};
            }
        }
    }
    return std::nullopt;
}

}  // namespace

bool ProjectFile::LoadProjectFile(const fs::path& path) {
    // The file is read and its limits and shape checked before the lost-file check walks it.
    ProjectRead read = ReadProjectDocument(path);
    std::optional<kav::win::DetailedText> problem;
    if (!read.document) problem = read.problem;
    if (!problem) problem = ProjectLimitProblem(*read.document);
    if (!problem) problem = ShapeProblem(*read.document, ScreenCount());
    if (problem) {
        ShowLoadFailure(path, *problem);
        return false;
    }
    for (auto& lines : lostfilelist)
        lines.clear();
    lostfilelist.resize(static_cast<size_t>(ScreenCount()));
    if (CheckProjectFile(path, lostfilelist) == kCheckRefused) {
        if (env_.logError) env_.logError("Project file version not supported: " + path.string());
        env_.ui->prompter().Inform(_("Project file version not supported!"));
        return false;
    }
    const bool anyLost =
        std::any_of(lostfilelist.begin(), lostfilelist.end(), [](const auto& l) { return !l.empty(); });
    if (anyLost) {
        const int answer = env_.ui->ShowLostFiles(path, lostfilelist);
        if (answer == kLostDeleteOpen) {
            try {
                kav::foundation::CleanProjectFile(
                    path,
                    [](std::string_view type) {
                        return !kav::model::ProgramElementFactory().Traits(type).dropsLostElements;
                    },
                    ProjectFileText);
            } catch (const std::exception& error) {
                ShowLoadFailure(path, {"%1", {error.what()}});
                return false;
            }
            // The cleaned file is what is opened.
            read = ReadProjectDocument(path);
            if (!read.document) {
                ShowLoadFailure(path, read.problem);
                return false;
            }
        } else if (answer != kLostDirectOpen) {
            return false;
        }
    }

    // Everything is read and built aside first, so that a file of the wrong shape leaves the editor
    // as it was.
    std::optional<Json>& document = read.document;
    const int count = ScreenCount();
    const Json* screens = ArrayMember(*document, "Screen");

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
                int32_t x = AreaCoordinate(object, "ElementC_X");
                int32_t y = AreaCoordinate(object, "ElementC_Y");
                int32_t w = AreaCoordinate(object, "ElementC_Width");
                int32_t h = AreaCoordinate(object, "ElementC_Height");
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
        ShowLoadFailure(path, {"%1", {error.what()}});
        return false;
    }

    // Commit: only now is the open project given up.
    ClearAllScreens();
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
                    const int32_t kind =
                        kav::model::ProgramElementFactory().Traits(area->ElementType()).number;
                    tree.AddChild(*node, area->PName(), j + 1, kind, kind, kAreaStateBase + kind);
                    ++j;
                }
                programs.push_back(std::move(program));
            }
        } else {
            AddEmptyProgramPage(screen, *root, programs, *env_.clock);
        }
        screen.ResetSelection();
        tree.Select(root);
        tree.FullExpand();
        tree.EndUpdate();
    }
    return true;
}

}  // namespace kav::mainwindow
