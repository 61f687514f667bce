/*
 * Creates a program page in two places at once, a node in the screen's tree and a program object
 * in the given list, both carrying the same text and number.
 */
#include "player/mainwindow/project/project_screen.h"

#include "platform/win/gettext.h"

namespace kav::mainwindow {

using kav::win::_;

TreeNode& AddEmptyProgramPage(ProjectScreen& screen, TreeNode& root,
                              std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>>& programs,
                              const kav::win::Clock& clock) {
    ProgramTree& tree = screen.Tree();
    const std::string text = _("Program Page") + "-" + std::to_string(getprogramid(tree));
    // The raised counter is stored before it is read back, so the node's data and FIndex share one
    // number. The number inside the text comes from the tree instead and may differ.
    screen.set_fPlayCount(screen.fPlayCount() + 1);
    const int32_t number = screen.fPlayCount();
    TreeNode* node = tree.AddChild(root, text, number, kProgramImage, kProgramImage, kProgramState);
    auto program = std::make_unique<kav::model::TPlayD3DBillList>(text, kav::model::kNormalProgram, clock);
    program->FIndex = number;
    program->SetWidth(screen.Width());
    program->SetHeight(screen.Height());
    programs.push_back(std::move(program));
    return *node;
}

}  // namespace kav::mainwindow
