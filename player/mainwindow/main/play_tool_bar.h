#pragma once
// The play tool bar: the project and play buttons, the editor and hide buttons, the menu items play
// control enables and the editor panel it disables while playing. The main window makes them and
// hands this to the play-control view, which speaks for them. Main thread; the widgets are owned by
// Qt's parent tree.
#include <array>
#include <cstddef>

#include "player/mainwindow/play/play_control_view.h"

class QAction;
class QMenu;
class QToolButton;
class QWidget;

namespace kav::mainwindow {

struct PlayToolBar {
    static constexpr std::size_t kButtonCount = static_cast<std::size_t>(PlayButton::TBtn_Hidewindow) + 1;

    QToolButton* Button(PlayButton button) const { return buttons[static_cast<std::size_t>(button)]; }
    QToolButton*& Slot(PlayButton button) { return buttons[static_cast<std::size_t>(button)]; }
    QAction* MenuItem(PlayMenuItem item) const {
        return item == PlayMenuItem::S2 ? softwareOptions : gridTest;
    }

    // By PlayButton.
    std::array<QToolButton*, kButtonCount> buttons{};
    QToolButton* projectSeparator = nullptr;  // after the project buttons
    QToolButton* editorSeparator = nullptr;   // shown while the editor is hidden
    QAction* softwareOptions = nullptr;
    QAction* gridTest = nullptr;
    // The Edit menu, whose items follow the selected node and play.
    QMenu* editMenu = nullptr;
    // The editor below the tool bar: the screen tabs and the property pages.
    QWidget* editorPanel = nullptr;
};

}  // namespace kav::mainwindow
