/*
 * Opens a project file in three steps: check, stage, commit. CheckBeforeLoading reads the file,
 * refuses an unsupported version and asks about missing media; StageProject then builds the
 * programs aside, and CommitProject clears the screens and moves the staged programs into them and
 * their trees. The order matters: a failure in the first two steps returns while the open project
 * is still untouched. After the commit LoadProjectFile records the built text and the file's
 * bytes, against which procompare later judges changes.
 */
#include "player/mainwindow/project/project_file.h"

#include <algorithm>
#include <exception>

#include "platform/win/gettext.h"
#include "player/foundation/shared/project_cleanup.h"
#include "player/mainwindow/project/project_detail.h"
#include "player/mainwindow/project/project_stage.h"
#include "player/mainwindow/project/project_text.h"
#include "player/model/core/element_container.h"
#include "player/model/core/element_factory.h"
#include "player/model/core/play_page.h"

namespace kav::mainwindow {

namespace fs = std::filesystem;
using kav::model::Json;
using kav::model::ReadInt;
using kav::model::ReadText;
using kav::model::TPlayD3DBillList;
using kav::win::_;
using namespace project_detail;

namespace {

// A program named "News" is shown as "News-[Urgent]" when it is urgent, with the word in the
// language shown.
std::string ProgramNodeText(const TPlayD3DBillList& program) {
    std::string text = program.FPlayName;
    if (program.FPlayKind == kav::model::kUrgentProgram) text += "-[" + _("Urgent") + "]";
    return text;
}

// The node of `program` under `root`, with its areas under it; the program takes `index` (its
// position, whatever the file said) and its areas theirs.
void AddProgramNode(ProgramTree& tree, TreeNode& root, TPlayD3DBillList& program, int32_t index) {
    // Set before the node is added, because the node is given FIndex as its number.
    program.FIndex = index;
    const bool urgent = program.FPlayKind == kav::model::kUrgentProgram;
    const int32_t image = urgent ? kUrgentProgramImage : kProgramImage;
    TreeNode* node =
        tree.AddChild(root, ProgramNodeText(program), program.FIndex, image, image, kProgramState);
    int32_t j = 0;
    for (auto& area : program.fPlayAreaList) {
        // The two numbers differ by one: the third area gets iIndex 3 and child index 2, and its
        // node carries 3.
        area->SetiIndex(j + 1);
        area->SetChildIndex(j);
        // The kind's number picks both the image and the tree state, so kind 4 uses image 4 and
        // state kAreaStateBase + 4.
        const int32_t kind = kav::model::ProgramElementFactory().Traits(area->ElementType()).number;
        tree.AddChild(*node, area->PName(), j + 1, kind, kind, kAreaStateBase + kind);
        ++j;
    }
}

}  // namespace

// --- readers

int32_t ProjectFile::CheckProjectFile(const std::optional<fs::path>& path,
                                      std::vector<std::vector<std::string>>& lost) {
    // Without a path the live screens are serialised and parsed back, so unsaved edits are checked
    // too; this also rebuilds Fplaybilljson.
    std::optional<Json> document;
    if (path) {
        std::error_code error;
        // This and the next two early returns leave `lost` as the caller passed it, so lines of an
        // earlier check stay unless the caller cleared them.
        if (!fs::exists(*path, error)) return kCheckOk;
        document = ReadProjectFile(*path);
    } else {
        document = ParseProjectText(BuildProjectStream());
    }
    if (!document || !document->is_object()) return kCheckLostOrBad;
    // Only the exact string is refused; a file with no version, or one that is not a string, goes
    // on.
    if (auto version = document->find("ProgramVersion");
        version != document->end() && version->is_string() && *version == kRefusedVersion)
        return kCheckRefused;

    // A file with 3 screens opened where 2 are configured is checked for the first 2 only.
    const int count = std::min(ReadInt(*document, "ScreenCount"), ScreenCount());
    // Grows but never shrinks, and only the lists below `count` are cleared in the loop.
    if (lost.size() < static_cast<size_t>(ScreenCount())) lost.resize(static_cast<size_t>(ScreenCount()));
    const Json* screens = ArrayMember(*document, "Screen");
    const Json none = Json::object();
    int32_t result = kCheckOk;
    for (int i = 0; i < count; ++i) {
        auto& lines = lost[static_cast<size_t>(i)];
        lines.clear();
        // A screen the file counts but does not hold is read as an empty object, which ends as
        // kCheckEmptyScreen.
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
                        // Music belongs to no area, so the middle field is left blank, as in "News
                        // |   | song.mp3".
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
                // Areas name their program by id, so the playlist above has to be collected before
                // this loop.
                auto owner = std::find_if(programs.begin(), programs.end(),
                                          [&parent](const auto& p) { return p.first == parent; });
                for (const Json& element : *elements) {
                    if (ReadInt(element, "Element_Style") == 6) continue;  // a stream address
                    const std::string file = ReadText(element, "Element_RealName");
                    // An area whose parent id matches no program is not reported, since there is
                    // no program name for its line.
                    if (!FileMissing(file) || owner == programs.end()) continue;
                    lines.push_back(owner->second + " | " + ReadText(area, "ElementC_Name") + " | " + file);
                }
            }
        }
        // Overwritten for each screen, so the last one decides. No areas outranks lost files: a
        // last screen with missing music but no areas returns kCheckEmptyScreen while its lines
        // still hold the music.
        result = lines.empty() ? kCheckOk : kCheckLostOrBad;
        if (areas == nullptr || areas->empty()) result = kCheckEmptyScreen;
    }
    return result;
}

