#pragma once
// The editing commands of one screen's program tree, without widgets: adding programs and areas
// with their default names, delete with renumbering, program up and down, area layer moves, and copy
// and paste of programs and areas. Each command keeps the tree, the screen's program and area lists
// and the edit selection in step; the node data stay 1..n in tree order.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/win/clock.h"
#include "player/mainwindow/editing/area_request.h"
#include "player/mainwindow/project/project_screen.h"
#include "player/mainwindow/tree/program_tree.h"
#include "player/render/messages/render_messages.h"
#include "player/render/renderer/edit_selection.h"

namespace kav::mainwindow {

// At most this many areas in one program.
inline constexpr int32_t kMaxAreasPerProgram = 128;
// One screen as the editor sees it. `sendRequest` hands an area creation request to the screen's
// renderer, which appends the area to the selected program before it returns.
struct EditScreen {
    ProjectScreen& screen;
    kav::render::EditSelection& selection;
    std::function<void(uint32_t message, const TPasteAreaMsg& request)> sendRequest;
    int32_t ftagid = 0;
};

// Raises the screen's foperation for its lifetime: the renderer draws nothing while the model changes.
class OperationGuard {
  public:
    explicit OperationGuard(ProjectScreen& screen) : screen_(screen) { screen_.set_foperation(true); }
    ~OperationGuard() { screen_.set_foperation(false); }
    OperationGuard(const OperationGuard&) = delete;
    OperationGuard& operator=(const OperationGuard&) = delete;

  private:
    ProjectScreen& screen_;
};

// What was copied: style -1 nothing, 0 a program, 1 an area.
struct TCopyInfo {
    int32_t style = -1;
    std::string proid;
    std::string areaid;
    std::string name;
    int32_t index = -1;
    int32_t ichildindex = -1;
    int32_t screenid = -1;
    void Clear() { *this = TCopyInfo{}; }
};

enum class EditResult {
    Done,
    NothingSelected,  // no program or area selected, or no neighbour for the move
    ProgramFull,      // the program already has 128 areas
    SourceGone,       // the copied program or area no longer exists; the copy was cleared
    TooLarge,         // the copied program or area does not fit the current screen
    FileFailed,       // a side file could not be copied; nothing was added
    Refused,          // the renderer created no area (its screen plays); the node was taken back
};

struct PasteOutcome {
    EditResult result = EditResult::Done;
    std::string message;  // the failed file, or the translated size message
};

// The number for a new area named `name`: the smallest number from 1 to 9999 that no area of the
// program at absolute index `programIndex` named `name` + "-" + number carries; 1 when all are taken.
int32_t getpareaid(const ProgramTree& tree, int programIndex, const std::string& name);

class TreeEditor {
  public:
    explicit TreeEditor(const kav::win::Clock& clock) : clock_(clock) {}

    // Adds a program "Program Page-n" as the last program of the screen and selects it.
    TreeNode& AddProject(EditScreen& s);
    // Adds an area of `kind` to the selected program (or the selected area's program) as its top layer
    // and selects it.
    EditResult AddZone(EditScreen& s, int32_t kind);
    // Deletes the selected program or area; deleting the only program adds a new empty one.
    EditResult DeleteSelected(EditScreen& s);
    // Moves the selected program up (0) or down (1).
    EditResult MoveProgram(EditScreen& s, int direction);
    // Moves the selected area to the top or bottom layer.
    EditResult AreaToTop(EditScreen& s);
    EditResult AreaToBottom(EditScreen& s);

    // Remembers the selected program or area of `s`.
    void Copy(EditScreen& s);
    // Pastes the copied program or area into `target`; `source` is the screen it was copied from.
    PasteOutcome Paste(EditScreen& target, EditScreen* source);

    const TCopyInfo& copymsg() const { return copymsg_; }
    // The search lists must be rebuilt (a program or area was added or deleted).
    bool searchchange = false;

  private:
    PasteOutcome PasteProgram(EditScreen& target, EditScreen& source);
    PasteOutcome PasteArea(EditScreen& target, EditScreen& source);
    void RenumberPrograms(EditScreen& s);
    void RenumberAreas(EditScreen& s, TreeNode& programNode);

    const kav::win::Clock& clock_;
    TCopyInfo copymsg_;
};

}  // namespace kav::mainwindow
