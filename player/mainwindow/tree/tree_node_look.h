#pragma once
// How a tree view draws a node of a screen's program tree: its text and, for a program set as the
// urgent program, red text (back to the view's own colour when the urgent program is cancelled).
#include <cstdint>
#include <optional>
#include <string>

#include "player/mainwindow/tree/program_tree.h"

namespace kav::mainwindow {

// Text colour of an urgent program node, as 0xRRGGBB.
inline constexpr uint32_t kUrgentNodeColour = 0xFF0000;

struct TreeNodeLook {
    std::string text;
    // The text colour as 0xRRGGBB; none: the view's own.
    std::optional<uint32_t> textColour;
};

TreeNodeLook LookOf(const TreeNode& node);

}  // namespace kav::mainwindow
