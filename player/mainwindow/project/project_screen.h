#pragma once
// One configured LED screen as the project code sees it: the live program model held by the screen's
// renderer, its size and name, and the screen's program tree. The main window implements it over its
// renderer; tests over plain vectors.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "player/mainwindow/tree/program_tree.h"
#include "player/model/core/play_page.h"

namespace kav::mainwindow {

class ProjectScreen {
  public:
    virtual ~ProjectScreen() = default;

    // The renderer's program list (fPlayBillList), in play order.
    virtual std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>>& Programs() = 0;
    // The renderer's program counter.
    virtual int32_t fPlayCount() const = 0;
    virtual void set_fPlayCount(int32_t value) = 0;
    // Screen size in pixels (the renderer's FWidth, FHeight).
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    // The screen's name (iname of the screen list).
    virtual std::string Name() const = 0;
    // The screen's program tree.
    virtual ProgramTree& Tree() = 0;
    // Raised while the model is being changed; the renderer draws nothing meanwhile.
    virtual void set_foperation(bool value) = 0;
    // Frees every program's resources and empties the program list.
    virtual void freeproject() = 0;
    // Stops the editor previews and frees every program with its areas and elements.
    virtual void clearallproject() = 0;
    // Selection back to none: fselPlay none, fCurProjectId, fCurSelTarget, fselareaid -1,
    // fnowselectlevel 0.
    virtual void ResetSelection() = 0;
};

// Adds the empty program page of a new screen or project: under `root` the node translated
// "Program Page" + "-" + the next free program number, with the screen's next program count as its
// data, and a normal program of that name and the screen's size, appended to `programs` (the screen's
// list, or one being built aside). Returns the node.
TreeNode& AddEmptyProgramPage(ProjectScreen& screen, TreeNode& root,
                              std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>>& programs,
                              const kav::win::Clock& clock);

}  // namespace kav::mainwindow
