#pragma once
// Everything of the main window that play control shows or changes: tool buttons, menu items, the
// program trees of the screens, the property pages, the editor and the window state. The main window
// implements it over its widgets; play control itself never touches a widget.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/prompt.h"

namespace kav::mainwindow {

// Tool buttons of the main tool bar that play control drives.
enum class PlayButton {
    TBtn_PLAY,
    TBtn_PLAYALL,
    TBtn_PLAYSelect,
    TBtn_PAUSE,
    TBtn_STOP,
    TBtn_SAVE,
    TBtn_NEW,
    TBtn_OPEN,
    TBtn_Edit,
    TBtn_Hidewindow,
};

// Menu items that play control enables and disables.
enum class PlayMenuItem {
    S2,    // "Software Options"
    N2G1,  // "Grid Test"
};

// A button's rectangle in client coordinates of the main window.
struct ButtonGeometry {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// One node of a screen's program tree.
struct PlayTreeNode {
    int32_t level = 0;  // 0 screen (root), 1 program, 2 area
    // The node's data: the 1-based program number of a program node, the area number of an area node.
    int32_t data = 0;
    // The program number of the node's program: `data` for a program node, the parent's for an area.
    int32_t programData = 0;
    // The node has child nodes (a program node: areas).
    bool hasChildren = false;
    std::string text;
};

// Node image indexes of program nodes.
inline constexpr int32_t kProgramNodeImage = 0;
inline constexpr int32_t kUrgentNodeImage = 27;
// Image index of the Hide button.
inline constexpr int32_t kHideButtonImage = 25;

class PlayControlView {
  public:
    virtual ~PlayControlView() = default;

    // --- tool buttons and menu items
    virtual void SetButtonEnabled(PlayButton button, bool enabled) = 0;
    virtual bool ButtonEnabled(PlayButton button) const = 0;
    virtual void SetButtonVisible(PlayButton button, bool visible) = 0;
    virtual void SetButtonCaption(PlayButton button, const std::string& caption) = 0;
    virtual std::string ButtonCaption(PlayButton button) const = 0;
    virtual void SetButtonImage(PlayButton button, int32_t image) = 0;
    virtual ButtonGeometry ButtonRect(PlayButton button) const = 0;
    virtual void SetMenuItemEnabled(PlayMenuItem item, bool enabled) = 0;
    // Re-assigns the main menu's image list (cleared, then set again) so the menu is redrawn.
    virtual void RefreshMainMenuImages() = 0;

    // --- screens and their trees
    // The screen whose tab is selected.
    virtual int32_t CurrentScreen() const = 0;
    // The screen's name (`iname` of the screen list).
    virtual std::string ScreenName(int32_t screen) const = 0;
    virtual std::string RootText(int32_t screen) const = 0;
    virtual void SetRootText(int32_t screen, const std::string& text) = 0;
    virtual void SelectRoot(int32_t screen) = 0;
    virtual void SelectFirstNode(int32_t screen) = 0;
    // The selected node of the screen's tree; none when nothing is selected.
    virtual std::optional<PlayTreeNode> SelectedNode(int32_t screen) const = 0;
    // The program nodes (level 1) of the screen's tree in tree order.
    virtual std::vector<PlayTreeNode> ProgramNodes(int32_t screen) const = 0;
    // Sets the text, or the image and selected image, of the program node with that program number.
    virtual void SetProgramNodeText(int32_t screen, int32_t programData, const std::string& text) = 0;
    virtual void SetProgramNodeImage(int32_t screen, int32_t programData, int32_t image) = 0;
    // Disabled: no node selected and the tree greyed; enabled: usable again.
    virtual void SetTreeEnabled(int32_t screen, bool enabled) = 0;
    // Makes the screen's renderer and tree current, suppresses tree events, selects the root node and
    // runs the screen-node handling (`treeview_screenchange`), then lets tree events through again.
    virtual void ReselectScreenRoot(int32_t screen) = 0;
    virtual void menu_editchange(int32_t screen, bool playing) = 0;
    // The area buttons for the selected node of the screen's tree, or for no node.
    virtual void toolbtn_areaenable(int32_t screen, bool selectedNode) = 0;
    // Pops up the screen's select-play menu at a point in client coordinates of the main window.
    virtual void PopupSelectPlayMenu(int32_t screen, int32_t x, int32_t y) = 0;

    // --- pages, panels and the window
    // Shows a page of the property-frame pages (`RzPC_FrameAll`).
    virtual void ShowFramePage(int32_t page) = 0;
    // Selects the screen tab and runs the tab-change handling (`RzPC_LedScreenChange`).
    virtual void SelectScreenTab(int32_t tab) = 0;
    virtual void SetEditorHidden(bool hidden) = 0;
    // While a screen plays, the main window (the play tool bar) stays above the play windows, which
    // may cover the whole desktop; stopped, it is stacked as any window again.
    virtual void KeepAbovePlayWindows(bool above) = 0;
    virtual void MinimizeMainWindow() = 0;
    virtual void RestoreMainWindow() = 0;
    virtual void SetPanelMiddleEnabled(bool enabled) = 0;
    virtual void SetHourglassCursor(bool busy) = 0;
    // The main window is closing (`bClose`).
    virtual bool Closing() const = 0;
    // Message boxes owned by the main window.
    virtual kav::win::Prompter& Prompter() = 0;
};

}  // namespace kav::mainwindow