// The log gets the English reason whatever language the dialog shows.
void ProjectFile::ShowLoadFailure(const fs::path& path, const kav::win::DetailedText& reason) {
    if (env_.logError)
        env_.logError("Project file cannot be opened: " + path.string() + ": " + reason.English());
    env_.ui->prompter().Error(
        _("Project file cannot be opened!") + "\n" + path.string() + "\n" + reason.Shown(), _("Prompt"));
}

// --- the three steps of opening

std::optional<Json> ProjectFile::CheckBeforeLoading(const fs::path& path) {
    // The file is read and its limits and shape checked before the lost-file check walks it.
    ProjectRead read = ReadCheckedProject(path, ScreenCount());
    if (!read.document) {
        ShowLoadFailure(path, read.problem);
        return std::nullopt;
    }
    // Cleared in full because CheckProjectFile skips lists of screens the new file does not cover,
    // and their old lines would count as lost files below.
    for (auto& lines : lostfilelist)
        lines.clear();
    lostfilelist.resize(static_cast<size_t>(ScreenCount()));
    // Only the refusal is taken from the result. Whether files are missing is read from the lists,
    // as the result speaks for the last screen alone.
    if (CheckProjectFile(path, lostfilelist) == kCheckRefused) {
        if (env_.logError) env_.logError("Project file version not supported: " + path.string());
        env_.ui->prompter().Inform(_("Project file version not supported!"));
        return std::nullopt;
    }
    const bool anyLost =
        std::any_of(lostfilelist.begin(), lostfilelist.end(), [](const auto& l) { return !l.empty(); });
    if (!anyLost) return std::move(read.document);
    const int answer = env_.ui->ShowLostFiles(path, lostfilelist);
    if (answer == kLostDirectOpen) return std::move(read.document);
    // Opening directly loads the document with its missing files still named; any answer but the
    // two opening ones cancels without a message.
    if (answer != kLostDeleteOpen) return std::nullopt;
    try {
        // This changes the file on disk, not the document already read, hence the second read
        // below. The predicate is true for the kinds whose traits do not drop lost elements.
        kav::foundation::CleanProjectFile(
            path,
            [](std::string_view type) {
                return !kav::model::ProgramElementFactory().Traits(type).dropsLostElements;
            },
            ProjectFileText);
    } catch (const std::exception& error) {
        ShowLoadFailure(path, {"%1", {error.what()}});
        return std::nullopt;
    }
    // The cleaned file is what is opened.
    read = ReadCheckedProject(path, ScreenCount());
    // A failed second read shows its message here, and the empty document returned then stops the
    // load.
    if (!read.document) ShowLoadFailure(path, read.problem);
    return std::move(read.document);
}

StageTargets ProjectFile::Targets() const {
    StageTargets targets;
    // Sizes are added in screen order, so entry i describes env_.screens[i].
    for (int i = 0; i < ScreenCount(); ++i) {
        const ProjectScreen& screen = *env_.screens[static_cast<size_t>(i)];
        targets.screens.push_back({screen.Width(), screen.Height()});
    }
    targets.ownerHandle = env_.mainWindowHandle;
    targets.clock = env_.clock;
    return targets;
}

void ProjectFile::CommitProject(const fs::path& path, StagedProject&& project) {
    // Only now is the open project given up.
    ClearAllScreens();
    // Raised until the method returns, also when it is left by an exception.
    FlagScope opening(bOnOpen);
    Fplaybilljson = std::move(project.document);
    env_.ui->SetCaption(_(kMainCaption.data()) + "-" + path.filename().string());
    projectPath_ = path;
    projectId_ = project.projectId;
    // The staged screens are matched to the real ones by position without a check, so there must
    // not be more of them than env_.screens holds.
    for (size_t i = 0; i < project.screens.size(); ++i) {
        ProjectScreen& screen = *env_.screens[i];
        StagedScreen& stage = project.screens[i];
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
                // The index is taken before the program is added: with none in the list the first
                // gets 1, the next 2. The node is also made before the move, after which the
                // staged pointer no longer holds the program.
                AddProgramNode(tree, *root, *program, static_cast<int32_t>(programs.size()) + 1);
                programs.push_back(std::move(program));
            }
        } else {
            // A screen with nothing staged from the file still gets an empty program page.
            AddEmptyProgramPage(screen, *root, programs, *env_.clock);
        }
        screen.ResetSelection();
        tree.Select(root);
        tree.FullExpand();
        tree.EndUpdate();
    }
}

bool ProjectFile::LoadProjectFile(const fs::path& path) {
    // Check: limits, shape and version, and the question about missing files.
    std::optional<Json> document = CheckBeforeLoading(path);
    // The user has already seen a message or cancelled, so nothing more is shown.
    if (!document) return false;
    // Everything is read and built aside first, so that a file of the wrong shape leaves the editor
    // as it was.
    ProjectStage stage = StageProject(std::move(*document), Targets());
    if (!stage.project) {
        ShowLoadFailure(path, stage.problem);
        return false;
    }
    CommitProject(path, std::move(*stage.project));
    // Has to follow the commit, since the text is built from the screens. It can differ from the
    // file's bytes when another program wrote the file, which is why both are kept.
    openedProject_ = BuildProjectStream();
    // Read after any cleaning, so these are the bytes of the file as it was loaded. If the read
    // fails they are empty, and procompare then relies on the direct comparison alone.
    openedFileBytes_ = FileBytes(path);
    return true;
}

}  // namespace kav::mainwindow
