#pragma once
// The main window's screen selection as its adapters ask for it: the current screen, what a
// selected tree node shows, the screen tabs and the property pages. The window sets every member
// when it composes an adapter. Main thread only.
#include <cstdint>
#include <functional>

#include "player/mainwindow/tree/program_tree.h"

namespace kav::mainwindow {

struct ScreenSelection {
    // The screen whose tab is selected.
    std::function<int32_t()> current;
    // Makes a screen the current one (renderer and tree) without touching the tabs.
    std::function<void(int32_t screen)> setCurrent;
    // What a selection of the node in the screen's tree shows: the canvas selection and the page.
    std::function<void(int32_t screen, TreeNode& node)> show;
    // Selects a screen tab and runs the tab-change handling.
    std::function<void(int32_t tab)> selectTab;
    // Makes a page of the property-frame stack the active one.
    std::function<void(int32_t page)> showPage;
};

}  // namespace kav::mainwindow
