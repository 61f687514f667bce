#include "player/mainwindow/tree/tree_node_look.h"

namespace kav::mainwindow {

TreeNodeLook LookOf(const TreeNode& node) {
    TreeNodeLook look{.text = node.text, .textColour = std::nullopt};
    // A program node wears the urgent image exactly while its program is the urgent one.
    if (node.Level() == 1 && node.ImageIndex == kUrgentProgramImage) look.textColour = kUrgentNodeColour;
    return look;
}

}  // namespace kav::mainwindow
